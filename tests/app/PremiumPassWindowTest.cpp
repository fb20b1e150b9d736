// The season pass window as the game assembles it, reached from the lobby's pass button: a
// level-up across two levels shown one level after the other, the golden track taken from its
// row, and the window closing back to the lobby.

#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "common/ScopedTimeZone.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "ui/PPPopup.h"
#include "ui/SpinnerControl.h"
#include "ui/UIManager.h"

namespace {

namespace keys = game::keys;
namespace pass = game::pass;
using engine::DateTime;

// Path of the window's node from the scene's root; its active state is how the tests tell open
// from closed.
constexpr const char* kWindow = "MainPopupCanvas/PremiumPassWindow";

// Reads the given time in the process's local zone and converts it to microseconds since the Unix
// epoch. Ticks are 100 nanoseconds long, hence the division by 10. The result depends on the zone
// in force when it is called.
int64_t UtcMicros(DateTime local) {
  return (local.WithKind(engine::DateTimeKind::Local).ToUtc().Ticks() - DateTime::kUnixEpochTicks) /
         10;
}

// Loads the game at a fixed local time with the pass unlocked and enters the lobby, so that a test
// starts where the pass button can be pressed. The scene's pass manager and popup are looked up
// once and kept as plain pointers that the scene owns.
class PremiumPassWindowTest : public testing::Test, protected ScriptedGame {
 protected:
  // The screen is a parameter so that a derived fixture can run on another shape of phone.
  explicit PremiumPassWindowTest(engine::Screen screen = {720, 1280, {0, 0, 720, 1280}})
      : ScriptedGame(engine::EngineConfig{screen, {}}) {
    // The clock and the cleared levels are set before LoadGame, so the game starts up with them
    // already in place. Ten o'clock in this zone is 01:00 UTC. The zone member is already
    // constructed when this body runs, which the conversion relies on.
    engine.Clock().SetVirtual(UtcMicros(DateTime(2026, 3, 20, 10)));
    // The pass opens above 30 cleared levels: that is the state these tests are about.
    keys::Write(engine.Prefs(), keys::kClearLevel, 40);
    LoadGame();
    pass = scene->FindObjectOfType<game::PPManager>(true);
    popup = scene->FindObjectOfType<game::PPPopup>(true);
    // An EXPECT, because googletest's ASSERT macros return from the function and cannot be used in
    // a constructor.
    EXPECT_TRUE(EnterLobby()) << err;
  }

  using ScriptedGame::Run;  // not the test's own Run

  // In POSIX notation the sign is reversed: KST-9 is nine hours ahead of UTC. It has no daylight
  // saving, so local times convert the same way all year.
  ScopedTimeZone zone{"KST-9"};
  game::PPManager* pass = nullptr;
  game::PPPopup* popup = nullptr;
};

TEST_F(PremiumPassWindowTest, ALevelUpAcrossTwoLevelsShowsEachLevelInTurn) {
  ASSERT_NE(pass, nullptr);
  ASSERT_NE(popup, nullptr);
  // Earning the stars only marks a level-up as pending; the window plays it when it is next
  // opened.
  pass->GetEXP(7);  // a clear's new stars: from level 0 straight to level 2
  ASSERT_TRUE(pass->isLevelUp);
  // The capture has to exist before the click, or the lines logged at the start of the climb would
  // be missed.
  engine::log::Capture log;
  ASSERT_TRUE(Run("click @OnButton_PremiumPass\nseconds 1\n")) << err;
  // The window shows the climb before it takes input; closing meanwhile is ignored.
  EXPECT_EQ(scene->FindObjectOfType<game::UIManager>(true)->currentWindow, game::Window::Opening);
  EXPECT_TRUE(Run("click @OnButton_ClosePremiumPass\n")) << err;
  EXPECT_TRUE(scene->Find(kWindow)->ActiveSelf());
  // The window takes its name only when the climb is over, so this wait covers both levels.
  ASSERT_TRUE(Run("until-window premium_pass 15\n")) << err;
  EXPECT_TRUE(log.Contains("[PremiumPass] level 1 reached"));
  EXPECT_TRUE(log.Contains("[PremiumPass] level 2 reached"));
  EXPECT_FALSE(log.Contains("[PremiumPass] level 3 reached"));
  // Showing the climb also settles it: the flag is cleared and the level shown catches up with the
  // level reached, so it will not play again.
  EXPECT_FALSE(pass->isLevelUp);
  EXPECT_EQ(pass->prevLevel, 2);
  // Level 2's row: reached, both sides waiting to be taken.
  game::PPItem* row = popup->RowOf(2);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->levelBead->ActiveSelf());
  EXPECT_TRUE(row->golden.take->ActiveSelf());
  EXPECT_FALSE(popup->RowOf(3)->levelBead->ActiveSelf());
}

TEST_F(PremiumPassWindowTest, TheGoldenTrackIsTakenFromItsRowAndTheWindowClosesToTheLobby) {
  pass->GetEXP(7);
  // Settles the level-up before the window opens, so there is no climb to sit through and a short
  // wait is enough.
  pass->ApplyLevelUp();
  ASSERT_TRUE(Run("click @OnButton_PremiumPass\nuntil-window premium_pass 5\n")) << err;
  game::PPItem* row = popup->RowOf(2);
  ASSERT_NE(row, nullptr);
  // The count before the reward, so that the test checks the gain and not a total that depends on
  // the starting stock.
  const int bombs = keys::Read(engine.Prefs(), keys::ItemCount(0));
  ASSERT_TRUE(Run("click " + row->golden.node->Path() + "\n")) << err;  // 2 bombs
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::ItemCount(0)), bombs + 2);
  EXPECT_TRUE(row->golden.taken->ActiveSelf());
  EXPECT_FALSE(row->golden.take->ActiveSelf());
  // Taken once only.
  ASSERT_TRUE(Run("click " + row->golden.node->Path() + "\n")) << err;
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::ItemCount(0)), bombs + 2);
  // The store is a list of flags by level, starting at level 0. The first 17 characters cover
  // levels 0 to 2, and just level 2 is marked as taken; level 1's reward is still waiting.
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::kPPGetRewardGolden).substr(0, 17),
            "False,False,True,");

  ASSERT_TRUE(Run("click @OnButton_ClosePremiumPass\nuntil-window main 2\n")) << err;
  EXPECT_FALSE(scene->Find(kWindow)->ActiveSelf());
  EXPECT_FALSE(pass->isPopupOpened);
}

TEST_F(PremiumPassWindowTest, TheButtonsShowByClearedLevelsAndLockedPressesOpenNothing) {
  struct Case {
    int cleared;
    bool lobbyShown, locked, clearIconShown;
  };
  // Both sides of the two limits: the lobby button appears at 15 cleared levels, with a lock on
  // it, and the lock goes at 31, together with the icon in the clear window appearing.
  const Case cases[] = {{14, false, true, false},
                        {15, true, true, false},
                        {30, true, true, false},
                        {31, true, false, true}};
  engine::Node* button = scene->Find("MainCanvas/Lobby/LaterFeatures/PremiumPass");
  engine::Node* clearIcon = scene->Find("LevelPopupCanvas/ClearWindow/Popup/PassIcon");
  ASSERT_TRUE(button && clearIcon);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    keys::Write(engine.Prefs(), keys::kClearLevel, c.cleared);
    ASSERT_TRUE(Run("seconds 1\n")) << err;  // the next tick shows it
    EXPECT_EQ(button->ActiveSelf(), c.lobbyShown);
    EXPECT_EQ(button->Find("Lock")->ActiveSelf(), c.locked);
    EXPECT_EQ(clearIcon->ActiveSelf(), c.clearIconShown);
    if (!c.lobbyShown) continue;
    // Invokes the button directly, so the press reaches its handler whatever the pointer would
    // have hit. A locked press must leave the window closed.
    button->GetComponent<engine::Button>()->Invoke();
    EXPECT_EQ(scene->Find(kWindow)->ActiveSelf(), !c.locked);
    // Nothing in the loop closes the window again, so the unlocked case has to stay last: a locked
    // case after it would find the window still open.
    if (!c.locked) {
      EXPECT_TRUE(Run("until-window premium_pass 5\n")) << err;
    }
  }
}

TEST_F(PremiumPassWindowTest, ATakenRewardFliesUpAndFadesButSpinsDoNotAndADescriptionToggles) {
  // Enough to reach the rows of levels 19 and 20 used below.
  pass->GetEXP(pass::maxExp);
  pass->ApplyLevelUp();
  ASSERT_TRUE(Run("click @OnButton_PremiumPass\nuntil-window premium_pass 5\n")) << err;
  // A description opens beside its reward and closes when pressed again.
  engine::Node* bubble = scene->Find(std::string(kWindow) + "/Popup/DescBubble");
  ASSERT_TRUE(Run("click @OnButton_PP_BonusDesc\n")) << err;
  EXPECT_TRUE(bubble->ActiveSelf());
  EXPECT_TRUE(bubble->Find("Item_4")->ActiveSelf());  // 200 coins and 2 of each item
  ASSERT_TRUE(Run("click @OnButton_PP_BonusDesc\n")) << err;
  EXPECT_FALSE(bubble->ActiveSelf());

  // The popup has one set of flying icons that rewards share, so a test can look at the same slots
  // after different rows are taken.
  const auto icon = [this](int k) { return popup->getItemIcons[static_cast<size_t>(k)]; };
  // Level 20's golden side: three entries laid out as a triangle, rising and gone after 0.6 s.
  game::PPItem* row = popup->RowOf(20);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Run("click " + row->golden.node->Path() + "\n")) << err;
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(icon(k)->ActiveSelf()) << k;
  EXPECT_FALSE(icon(3)->ActiveSelf());
  // Read straight after the click, before the engine advances, so this is the starting point of
  // the flight.
  EXPECT_EQ(icon(1)->Rect()->AnchoredPosition(), (engine::Vec2{-50, -35}));
  // Halfway through the flight the icon has risen but not moved sideways.
  engine.RunSeconds(0.3f);
  EXPECT_GT(icon(1)->Rect()->AnchoredPosition().y, -35);
  EXPECT_EQ(icon(1)->Rect()->AnchoredPosition().x, -50);
  // Now 0.8 s in total, past the 0.6 s the flight lasts.
  engine.RunSeconds(0.5f);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(icon(k)->ActiveSelf()) << k;
  // Level 19's golden side: free spins open a wheel, nothing flies.
  row = popup->RowOf(19);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Run("click " + row->golden.node->Path() + "\n")) << err;
  // The icons were hidden after the previous reward, so one that is active here could only come
  // from this click.
  EXPECT_FALSE(icon(0)->ActiveSelf());
}

TEST_F(PremiumPassWindowTest, Golden19OpensTwoFreeBonusSpinsAndThePassWindowReturns) {
  pass->GetEXP(pass::maxExp);
  pass->ApplyLevelUp();
  ASSERT_TRUE(Run("click @OnButton_PremiumPass\nuntil-window premium_pass 5\n")) << err;
  game::PPItem* row = popup->RowOf(19);
  ASSERT_NE(row, nullptr);
  // Taken before the spins, to compare with the coins afterwards.
  const int coins = keys::Read(engine.Prefs(), keys::kCoin);
  ASSERT_TRUE(Run("click " + row->golden.node->Path() + "\nuntil-window spinner 5\n")) << err;
  game::UIManager& ui = *scene->FindObjectOfType<game::UIManager>(true);
  ASSERT_FALSE(ui.bonusSpinner.spinLabels.empty());
  EXPECT_EQ(ui.bonusSpinner.spinLabels[0]->GetText(), "Free x2");
  // Each round stops the wheel, waits for the reward and closes it. With one free spin left the
  // game returns to the spinner; after the second it returns to the pass window.
  for (const char* next : {"spinner", "premium_pass"})
    ASSERT_TRUE(Run(std::string("click @OnButton_Main_Bonus_Spin_Stop\nuntil-window spinner_reward "
                                "15\nclick @OnButton_Main_Bonus_Spin_Close\nuntil-window ") +
                    next + "\n"))
        << err;
  EXPECT_TRUE(scene->Find(kWindow)->ActiveSelf());
  EXPECT_FALSE(ui.bonusSpinner.window->ActiveSelf());
  // Not an equality, because a spin may itself pay out coins.
  EXPECT_GE(keys::Read(engine.Prefs(), keys::kCoin), coins);  // free spins cost nothing
}

TEST_F(PremiumPassWindowTest, TheHintsAppearHalfASecondApartAndTheirCloseGivesTheWindowBack) {
  ASSERT_TRUE(Run("click @OnButton_PremiumPass\nuntil-window premium_pass 5\n")) << err;
  ASSERT_TRUE(Run("click @OnButton_PP_Info\n")) << err;
  // Counts the hints that are visible at the moment of the call.
  const auto shown = [this] {
    int n = 0;
    for (const engine::Node* hint : popup->tutorialHints) n += hint->ActiveSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 1);
  game::UIManager& ui = *scene->FindObjectOfType<game::UIManager>(true);
  // While the hints are up the current window is Opening, so the pass window behind them is not
  // the one taking input.
  EXPECT_EQ(ui.currentWindow, game::Window::Opening);
  // The hints come at 0, 0.5, 1, 1.5 and 2 s. At 0.55 s there are two, and after another 1.5 s, at
  // 2.05 s, there are five. The extra 0.05 s keeps the checks clear of the exact moment a hint is
  // due.
  engine.RunSeconds(0.55f);
  EXPECT_EQ(shown(), 2);
  engine.RunSeconds(1.5f);
  EXPECT_EQ(shown(), 5);
  ASSERT_TRUE(Run("click @OnButton_PP_TutorialClose\nexpect-window premium_pass\n")) << err;
  EXPECT_FALSE(popup->tutorial->ActiveSelf());
}

TEST_F(PremiumPassWindowTest, ThePassButtonWaitsWhileTheClearSequenceAnimates) {
  game::GameManager& gm = *scene->FindObjectOfType<game::GameManager>(true);
  // Sets the state of a running clear sequence by hand, without playing a level.
  gm.clear = gm.isClearAim = true;
  ASSERT_TRUE(Run("seconds 1\nclick @OnButton_PremiumPass\n")) << err;
  EXPECT_FALSE(scene->Find(kWindow)->ActiveSelf());
  // Only the animation flag is dropped; the level still counts as cleared, so it is the animation
  // that holds the button back.
  gm.isClearAim = false;
  ASSERT_TRUE(Run("click @OnButton_PremiumPass\n")) << err;
  EXPECT_TRUE(scene->Find(kWindow)->ActiveSelf());
}

// A phone with a notch of 80 pixels and a home bar of 40.
class NotchedPremiumPassTest : public PremiumPassWindowTest {
 protected:
  // The safe area starts at 80 and is 2280 high, which leaves 2400 - 80 - 2280 = 40 at the bottom.
  NotchedPremiumPassTest() : PremiumPassWindowTest({1080, 2400, {0, 80, 1080, 2280}}) {}
};

TEST_F(NotchedPremiumPassTest, TheLobbysPassButtonSitsBelowTheTopBarThatGrowsIntoTheNotch) {
  // Gives the lobby a tick to show the button for the stored level, as its visibility is asserted
  // below.
  ASSERT_TRUE(Run("seconds 1\n")) << err;
  const engine::Node* button = scene->Find("MainCanvas/Lobby/LaterFeatures/PremiumPass");
  const engine::Node* bar = scene->Find("MainCanvas/Lobby/TopBar");
  ASSERT_TRUE(button && bar && button->ActiveSelf());
  // Compared as rectangles on the screen, because the two nodes' own positions are relative to
  // different parents and anchors.
  const engine::Rect shown = engine.Events().ScreenRectOf(engine, *button);
  const engine::Rect top = engine.Events().ScreenRectOf(engine, *bar);
  // Screen rects run down from the top: the button starts where the bar has ended.
  EXPECT_GE(shown.y, top.y + top.height) << shown.y << " " << top.y << "+" << top.height;
}

}  // namespace

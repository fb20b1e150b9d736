// The first-play hints of levels 1 to 3 and the item tutorials in the game scene as the program
// builds it: when each opens, where its spotlights sit, the free item and the way back to play.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlayControl.h"
#include "app/ScriptedGame.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace {

using game::Window;

constexpr const char* kHints[] = {"LevelCanvas/Hints/Hint_0", "LevelCanvas/Hints/Hint_1",
                                  "LevelCanvas/Hints/Hint_2"};
constexpr const char* kItemKeys[] = {"TUTORIAL_BOMB", "TUTORIAL_RAINBOW", "TUTORIAL_LIGHTNING",
                                     "TUTORIAL_LASER"};

struct Game : ScriptedGame {
  explicit Game(engine::Screen screen = {720, 1280, {0, 0, 720, 1280}})
      : ScriptedGame(engine::EngineConfig{screen, {}}) {
    LoadGame();
    gm = scene->FindObjectOfType<game::GameManager>(true);
    ui = scene->FindObjectOfType<game::UIManager>(true);
    shooter = gm->Context().shooter;
  }
  /// From the first start (level 1) to the start of level n, the levels before it cleared.
  bool PlayLevel(int n, const std::string& until = "in_game") {
    if (n == 1) return Run("until-window " + until + " 30\n");
    return EnterLobby("set-pref CLEAR_LEVEL int " + std::to_string(n - 1) + "\n") &&
           Run("click level:" + std::to_string(n) +
               "\nuntil-window mission\nclick @OnButton_Main_Play\nuntil-window " + until +
               " 30\n");
  }
  bool Shown(const char* path) const {
    const engine::Node* node = scene->Find(path);
    return node && node->ActiveInHierarchy();
  }
  engine::Vec2 Centre(const engine::Node& node) {
    return engine.Events().ScreenRectOf(engine, node).Center();
  }
  game::GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;
  game::BubbleShooter* shooter = nullptr;
};

struct HintCase {
  const char* name;
  int level;
  int hint;  // -1: none
};
void PrintTo(const HintCase& c, std::ostream* out) {
  *out << c.name;
}

class LevelHint : public testing::TestWithParam<HintCase> {};

// Levels 1 to 3 show their hint on every play until the first touch that could shoot; level 4
// shows none.
TEST_P(LevelHint, ShowsOnEveryPlayUntilTheFirstTouch) {
  const HintCase& c = GetParam();
  Game game;
  ASSERT_TRUE(game.PlayLevel(c.level, c.hint < 0 ? "tutorial_bomb" : "in_game")) << game.err;
  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(play == 0 ? "first play" : "replay");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.Shown(kHints[k]), k == c.hint) << kHints[k];
    if (c.hint < 0) return;
    ASSERT_TRUE(game.Run("until-ready\npress 360 560\nframes 1\n")) << game.err;
    EXPECT_FALSE(game.Shown(kHints[c.hint]));
    ASSERT_TRUE(
        game.Run("release 360 560\nuntil-ready 30\nclick @OnButton_Pause\n"
                 "until-window pause\nclick @OnButton_Game_Retry\nuntil-window in_game 30\n"))
        << game.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHint,
                         testing::Values(HintCase{"Level1AimsAtTheBubbles", 1, 0},
                                         HintCase{"Level2BouncesOffAWall", 2, 1},
                                         HintCase{"Level3SwapsTheBubbles", 3, 2},
                                         HintCase{"Level4HasNone", 4, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A finger that cannot shoot yet (the two bubbles are being swapped) leaves the hint up.
TEST(LevelHintTouch, OnlyATouchThatCouldShootHidesIt) {
  Game game;
  ASSERT_TRUE(game.PlayLevel(2)) << game.err;
  ASSERT_TRUE(game.Run("until-ready\nclick @OnButton_Game_Swap\npress 360 560\nframes 1\n"))
      << game.err;
  ASSERT_TRUE(game.shooter->bubbleColorChanging);
  EXPECT_TRUE(game.Shown(kHints[1]));
  ASSERT_TRUE(game.Run("release 360 560\nuntil-ready\npress 360 560\nframes 1\n")) << game.err;
  EXPECT_FALSE(game.Shown(kHints[1]));
}

struct ScreenCase {
  const char* name;
  engine::Screen screen;
};
void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class Spotlights : public testing::TestWithParam<ScreenCase> {};

// The spotlights sit on what the player must touch, on a phone and on a tall phone with a notch.
TEST_P(Spotlights, SitOnTheSwapButtonTheShooterAndTheItem) {
  constexpr float kPixel = 1.5f;
  Game game(GetParam().screen);
  ASSERT_TRUE(game.PlayLevel(3)) << game.err;
  const engine::Vec2 swap = game.Centre(*game.gm->swapButton);
  for (const char* part : {"LevelCanvas/Hints/Hint_2/Ring", "LevelCanvas/Hints/Hint_2/Hand"}) {
    const engine::Node& node = *game.scene->Find(part);
    const engine::Vec2 at =
        engine::UiToScreen(game.engine, node).Apply({0, 0});  // the ring's middle, the fingertip
    EXPECT_NEAR(at.x, swap.x, kPixel) << part;
    EXPECT_NEAR(at.y, swap.y, kPixel) << part;
  }

  ASSERT_TRUE(
      game.Run("click @OnButton_Pause\nuntil-window pause\nclick @OnButton_Game_Quit\n"
               "until-window main\nset-pref CLEAR_LEVEL int 3\nclick level:4\n"
               "until-window mission\n"
               "click @OnButton_Main_Play\nuntil-window tutorial_bomb 30\n"))
      << game.err;
  const engine::Vec2 shooter =
      *app::WorldToScreen(game.engine, game.shooter->node().WorldPosition());
  const engine::Vec2 hole =
      game.Centre(*game.scene->Find("LevelCanvas/ItemTutorials/Tutorial_Bomb/Hole_Shooter"));
  EXPECT_NEAR(hole.x, shooter.x, kPixel);
  EXPECT_NEAR(hole.y, shooter.y, kPixel);
  const engine::Vec2 button = game.Centre(*game.shooter->itemUseButton[0]);
  const engine::Vec2 item =
      game.Centre(*game.scene->Find("LevelCanvas/ItemTutorials/Tutorial_Bomb/Hole_Item"));
  EXPECT_NEAR(item.x, button.x, kPixel);
  EXPECT_NEAR(item.y, button.y, kPixel);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Spotlights,
    testing::Values(ScreenCase{"Phone720x1280", {720, 1280, {0, 0, 720, 1280}}},
                    ScreenCase{"Notch1080x2400", {1080, 2400, {0, 80, 1080, 2280}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ItemCase {
  const char* name;
  int level;
  bool daily;
  std::array<bool, 4> taught, usable;
  int opens;  // -1: none
};

// A level start teaches the first item usable in the level whose tutorial was not shown, only
// above level 3 and never in a daily mission (which shows no first-play hint either); its flag is
// stored as it opens, and the bomb and the laser come free with their gauge filled from half.
TEST(ItemTutorial, OpensTheFirstUsableItemNotYetTaught) {
  const ItemCase cases[] = {
      {"the bomb first", 5, false, {}, {true, true, true, true}, 0},
      {"the next one not taught", 5, false, {true, true}, {true, true, true, true}, 2},
      {"only an item the level allows", 9, false, {}, {false, false, false, true}, 3},
      {"every one taught", 5, false, {true, true, true, true}, {true, true, true, true}, -1},
      {"not on a hint level", 3, false, {}, {true, true, true, true}, -1},
      {"not in a daily mission", 5, true, {}, {true, true, true, true}, -1},
  };
  Game game;
  ASSERT_TRUE(game.PlayLevel(4, "tutorial_bomb")) << game.err;
  game::GameManager& gm = *game.gm;
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 4; ++k) {
      game.engine.Prefs().SetBool(kItemKeys[k], c.taught[k]);
      gm.ItemTutorialPopup(k)->SetActive(false);
      gm.itemUseAble[k] = c.usable[k];
    }
    gm.level = c.level;
    game.shooter->itemGaugeValue = {0, 0};
    game.ui->isPlayingDailyMission = c.daily;
    EXPECT_EQ(gm.ItemTutorialCheck(), c.opens >= 0);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(gm.ItemTutorialPopup(k)->ActiveSelf(), k == c.opens) << k;
      EXPECT_EQ(game.engine.Prefs().GetBool(kItemKeys[k], false), c.taught[k] || k == c.opens) << k;
    }
    if (c.opens < 0) continue;
    EXPECT_EQ(game.shooter->itemTutorialNum, c.opens);
    const int gauge = c.opens == 0 ? 0 : c.opens == 3 ? 1 : -1;
    if (gauge < 0) continue;
    EXPECT_NEAR(game.shooter->itemGaugeValue[gauge], 0.5f, 0.011f);  // its first step taken
    game.engine.RunFrames(60);
    EXPECT_EQ(game.shooter->itemGaugeValue[gauge], 1);
  }
  // A daily mission's level 2 is another board: no hint either.
  gm.level = 2;
  EXPECT_FALSE(gm.LevelTutorialCheck());
  EXPECT_FALSE(game.Shown(kHints[1]));
  game.ui->isPlayingDailyMission = false;
}

int Stock(Game& game, int item) {
  return game.engine.Prefs().GetInt("SPECIAL_BUBBLE_ITEMCOUNT_" + std::to_string(item), -1);
}

// Closing the tutorial goes back to play through "tutorialSplash"; the taught item's shot takes
// nothing from the stock, a replay teaches the next item instead, and the rainbow taught is free
// once.
TEST(ItemTutorial, TheTaughtItemIsFreeOnceAndTheNextPlayTeachesTheNext) {
  Game game;
  std::vector<std::string> windows;
  game.ui->sendAnalyticsScene = [&windows](const std::string& w) { windows.push_back(w); };
  ASSERT_TRUE(game.PlayLevel(4, "tutorial_bomb")) << game.err;
  ASSERT_TRUE(game.Run("seconds 1\nclick @OnButton_Game_TutorialOff\nuntil-ready\n")) << game.err;
  ASSERT_GE(windows.size(), 2u);
  EXPECT_EQ(windows[windows.size() - 2], "tutorialSplash");
  EXPECT_EQ(windows.back(), "in_game");
  EXPECT_FALSE(game.gm->tutorialBomb->ActiveSelf());
  const int bombs = Stock(game, 0);
  ASSERT_TRUE(game.Run("click @OnButton_Game_Item:0\naim 0\nrelease\nuntil-ready 30\n"))
      << game.err;
  EXPECT_EQ(Stock(game, 0), bombs);
  EXPECT_EQ(game.engine.Prefs().GetInt("BOOST_BOMB", 0), 1);

  // Played again: the bomb is not taught twice; the rainbow is, free once.
  ASSERT_TRUE(
      game.Run("click @OnButton_Pause\nuntil-window pause\nclick @OnButton_Game_Quit\n"
               "until-window main\nclick level:4\nuntil-window mission\n"
               "click @OnButton_Main_Play\nuntil-window tutorial_rainbow 30\n"))
      << game.err;
  EXPECT_FALSE(game.gm->tutorialBomb->ActiveSelf());
  EXPECT_TRUE(game.shooter->itemTutorialCounter[1]->ActiveInHierarchy());
  const int rainbows = Stock(game, 1);
  ASSERT_TRUE(game.Run("seconds 1\nclick @OnButton_TutorialItem:1\nframes 1\n")) << game.err;
  EXPECT_EQ(game.shooter->specialBubbleNumber, 1);
  EXPECT_FALSE(game.shooter->Item_Cancel->ActiveSelf());
  ASSERT_TRUE(game.Run("until-ready\naim 0\nrelease\nuntil-ready 30\n")) << game.err;
  EXPECT_EQ(Stock(game, 1), rainbows);
  EXPECT_FALSE(game.shooter->itemTutorialCounter[1]->ActiveSelf());
  ASSERT_TRUE(game.Run("click @OnButton_Game_Item:1\naim 0\nrelease\nuntil-ready 30\n"))
      << game.err;
  EXPECT_EQ(Stock(game, 1), rainbows - 1);
}

// The back key on an item tutorial is its OK.
TEST(ItemTutorial, TheBackKeyClosesItAsItsOkDoes) {
  Game game;
  ASSERT_TRUE(game.PlayLevel(4, "tutorial_bomb")) << game.err;
  ASSERT_TRUE(game.Run("seconds 1\nback\nuntil-ready\nexpect-window in_game\n")) << game.err;
  EXPECT_FALSE(game.gm->tutorialBomb->ActiveSelf());
  EXPECT_TRUE(game.shooter->shootAble);
}

}  // namespace

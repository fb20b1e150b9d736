// The lobby's events in the built game: the daily bonus that opens by itself at the lobby's
// start, the introductions between a cleared level and the next level's mission window (each
// once, after the pass's level-up and the full piggy bank in their order), the rate window's
// answers, the mission window's refusals and the player's test group.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "common/LogLines.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/services/Haptics.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Graphic.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "support/CaseNames.h"
#include "ui/DailyBonus.h"
#include "ui/UIManager.h"

namespace {

using test_support::PrintTo;

// 2026-03-16 10:00 UTC: far from any midnight the tests could cross.
constexpr int64_t kStart = 1'773'655'200'000'000;

class LobbyEvents : public testing::Test {
 protected:
  LobbyEvents() : game(engine::EngineConfig{.screen = {}, .virtualClockStartUtcMicros = kStart}) {
    auto sound = std::make_unique<engine::RecordingAudio>();
    audio = sound.get();
    game.engine.SetAudio(std::move(sound));
  }

  /// The game with the developer panel, whose "Level clear" ends a level.
  void Start(app::GameSceneSettings settings = {}) {
    settings.showDebugUI = true;
    ASSERT_NE(game.LoadGame(settings), nullptr);
    // The levels played here stand past every tutorial a player meets on the way to them.
    game::GameManager::MarkEveryTutorialShown(game.engine.Prefs());
  }

  /// The running game scene (a restart builds a new one).
  engine::Scene& Scene() { return *game.engine.Scenes().GetSceneByName(app::kGameSceneName); }
  game::GameManager& Gm() { return *Scene().FindObjectOfType<game::GameManager>(true); }
  game::UIManager& Ui() { return *Scene().FindObjectOfType<game::UIManager>(true); }
  bool Shown(const char* path) {
    const engine::Node* node = Scene().Find(path);
    return node && node->ActiveInHierarchy();
  }

  void Run(const std::string& script) { ASSERT_TRUE(game.Run(script)) << game.err; }
  void EnterLobby(const std::string& whilePlaying) {
    ASSERT_TRUE(game.EnterLobby(whilePlaying)) << game.err;
  }
  double Now() { return static_cast<double>(game.engine.Clock().NowUtcMicros()) / 1e6; }

  /// Plays the level from the map and clears it, up to the clear window's buttons.
  static std::string Clear(int level) {
    return OpenAndClear("click level:" + std::to_string(level));
  }
  /// The same for the level the click opens.
  static std::string OpenAndClear(const std::string& click) {
    return click +
           "\nuntil-window mission\nclick @OnButton_Main_Play\nuntil-window in_game 30\n"
           "until-ready\nclick @OnTouchLevelClear\nuntil-window clear 30\nseconds 2\n";
  }

  ScriptedGame game;
  engine::RecordingAudio* audio = nullptr;
};

constexpr const char* kCalendar = "MainPopupCanvas/DailyBonusWindow";

TEST_F(LobbyEvents, TheNinthClearIntroducesTheDailyBonusOnceThenLeadsToLevelTen) {
  Start();
  EnterLobby("set-pref CLEAR_LEVEL int 8\nset-pref CLEAR_REWARD int 1\n");
  Run(Clear(9) + "click @OnButton_Game_Clear_Next\n");
  const double pressed = Now();
  ASSERT_TRUE(game.engine.RunUntil([this] { return Shown(kCalendar); }, 3));
  EXPECT_NEAR(Now() - pressed, 0.7, 0.05) << "the lobby shows first";
  EXPECT_TRUE(Gm().mainCanvas->ActiveSelf());
  EXPECT_TRUE(Gm().is_event_popup);
  Run("until-window daily_bonus 2\nexpect-pref POPUP_DAILY_REWARD true\n"
      "click @OnButton_Main_Close:main\nuntil-window mission 2\n");
  EXPECT_EQ(Gm().level, 10);
  EXPECT_FALSE(Gm().is_event_popup);
  EXPECT_EQ(Ui().missionTitleText->GetText(), "Level 10");

  // Shown once: the next clear at the same count goes to the next level's mission window.
  Run("click @OnButton_Main_Close:main\nuntil-window main 2\n" + Clear(9) +
      "click @OnButton_Game_Clear_Close\nuntil-window mission 3\n");
  EXPECT_FALSE(Shown(kCalendar));
  EXPECT_EQ(Gm().level, 10);
}

TEST(LobbyStart, TheDaysGiftOpensByItselfPastLevelEightUntilItIsTaken) {
  const std::string takeTheGift =
      "click @OnButton_DailyBonus\nuntil-window daily_bonus\nclick @OnButton_DailyBonus_Collect\n"
      "until-window daily_bonus_reward\nclick @OnButton_DailyBonus_Get\nuntil-window main 5\n";
  const struct {
    int clearLevel;
    bool taken;
    const char* window;
  } cases[] = {{9, false, "daily_bonus"}, {8, false, "main"}, {9, true, "main"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clearLevel << " cleared" << (c.taken ? ", taken" : ""));
    ScriptedGame game(engine::EngineConfig{.screen = {}, .virtualClockStartUtcMicros = kStart});
    ASSERT_NE(game.LoadGame(), nullptr);
    ASSERT_TRUE(game.EnterLobby("set-pref CLEAR_LEVEL int " + std::to_string(c.clearLevel) + "\n"))
        << game.err;
    EXPECT_TRUE(game.Run("seconds 1\nexpect-window main\n" + (c.taken ? takeTheGift : "")))
        << game.err;
    // The game scene starts again on the stored state.
    ASSERT_NE(game.LoadGame(), nullptr);
    const std::string window = c.window;
    EXPECT_TRUE(
        game.Run("until-window " + window + " 30\nseconds 1\nexpect-window " + window + "\n"))
        << game.err;
  }
}

// The other introductions, each after the clear of its count: shown once, its close leads on
// to the next level's mission window. Level 31 is the last shipped level: its next goes the way
// of the close, so its introduction leads back to the lobby.
struct IntroductionCase {
  const char* name;
  int level;
  const char* window;
  const char* close;
  const char* key;
  const char* after;
  int levelAfter;
};

class Introductions : public LobbyEvents, public testing::WithParamInterface<IntroductionCase> {};

TEST_P(Introductions, OpenOnceAfterTheClearAndLeadOn) {
  const IntroductionCase& c = GetParam();
  Start();
  EnterLobby("set-pref CLEAR_LEVEL int " + std::to_string(c.level - 1) +
             "\nset-pref CLEAR_REWARD int 3\n");
  const std::string window = c.window;
  // The lobby's shortcut to the level to play (the map's button may lie under the developer
  // panel).
  Run(OpenAndClear("click MainCanvas/Lobby/Pager/Pages/MapPage/LevelMap/ShortcutButton") +
      "click @OnButton_Game_Clear_Next\nuntil-window " + window + " 5\nexpect-pref " + c.key +
      " true\n" + c.close + "\nuntil-window " + c.after + " 3\n");
  EXPECT_EQ(Gm().level, c.levelAfter);
  EXPECT_FALSE(Gm().is_event_popup);
}

INSTANTIATE_TEST_SUITE_P(LobbyEvents, Introductions,
                         testing::Values(IntroductionCase{"PiggyBank", 22, "piggy_bank",
                                                          "click @OnButton_Main_Close:main",
                                                          "POPUP_PIGGY", "mission", 23},
                                         IntroductionCase{"LuckySpinner", 26, "spinner",
                                                          "click @OnButton_Main_Spin_Close",
                                                          "POPUP_DAILY_SPIN", "mission", 27},
                                         IntroductionCase{"PremiumPassOnTheLastLevel", 31,
                                                          "premium_pass",
                                                          "click @OnButton_ClosePremiumPass",
                                                          "POPUP_PREMIUM_PASS", "main", 31}),
                         test_support::CaseName<IntroductionCase>);

struct RateCase {
  const char* name;
  std::string answer;  // the script lines that answer
  bool rated;
  bool storePage, mail;
};

class RateAnswers : public LobbyEvents, public testing::WithParamInterface<RateCase> {};

TEST_P(RateAnswers, LeadOnToTheNextLevelsMissionWindow) {
  const RateCase& c = GetParam();
  Start();
  EnterLobby("set-pref CLEAR_LEVEL int 19\nset-pref CLEAR_REWARD int 3\n");
  Run(Clear(20) + "click @OnButton_Game_Clear_Next\nuntil-window rate 3\n");
  EXPECT_TRUE(Gm().is_event_popup);
  EXPECT_FALSE(Shown("MainPopupCanvas/RateWindow/Popup/ThanksPanel"));
  EXPECT_FALSE(game.engine.Prefs().GetBool("RATE_US", false));
  Run(c.answer + "until-window mission 3\n");
  EXPECT_EQ(Gm().level, 21);
  EXPECT_FALSE(Gm().is_event_popup);
  EXPECT_FALSE(Shown("MainPopupCanvas/RateWindow"));
  EXPECT_EQ(game.engine.Prefs().GetBool("RATE_US", false), c.rated);
  const auto& opened = static_cast<engine::TestUrlOpener&>(*game.engine.Services().urls).opened;
  const auto any = [&opened](const char* start) {
    for (const std::string& url : opened)
      if (url.starts_with(start)) return true;
    return false;
  };
  EXPECT_EQ(any("https://plinkwhirl.example/store/details?id="), c.storePage);
  EXPECT_EQ(any("mailto:"), c.mail);
}

INSTANTIATE_TEST_SUITE_P(
    LobbyEvents, RateAnswers,
    testing::Values(RateCase{"Rate",
                             "click @OnButton_Main_RateUs\nuntil-window rate_thanks 2\n"
                             "expect-shown MainPopupCanvas/RateWindow/Popup/ThanksPanel\n"
                             "click MainPopupCanvas/RateWindow/Popup/ThanksPanel/Ok\n",
                             true, true, false},
                    RateCase{"Opinion", "click @OnButton_Main_Opinion\n", true, false, true},
                    RateCase{"Close", "click MainPopupCanvas/RateWindow/Popup/Close\n", false,
                             false, false}),
    test_support::CaseName<RateCase>);

// A player with 40 levels cleared replays level 25 and fills the piggy bank: its window comes,
// unless the season pass levelled up with a reward to take, which comes first.
class FullPiggy : public LobbyEvents, public testing::WithParamInterface<bool> {};

TEST_P(FullPiggy, ComesAfterAPassLevelUpAndLeadsOnToTheNextLevel) {
  const bool passLevelUp = GetParam();
  Start();
  EnterLobby(
      "set-pref CLEAR_LEVEL int 40\nset-pref CLEAR_REWARD int 3\n"
      "set-pref COIN_BOX_CHANGES int 497\n");
  Run(Clear(25));
  ASSERT_TRUE(Gm().isPiggyFullThisTime);
  if (passLevelUp) Gm().Context().passManager->GetEXP(100);
  ASSERT_EQ(Gm().PassRewardWaiting(), passLevelUp);
  Run("click @OnButton_Game_Clear_Next\n");
  if (passLevelUp)
    Run("until-window premium_pass 20\nclick @OnButton_ClosePremiumPass\n");
  else
    Run("until-window piggy_bank 3\nclick @OnButton_Main_Close:main\n");
  Run("until-window mission 3\n");
  EXPECT_EQ(Gm().level, 26);
  EXPECT_FALSE(Gm().is_event_popup);
  // The piggy's full mark is used up only by its own window.
  EXPECT_EQ(Gm().isPiggyFullThisTime, passLevelUp);
}

INSTANTIATE_TEST_SUITE_P(LobbyEvents, FullPiggy, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "PassLevelledUp" : "PiggyAlone";
                         });

TEST_F(LobbyEvents, TheMissionWindowRefusesLevelsNotYetOpenWithTheErrorSound) {
  Start();
  EnterLobby("set-pref CLEAR_LEVEL int 10\n");
  game::UIManager& ui = Ui();
  auto& haptics = static_cast<engine::TestHaptics&>(*game.engine.Services().haptics);
  const int levelCount = Gm().levelCount;
  const struct {
    int level;
    bool editor, opens;
  } cases[] = {
      {12, false, false},              // above CLEAR_LEVEL + 1
      {11, false, true},               //
      {levelCount + 1, false, false},  // no such level
      {12, true, true},                // the editor opens every level there is
      {levelCount + 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.editor ? " in the editor" : ""));
    Gm().csvReader.isLevelEditor = c.editor;
    audio->effects.clear();
    const int light = haptics.light;
    ui.MissionWindowOpen(c.level);
    EXPECT_EQ(Shown("MainPopupCanvas/MissionWindow"), c.opens);
    EXPECT_EQ(audio->EffectClips(),
              std::vector<std::string>{c.opens ? "scrollSound" : "errorSound"});
    EXPECT_EQ(haptics.light - light, c.opens ? 0 : 1);
    Run(c.opens ? "until-window mission 2\nclick @OnButton_Main_Close:main\n" : "");
    Run("until-window main 2\n");
  }
}

TEST_F(LobbyEvents, TheTestGroupIsDrawnOnceKeptLoggedAndNamesTheLevelSet) {
  // The groups' level sets are not shipped: the lobby is enough here.
  game.engine.Prefs().SetBool("FIRST_START", false);
  LogLines log;
  app::GameSceneSettings settings;
  settings.activateABTest = true;
  Start(settings);
  Run("seconds 8\n");
  const std::string group = Gm().abTestGroup;
  ASSERT_TRUE(group == "A" || group == "B" || group == "C") << group;
  EXPECT_EQ(game.engine.Prefs().GetString("AB_TEST_GROUP", ""), group);
  EXPECT_TRUE(log.Contains("Test Group : " + group));
  EXPECT_EQ(Gm().csvReader.levelFolder, "LevelData/" + group);
  EXPECT_EQ(Gm().versionLabel->GetText(), "ver." PLINKWHIRL_VERSION "-" + group);

  // The game scene starts again on the stored state, on a later clock (another draw).
  Start(settings);
  Run("seconds 8\n");
  EXPECT_EQ(Gm().abTestGroup, group);
  const std::string other = group == "C" ? "B" : "C";
  game.engine.Prefs().SetString("AB_TEST_GROUP", other);
  Start(settings);
  Run("seconds 8\nexpect-pref AB_TEST_GROUP " + other + "\n");
  EXPECT_EQ(Gm().abTestGroup, other) << "a stored group is kept, not drawn again";
}

TEST_F(LobbyEvents, WithoutTheTestEveryoneIsInGroupAAndReadsTheShippedLevels) {
  LogLines log;
  Start();
  EnterLobby("");
  EXPECT_EQ(Gm().abTestGroup, "A");
  EXPECT_EQ(game.engine.Prefs().GetString("AB_TEST_GROUP", ""), "A");
  EXPECT_EQ(Gm().csvReader.levelFolder, "LevelData");
  EXPECT_EQ(Gm().versionLabel->GetText(), "ver." PLINKWHIRL_VERSION);
  EXPECT_FALSE(log.Contains("Test Group"));
  EXPECT_TRUE(log.Contains("Level Count : " + std::to_string(Gm().levelCount)));
}

}  // namespace

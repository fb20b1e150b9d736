// The daily puzzle as a player reaches it: the lobby's button, the window with a row per
// mission type, a mission played from its row, and today's cleared mark and refusal.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/wait.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "common/ScopedTimeZone.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "support/MissionLevels.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

constexpr const char* kWindow = "MainPopupCanvas/DailyPuzzleWindow/Popup/";
constexpr const char* kButton = "MainCanvas/Lobby/LaterFeatures/DailyPuzzle";

int64_t Micros(const engine::DateTime& utc) {
  return (utc.Ticks() - engine::DateTime::kUnixEpochTicks) / 10;
}

// The shipped data with the one-shot mission levels of the tests in place of its own.
fs::path MissionData() {
  std::string pattern = (fs::temp_directory_path() / "plinkwhirl-daily-puzzle-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const fs::path source = PLINKWHIRL_SOURCE_DATA_DIR;
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "LevelData")
      fs::create_symlink(entry.path(), dir / entry.path().filename());
  fs::create_directories(dir / "LevelData");
  for (const auto& entry : fs::directory_iterator(source / "LevelData"))
    if (entry.is_regular_file())
      fs::create_symlink(entry.path(), dir / "LevelData" / entry.path().filename());
  test_support::WriteMissionLevels(dir / "LevelData");
  return dir;
}

struct DailyPuzzleLobby : ScriptedGame {
  ScopedTimeZone zone{"UTC0"};
  engine::RecordingAudio* audio = nullptr;
  fs::path data = MissionData();
  game::GameManager* gm = nullptr;

  DailyPuzzleLobby()
      : ScriptedGame(engine::EngineConfig{{720, 1280, {0, 0, 720, 1280}},
                                          Micros(engine::DateTime(2026, 3, 16, 10))}) {
    auto sound = std::make_unique<engine::RecordingAudio>();
    audio = sound.get();
    engine.SetAudio(std::move(sound));
    LoadGame();
    // The scene reads its tables when it starts: from the data with the mission levels.
    gm = scene->FindObjectOfType<game::GameManager>(true);
    gm->csvReader.dataDir = data;
  }
  ~DailyPuzzleLobby() { fs::remove_all(data); }
  int Effects(const std::string& clip) const {
    int n = 0;
    for (const auto& effect : audio->effects) n += effect.clip == clip;
    return n;
  }
};

TEST(DailyPuzzle, ARowPlaysTodaysMissionOfItsTypeAndItsClearMarksTheRow) {
  DailyPuzzleLobby game;
  ASSERT_TRUE(game.EnterLobby("set-pref CLEAR_LEVEL int 9\n")) << game.err;
  // The lobby start drew today's level.
  const int today = keys::Read(game.engine.Prefs(), keys::kMissionLevel);
  ASSERT_GE(today, 1);
  ASSERT_LE(today, 10);

  const std::string row = std::string(kWindow) + "Row_2/";
  ASSERT_TRUE(
      game.Run(fmt::format("click @OnButton_DailyPuzzle\nuntil-window daily_puzzle\n"
                           "expect-text {0}Level Level {1}\nexpect-text {0}Reward/Amount "
                           "x 1\nexpect-shown {0}Play\nexpect-hidden {0}Cleared\n",
                           row, today)))
      << game.err;
  EXPECT_GE(game.Effects("scrollSound"), 1);

  ASSERT_TRUE(
      game.Run("click @OnButton_DailyMission_Start:2\nuntil-window in_game 30\n"
               "until-ready\n"))
      << game.err;
  EXPECT_NE(game.gm->csvReader.fullPath.find(fmt::format("LevelData/Hard/LevelData_{}.csv", today)),
            std::string::npos)
      << game.gm->csvReader.fullPath;
  EXPECT_EQ(game.gm->levelDifficulty, 1);
  EXPECT_EQ(game.gm->itemUseAble, (std::array<bool, 5>{true, true, true, true, true}));
  EXPECT_EQ(game.gm->rewardCoin, 0);
  EXPECT_EQ(game.gm->rewardItem, (std::array<int, 4>{0, 0, 0, 1}));

  ASSERT_TRUE(
      game.Run("aim 0\nrelease\nuntil-window clear 60\n"
               "expect-window clear\n"
               "expect-pref IS_CLEAR_HARD_MISSION true\n"
               "expect-pref IS_CLEAR_NORMAL_MISSION false\n"
               "expect-hidden LevelPopupCanvas/ClearWindow/Popup/Next\n"
               "expect-hidden LevelPopupCanvas/ClearWindow/Popup/Retry\n"
               "expect-hidden LevelPopupCanvas/ClearWindow/Popup/Score\n"
               "expect-hidden LevelPopupCanvas/ClearWindow/Popup/Gauge\n"
               "expect-shown LevelPopupCanvas/ClearWindow/Popup/Reward\n"
               // At nine cleared levels the way back leads through the daily bonus's
               // introduction.
               "click @OnButton_Game_Clear_Close\nuntil-window daily_bonus 30\nback\n"
               "until-window main 30\n"))
      << game.err;
  EXPECT_EQ(keys::Read(game.engine.Prefs(), keys::kClearLevel), 9) << "no level progress";
  EXPECT_FALSE(game.engine.Prefs().HasKey(keys::ClearStarCount(today).name));
  // Nor the main levels' clear reward, whatever the mission's level number.
  EXPECT_FALSE(game.engine.Prefs().HasKey(keys::kClearReward.name));

  // Today's cleared row shows its mark instead of its play button; a start of it is refused
  // with the error sound, and the window stays.
  ASSERT_TRUE(
      game.Run(fmt::format("click @OnButton_DailyPuzzle\nuntil-window daily_puzzle\n"
                           "expect-hidden {0}Play\nexpect-shown {0}Cleared\n"
                           "expect-shown {1}Row_1/Play\n",
                           row, kWindow)))
      << game.err;
  const int errors = game.Effects("errorSound");
  EXPECT_FALSE(game.gm->DailyMissionStart(2));
  EXPECT_EQ(game.Effects("errorSound"), errors + 1);
  EXPECT_TRUE(game.Run("seconds 1\nexpect-window daily_puzzle\n")) << game.err;
}

// A daily mission's number is no main level: closing its clear window opens no main level's
// mission window, as closing a main level's clear does once the count's introduction is shown.
TEST(DailyPuzzle, ClosingAClearedMissionOpensNoMainLevelsMissionWindow) {
  DailyPuzzleLobby game;
  ASSERT_TRUE(
      game.EnterLobby("set-pref CLEAR_LEVEL int 9\nset-pref POPUP_DAILY_REWARD bool true\n"
                      "set-pref MISSION_LEVEL int 1\n"))
      << game.err;
  EXPECT_TRUE(
      game.Run("click @OnButton_DailyPuzzle\nuntil-window daily_puzzle\n"
               "click @OnButton_DailyMission_Start:2\nuntil-window in_game 30\nuntil-ready\n"
               "aim 0\nrelease\nuntil-window clear 60\nclick @OnButton_Game_Clear_Close\n"
               "until-window main 30\nseconds 1\nexpect-window main\n"
               "expect-hidden MainPopupCanvas/MissionWindow\n"))
      << game.err;
}

// The day's marks last until the day of the month changes, which the next start notices.
TEST(DailyPuzzle, TheNextStartPastMidnightClearsTodaysMarks) {
  const fs::path data = MissionData();
  const std::string script = R"(until-window in_game 30
until-ready
set-pref CLEAR_LEVEL int 9
click @OnButton_Pause
until-window pause
click @OnButton_Game_Quit
until-window main 30
click @OnButton_DailyPuzzle
until-window daily_puzzle
click @OnButton_DailyMission_Start:2
until-window in_game 30
until-ready
aim 0
release
until-window clear 60
click @OnButton_Game_Clear_Close
until-window daily_bonus 30
back
until-window main 30
expect-pref IS_CLEAR_HARD_MISSION true
# an hour later, the same day
advance 3600
restart
until-window daily_bonus 30
back
until-window main 30
expect-pref IS_CLEAR_HARD_MISSION true
# past midnight
advance 47000
restart
until-window daily_bonus 30
back
until-window main 30
expect-pref IS_CLEAR_HARD_MISSION false
click @OnButton_DailyPuzzle
until-window daily_puzzle
expect-shown MainPopupCanvas/DailyPuzzleWindow/Popup/Row_2/Play
)";
  std::ofstream(data / "midnight.txt") << script;
  fs::create_directories(data / "profile");
  const std::string command = fmt::format(
      "cd '{0}' && TZ=UTC0 '{1}' script midnight.txt --data '{0}' --profile '{0}/profile' --now "
      "2026-03-16T10:00:00 > out.txt 2> err.txt",
      data.string(), PLINKWHIRL_BINARY_DIR "/plinkwhirl");
  const int status = std::system(command.c_str());
  std::ifstream err(data / "err.txt");
  std::string last, line;
  while (std::getline(err, line))
    if (line.find("midnight.txt:") != std::string::npos) last = line;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << last;
  fs::remove_all(data);
}

TEST(DailyPuzzle, ANewcomerMeetsTheLevelsBeforeTheLobbyButtonShows) {
  for (int cleared : {0, 8, 9}) {
    DailyPuzzleLobby game;
    ASSERT_TRUE(game.EnterLobby(fmt::format("set-pref CLEAR_LEVEL int {}\n", cleared))) << game.err;
    const char* shown = cleared >= 9 ? "expect-shown" : "expect-hidden";
    EXPECT_TRUE(game.Run(fmt::format("{} {}\nexpect-hidden {}/Cleared\n", shown, kButton, kButton)))
        << cleared << ": " << game.err;
  }
}

// The lobby button's mark tells a day with all four cleared; it follows the flags within a tick
// of the reward clock (the lobby start's reset comes after the lobby stands).
TEST(DailyPuzzle, TheLobbyMarkShowsADayWithAllFourClearedAndFollowsTheFlags) {
  DailyPuzzleLobby game;
  ASSERT_TRUE(game.EnterLobby(
      "set-pref CLEAR_LEVEL int 9\nset-pref IS_CLEAR_NORMAL_MISSION bool true\n"
      "set-pref IS_CLEAR_HARD_MISSION bool true\nset-pref IS_CLEAR_VERY_HARD_MISSION bool "
      "true\nset-pref IS_CLEAR_SUPER_HARD_MISSION bool true\n"))
      << game.err;
  EXPECT_TRUE(
      game.Run(fmt::format("expect-shown {0}/Cleared\n"
                           "set-pref IS_CLEAR_SUPER_HARD_MISSION bool false\nseconds 1.5\n"
                           "expect-hidden {0}/Cleared\n",
                           kButton)))
      << game.err;
}

}  // namespace

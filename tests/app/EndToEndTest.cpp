// Runs the built program as a player or a level designer would.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include <sys/wait.h>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/CaseNames.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = PLINKWHIRL_BINARY_DIR "/plinkwhirl";
const std::string kScripts = PLINKWHIRL_TEST_FIXTURES "/scripts";

// A fresh folder per test, removed afterwards.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per run, so parallel runs of the same test never share a folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's name
    std::string pattern =
        (fs::temp_directory_path() / "plinkwhirl-e2e-").string() + name + "-XXXXXX";
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program in the folder; stderr lands in err.txt. Returns the exit status.
  int Run(const std::string& args, const std::string& lang = "en_US.UTF-8") {
    std::string command = "cd '" + dir_.string() + "' && LC_ALL= LC_MESSAGES= LANG=" + lang + " '" +
                          kProgram + "' " + args + " --profile profile 2> err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const {
    std::ifstream in(dir_ / "err.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
};

struct Colours {
  int distinct = 0;
  double largestShare = 0;  // of the most common colour
  int width = 0, height = 0;
};

Colours CountColours(const fs::path& png) {
  Colours c;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return c;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::map<uint32_t, int> counts;
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) ++counts[row[x]];
  }
  int largest = 0;
  for (auto& [colour, n] : counts) largest = std::max(largest, n);
  c.distinct = static_cast<int>(counts.size());
  c.largestShare = static_cast<double>(largest) / (s->w * s->h);
  c.width = s->w;
  c.height = s->h;
  SDL_FreeSurface(s);
  return c;
}

// The run's pictures kept in build/artifacts/<group>/<screen>/ for anyone to look at; each
// must show a real screen.
void KeepPictures(const fs::path& dir, const std::string& group, const std::string& screen) {
  const fs::path kept = fs::path(PLINKWHIRL_BINARY_DIR) / "artifacts" / group / screen;
  fs::remove_all(kept);
  fs::create_directories(kept);
  for (const auto& file : fs::directory_iterator(dir)) {
    if (file.path().extension() != ".png") continue;
    EXPECT_GT(CountColours(file.path()).distinct, 200) << file.path().filename();
    fs::copy_file(file.path(), kept / file.path().filename());
  }
}

TEST_F(Program, ScriptScreenshotsTheTitle) {
  for (auto [size, w, h] :
       {std::tuple{"720x1280", 720, 1280}, std::tuple{"1080x2400", 1080, 2400}}) {
    ASSERT_EQ(Run("script '" + kScripts + "/title.txt' --size " + size), 0) << Err();
    Colours c = CountColours(dir_ / "title.png");
    EXPECT_EQ(c.width, w);
    EXPECT_EQ(c.height, h);
    // The title is art, not a flat fill: many colours, none covering most of the screen.
    EXPECT_GT(c.distinct, 200) << size;
    EXPECT_LT(c.largestShare, 0.5) << size;
    fs::remove(dir_ / "title.png");
  }
}

// The whole way of a first session through the lobby and a level and back, and the language
// it chose on the next start; a first start on a Japanese system speaks Japanese.
TEST_F(Program, ASessionGoesFromTheTitleThroughALevelAndBackAndKeepsItsLanguage) {
  ASSERT_EQ(Run("script '" + kScripts + "/lobby.txt' --size 720x1280"), 0) << Err();
  for (const char* screen :
       {"lobby.png", "mission.png", "level.png", "pause.png", "settings.png", "language.png"}) {
    Colours c = CountColours(dir_ / screen);
    EXPECT_EQ(c.width, 720) << screen;
    EXPECT_GT(c.distinct, 200) << screen;
    EXPECT_LT(c.largestShare, 0.5) << screen;
  }
  EXPECT_EQ(Run("script '" + kScripts + "/lobby-again.txt'"), 0) << Err();
  fs::remove_all(dir_ / "profile");
  EXPECT_EQ(Run("script '" + kScripts + "/lobby-first.txt'", "ja_JP.UTF-8"), 0) << Err();
}

TEST_F(Program, TimeAwayAndARestartKeepTheRewardCountdowns) {
  EXPECT_EQ(Run("script '" + kScripts + "/time-away.txt' --now 2026-03-16T10:00:00"), 0) << Err();
}

// The clear window's Next and Retry lead into the next level and the same one again, from the
// very first start on.
TEST_F(Program, AFreshProfilePlaysOnThroughTheClearWindowsNextAndRetry) {
  ASSERT_EQ(Run("script '" + kScripts + "/first-levels.txt' --debug"), 0) << Err();
  EXPECT_GT(CountColours(dir_ / "level3.png").distinct, 200);
}

// From the lobby's buttons through the daily bonus, its doubling video and a free-coin claim.
TEST_F(Program, TheDailyBonusAndAFreeCoinClaimAreTakenFromTheLobby) {
  ASSERT_EQ(Run("script '" + kScripts + "/daily-rewards.txt' --size 720x1280"), 0) << Err();
  for (const char* screen : {"daily_bonus.png", "daily_bonus_reward.png", "free_coin.png"})
    EXPECT_GT(CountColours(dir_ / screen).distinct, 200) << screen;
}

// Level 22 cleared with stars: the piggy counts its ten coins in before the clear window, and
// on the next start the lobby's piggy button and window show them.
TEST_F(Program, AClearOfLevel22FillsThePiggyBankAndTheLobbyShowsIt) {
  ASSERT_EQ(Run("script '" + kScripts + "/piggy-bank.txt' --debug"), 0) << Err();
  ASSERT_EQ(Run("script '" + kScripts + "/piggy-bank-again.txt'"), 0) << Err();
  for (const char* screen : {"piggy-fx.png", "piggy-lobby.png", "piggy-bank.png"})
    EXPECT_GT(CountColours(dir_ / screen).distinct, 200) << screen;
}

// A month of lobby rewards on one profile, in three sittings of the same player: a week of
// daily claims, two levels, the wheels and a season's end. Each screen shape and language keeps
// its pictures in build/artifacts/rewards/ for anyone to look at.
struct RewardsScreen {
  const char* name;
  const char* options;
};
using test_support::PrintTo;

class RewardsMonth : public Program, public ::testing::WithParamInterface<RewardsScreen> {};

TEST_P(RewardsMonth, AWeekOfDailyClaimsBothWheelsThePiggyBankAndASeasonsEnd) {
  const std::string screen = GetParam().options;
  ASSERT_EQ(Run("script '" + kScripts + "/rewards-1-week.txt' --now 2026-03-20T10:00:00 " + screen),
            0)
      << Err();
  ASSERT_EQ(Run("script '" + kScripts +
                "/rewards-2-levels.txt' --now 2026-03-26T12:00:00 --debug " + screen),
            0)
      << Err();
  ASSERT_EQ(Run("script '" + kScripts +
                "/rewards-3-wheels-and-season.txt' --now 2026-03-26T13:00:00 " + screen),
            0)
      << Err();
  KeepPictures(dir_, "rewards", GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RewardsMonth,
    ::testing::Values(
        RewardsScreen{"720x1280-en", "--size 720x1280 --lang en"},
        RewardsScreen{"720x1280-ko", "--size 720x1280 --lang ko"},
        RewardsScreen{"1080x2400-notch-en", "--size 1080x2400 --safe-area 80,40 --lang en"},
        RewardsScreen{"1080x2400-notch-ar", "--size 1080x2400 --safe-area 80,40 --lang ar"},
        RewardsScreen{"1536x2048-en", "--size 1536x2048 --lang en"},
        RewardsScreen{"1536x2048-ja", "--size 1536x2048 --lang ja"}),
    test_support::CaseName<RewardsScreen>);

// A newcomer's first nine levels from a fresh profile: the hints of levels 1 to 3, the item
// tutorials, a bubble tutorial and the daily bonus's introduction after the ninth clear; then,
// on the same profile, one daily mission of each difficulty across two days. Each screen shape
// and language keeps its pictures in build/artifacts/newcomer/.
class NewcomerWeek : public Program, public ::testing::WithParamInterface<RewardsScreen> {};

TEST_P(NewcomerWeek, NineLevelsWithTheirTutorialsThenTheDailyMissionsOfTwoDays) {
  const std::string screen = GetParam().options;
  ASSERT_EQ(Run("script '" + kScripts +
                "/newcomer-nine-levels.txt' --now 2026-03-16T10:00:00 --debug " + screen),
            0)
      << Err();
  ASSERT_EQ(Run("script '" + kScripts +
                "/daily-missions-two-days.txt' --now 2026-03-16T10:30:00 --debug " + screen),
            0)
      << Err();
  KeepPictures(dir_, "newcomer", GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, NewcomerWeek,
    ::testing::Values(
        RewardsScreen{"720x1280-en", "--size 720x1280 --lang en"},
        RewardsScreen{"720x1280-ja", "--size 720x1280 --lang ja"},
        RewardsScreen{"1080x2400-notch-en", "--size 1080x2400 --safe-area 80,40 --lang en"},
        RewardsScreen{"1080x2400-notch-ar", "--size 1080x2400 --safe-area 80,40 --lang ar"},
        RewardsScreen{"1080x2400-notch-ja", "--size 1080x2400 --safe-area 80,40 --lang ja"}),
    test_support::CaseName<RewardsScreen>);

TEST_F(Program, FailingScriptNamesTheLineAndExitsWithOne) {
  EXPECT_EQ(Run("script '" + kScripts + "/unknown-command.txt'"), 1);
  EXPECT_NE(Err().find("unknown-command.txt:3: unknown command 'jump'"), std::string::npos)
      << Err();
}

TEST_F(Program, ALevelWithoutAFileNamesTheMissingFileAndExitsWithTwo) {
  EXPECT_EQ(Run("--level 999"), 2);
  EXPECT_NE(Err().find("plinkwhirl: LevelData/LevelData_999.csv: file is missing (the game has "
                       "levels 1 to "),
            std::string::npos)
      << Err();
}

TEST_F(Program, BadOptionsExitWithTwo) {
  EXPECT_EQ(Run("script '" + kScripts + "/title.txt' --size huge"), 2);
  EXPECT_NE(Err().find("--size"), std::string::npos) << Err();
}

TEST_F(Program, ASeasonPassSeasonEndsWhilePlayingAndWhileAwayWithEveryRewardUntaken) {
  EXPECT_EQ(Run("script '" + kScripts + "/season-pass.txt' --now 2026-03-15T23:57:00"), 0) << Err();
}

}  // namespace

// `plinkwhirl sim --daily TYPE`: today's daily mission of a type played headless, with the
// level drawn on a fresh profile, what its clear pays and stores, and the refusals.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/CaseNames.h"
#include "support/MissionLevels.h"

namespace fs = std::filesystem;

namespace {

using test_support::PrintTo;

const std::string kProgram = PLINKWHIRL_BINARY_DIR "/plinkwhirl";
constexpr const char* kNow = "2026-03-16T10:00:00";

// A status of -1 means the program did not exit normally, and json stays null when it printed
// nothing.
struct SimResult {
  int status = -1;
  nlohmann::json json;
  std::string err;
};

// The game data of the fixtures with the one-shot mission levels of the tests.
class SimDailyTest : public testing::Test {
 protected:
  // mkdtemp writes the unique name over the X's, so it needs a writable string. The data folder is
  // copied first because the later steps write into it.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "plinkwhirl-sim-daily-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    fs::copy(PLINKWHIRL_TEST_FIXTURES "/data", dir_ / "data", fs::copy_options::recursive);
    fs::copy_file(PLINKWHIRL_SOURCE_DATA_DIR "/StringData.csv", dir_ / "data/StringData.csv");
    test_support::WriteMissionLevels(dir_ / "data/LevelData");
    fs::create_directories(dir_ / "profile");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the built program in a shell and collects its output. Each call within a test uses the
  // same profile folder, so a later run sees what an earlier one stored. The arguments are not
  // quoted, so the shell splits them into separate options.
  SimResult Sim(const std::string& args) {
    const std::string command = fmt::format(
        "cd '{0}' && '{1}' sim --data '{0}/data' --profile '{0}/profile' {2} > "
        "out.txt 2> err.txt",
        dir_.string(), kProgram, args);
    const int status = std::system(command.c_str());
    SimResult r;
    // std::system returns a wait status, not the exit code, so the code has to be extracted before
    // it can be compared with 0 or 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string out = Read(dir_ / "out.txt");
    if (!out.empty()) r.json = nlohmann::json::parse(out);
    r.err = Read(dir_ / "err.txt");
    return r;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
};

// The coins and items are the totals expected after the clear, not the reward alone; each run
// starts with 10 coins and one of each item.
struct DailyCase {
  const char* name;
  int type;
  const char* flag;
  int coins;
  std::array<int, 4> items;
};

class SimDailyTypeTest : public SimDailyTest, public testing::WithParamInterface<DailyCase> {};

TEST_P(SimDailyTypeTest, TodaysMissionOfTheTypePaysItsRewardAndSetsOnlyItsFlag) {
  const DailyCase& c = GetParam();
  SimResult r =
      Sim(fmt::format("--daily {} --now {} --shots 0 --coins 10 --items 1,1,1,1", c.type, kNow));
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json& j = r.json;
  // The level is drawn, so only its range can be checked.
  EXPECT_GE(j["level"], 1);
  EXPECT_LE(j["level"], 10);
  ASSERT_EQ(j["result"], "cleared");
  // The expected count differs by type, 10 for type 1 up to 13 for type 4, so a level taken from
  // another type's folder would show here.
  EXPECT_EQ(j["turns"][0]["shotsLeft"], 10 + c.type - 1) << "the level of the type's folder";
  EXPECT_EQ(j["stars"], 0);
  EXPECT_EQ(j["daily"]["type"], c.type);
  EXPECT_EQ(j["daily"]["flag"], c.flag);
  EXPECT_EQ(j["daily"]["cleared"], true);
  EXPECT_EQ(j["coins"], c.coins);
  EXPECT_EQ(j["items"], c.items);
  // No level progress: the cleared level, its stars and the star total stay as they were.
  const nlohmann::json& saved = j["saved"];
  for (const char* key : {"CLEAR_LEVEL", "TOTAL_STAR", "COIN_BOX_CHANGES", "CLEAR_REWARD"})
    EXPECT_FALSE(saved.contains(key)) << key;
  // The drawn level's number would be part of the key, so the search is for the prefix in every
  // stored key.
  for (const auto& [key, value] : saved.items())
    EXPECT_EQ(key.find("CLEAR_STAR_COUNT_"), std::string::npos) << key;

  // Cleared today, the type is refused; the next day it plays again.
  SimResult again = Sim(fmt::format("--daily {} --now {} --shots 0", c.type, kNow));
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("cannot be played"), std::string::npos) << again.err;
  // Only about 14 hours after the first run but past midnight, so what counts is the calendar day,
  // not 24 hours passing.
  SimResult tomorrow = Sim(fmt::format("--daily {} --now 2026-03-17T00:00:05 --shots 0", c.type));
  ASSERT_EQ(tomorrow.status, 0) << tomorrow.err;
  EXPECT_EQ(tomorrow.json["result"], "cleared");
}

// From the starting stock, Normal adds one of the first item and Hard one of the last, while
// VeryHard adds 5 coins and SuperHard 7.
INSTANTIATE_TEST_SUITE_P(
    Types, SimDailyTypeTest,
    testing::Values(DailyCase{"Normal", 1, "IS_CLEAR_NORMAL_MISSION", 10, {2, 1, 1, 1}},
                    DailyCase{"Hard", 2, "IS_CLEAR_HARD_MISSION", 10, {1, 1, 1, 2}},
                    DailyCase{"VeryHard", 3, "IS_CLEAR_VERY_HARD_MISSION", 15, {1, 1, 1, 1}},
                    DailyCase{"SuperHard", 4, "IS_CLEAR_SUPER_HARD_MISSION", 17, {1, 1, 1, 1}}),
    test_support::CaseName<DailyCase>);

TEST_F(SimDailyTest, ABadTypeOrATypeWithALevelFileIsAnErrorNamingTheOption) {
  // The numbers just outside 1 to 4, a word and a negative number must all get the same refusal.
  for (const char* type : {"0", "5", "hard", "-1"}) {
    SimResult r = Sim(fmt::format("--daily {} --shots 0", type));
    EXPECT_EQ(r.status, 2) << type;
    EXPECT_NE(r.err.find("--daily"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not a daily mission type"), std::string::npos) << r.err;
  }
  // A daily mission picks its own level, so naming a file as well is refused; giving neither
  // option is refused too, with a message that offers both.
  SimResult both = Sim("--daily 1 --level Level.csv --shots 0");
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--daily"), std::string::npos) << both.err;
  SimResult neither = Sim("--shots 0");
  EXPECT_EQ(neither.status, 2);
  EXPECT_NE(neither.err.find("--level PATH or --daily TYPE"), std::string::npos) << neither.err;
}

}  // namespace

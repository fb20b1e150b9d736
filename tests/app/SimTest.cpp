// `plinkwhirl sim` through the built program, as level designers and regression runs use it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = PLINKWHIRL_BINARY_DIR "/plinkwhirl";
const std::string kLevels = PLINKWHIRL_TEST_FIXTURES "/levels";

struct SimResult {
  int status = -1;
  std::string out;
  std::string err;
};

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per run, so parallel runs of the same test never share a folder.
    std::string pattern = (fs::temp_directory_path() / "plinkwhirl-sim-").string() +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                          "-XXXXXX";
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }

  SimResult Sim(const std::string& level, const std::string& shots, const std::string& extra = "") {
    std::string command = "cd '" + dir_.string() + "' && '" + kProgram + "' sim --level '" + level +
                          "' --shots '" + shots + "' " + extra + " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    SimResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(dir_ / "out.txt");
    r.err = Read(dir_ / "err.txt");
    return r;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The last line of stderr: the one-line error of a refused run (log lines come before it).
  static std::string LastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }

  fs::path dir_;
};

// Row 0 holds two reds with yellows around; a blue in row 1 hangs from the left red only.
// The opening colours are red, red.
TEST_F(SimTest, AShotUpPopsThreeAndDropsTheBubbleTheyHeld) {
  SimResult r = Sim(kLevels + "/PopAndDrop.csv", "0");
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["level"], 901);
  EXPECT_EQ(j["grid"], nlohmann::json::parse("[11, 64]"));
  ASSERT_EQ(j["turns"].size(), 1u);
  const nlohmann::json& turn = j["turns"][0];
  EXPECT_EQ(turn["aim"], 0);
  EXPECT_EQ(turn["color"], 0);
  EXPECT_EQ(turn["target"], turn["landed"]);
  EXPECT_EQ(turn["popped"], 3);
  EXPECT_EQ(turn["dropped"], 1);
  EXPECT_EQ(turn["score"], 3 * 10 + 100);  // three at combo 1, one drop
  EXPECT_EQ(turn["combo"], 1);
  EXPECT_EQ(turn["shotsLeft"], 4);
  EXPECT_EQ(turn["stars"], nlohmann::json::parse("[true, false, false]"));
  EXPECT_EQ(j["result"], "playing");
  EXPECT_EQ(j["shotsLeft"], 4);
  for (const auto& cell : j["board"]) {  // the reds and the blue are gone
    std::string code = cell.get<std::string>();
    EXPECT_EQ(code.substr(code.find(':') + 1), "O-1-11x") << code;
  }
}

TEST_F(SimTest, TheSameInputGivesTheSameOutputAndSwapAndCellEntriesAreReported) {
  const std::string shots = "swap;-35;cell:8;40;12.5";
  SimResult a = Sim(kLevels + "/PopAndDrop.csv", shots, "--seed 7 --now 2026-03-01T12:00:00");
  SimResult b = Sim(kLevels + "/PopAndDrop.csv", shots, "--seed 7 --now 2026-03-01T12:00:00");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  nlohmann::json j = nlohmann::json::parse(a.out);
  ASSERT_GE(j["turns"].size(), 3u);
  EXPECT_EQ(j["turns"][0]["aim"], "swap");
  EXPECT_TRUE(j["turns"][0]["target"].is_null());
  EXPECT_EQ(j["turns"][0]["shotsLeft"], 5);  // a swap uses no shot
  EXPECT_EQ(j["turns"][1]["aim"], -35);
  EXPECT_EQ(j["turns"][2]["aim"], "cell:8");
}

TEST_F(SimTest, TheLastShotEndsTheRunOutOfShots) {
  SimResult r = Sim(kLevels + "/PopAndDrop.csv", "-40;40;-30;30;-20;20;-10");
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["shotsLeft"], 0);
  EXPECT_EQ(j["result"], "out_of_shots");
  EXPECT_EQ(j["turns"].size(), 5u);  // entries after the last shot are not played
}

TEST_F(SimTest, OutOfShotsTheRunStopsAtTheOfferOrAnswersIt) {
  struct Case {
    const char* answer;
    const char* coins;
    size_t turns;
    const char* result;
    int answerShotsLeft;
  };
  const Case cases[] = {
      {"continue", "--coins 71", 7, "playing", 5},       // the list goes on after a continue
      {"continue", "--coins 70", 6, "out_of_shots", 0},  // the balance must exceed 70
      {"decline", "--coins 71", 6, "failed", 0},
      {"20", "--coins 71", 5, "out_of_shots", 0},  // a shot does not answer the offer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SimResult r = Sim(kLevels + "/PopAndDrop.csv",
                      std::string("-40;40;-30;30;-20;") + c.answer + ";20", c.coins);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["turns"].size(), c.turns);
    EXPECT_EQ(j["result"], c.result);
    if (c.turns > 5) {
      EXPECT_EQ(j["turns"][5]["shotsLeft"], c.answerShotsLeft);
    }
  }
}

// Level 1 cleared in five shots with twenty left: the clear runs to its end, its bonus bubbles
// score, and what it stored is reported; coins and items always close the report.
TEST_F(SimTest, AClearedLevelRunsItsClearToTheEndAndReportsWhatItStored) {
  SimResult r = Sim(PLINKWHIRL_SOURCE_DATA_DIR "/LevelData/LevelData_1.csv", "24;-48;-60;0;-60",
                    "--seed 1 --coins 50");
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["result"], "cleared");
  const int lastTurn = j["turns"].back()["score"];
  const int left = j["turns"].back()["shotsLeft"];
  EXPECT_EQ(j["bonusShots"], left);
  EXPECT_EQ(j["finalScore"], lastTurn + 500 * left);
  EXPECT_EQ(j["stars"], 3);  // above 5200
  EXPECT_EQ(j["shotsLeft"], 0);
  const nlohmann::json& saved = j["saved"];
  EXPECT_EQ(saved["CLEAR_LEVEL"], 1);
  EXPECT_EQ(saved["CLEAR_STAR_COUNT_1"], 3);
  EXPECT_EQ(saved["TOTAL_STAR"], 3);
  EXPECT_EQ(saved["CLEAR_COUNT"], 1);
  EXPECT_FALSE(saved.contains("CLEAR_REWARD"));  // level 1 is no reward level
  EXPECT_EQ(j["coins"], 50);
  EXPECT_EQ(j["items"].size(), 4u);

  SimResult playing = Sim(kLevels + "/PopAndDrop.csv", "0", "--coins 7");
  ASSERT_EQ(playing.status, 0) << playing.err;
  nlohmann::json p = nlohmann::json::parse(playing.out);
  EXPECT_EQ(p["coins"], 7);
  EXPECT_EQ(p["items"].size(), 4u);
  EXPECT_FALSE(p.contains("stars"));
}

TEST_F(SimTest, AFileThatCannotBeUsedExitsTwoNamingTheFileAndTheColumn) {
  std::ifstream in(kLevels + "/PopAndDrop.csv");
  std::string header, data;
  std::getline(in, header);
  std::getline(in, data);
  data.replace(data.find(",5,x00,"), 7, ",five,x00,");
  fs::path bad = dir_ / "Bad.csv";
  std::ofstream(bad) << header << '\n' << data << '\n';

  SimResult r = Sim(bad.string(), "0");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty()) << r.out;
  std::string line = LastLine(r.err);
  EXPECT_NE(line.find(bad.string()), std::string::npos) << line;
  EXPECT_NE(line.find("BUBBLE_COUNT"), std::string::npos) << line;
  // Only warnings and errors come before it: the run's information stays out of the way.
  std::istringstream lines(r.err.substr(0, r.err.rfind(line)));
  for (std::string before; std::getline(lines, before);)
    EXPECT_TRUE(before.find("[warning]") != before.npos || before.find("[error]") != before.npos)
        << before;

  const fs::path none = dir_ / "None.csv";
  SimResult missing = Sim(none.string(), "0");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(LastLine(missing.err).find(none.string() + ": file is missing"), std::string::npos)
      << missing.err;
}

}  // namespace

// Level 1 holds red, yellow and blue from its top row down; with no opening sequence every
// shot is drawn from the colours in view, and the seed picks which.
TEST_F(SimTest, ShotColoursComeFromEveryColourInViewAndFollowTheSeed) {
  const std::string level = PLINKWHIRL_SOURCE_DATA_DIR "/LevelData/LevelData_1.csv";
  auto colours = [&](int seed) {
    SimResult r = Sim(level, "-30;-15;0;15;30;-30;30;0", "--seed " + std::to_string(seed));
    EXPECT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    std::vector<int> drawn;
    for (const auto& turn : j["turns"]) drawn.push_back(turn["color"]);
    return drawn;
  };
  std::vector<int> first = colours(1);
  EXPECT_EQ(colours(1), first);
  EXPECT_NE(colours(2), first);
  std::set<int> seen(first.begin(), first.end());
  EXPECT_GE(seen.size(), 2u);
  for (int c : seen) EXPECT_TRUE(c == 0 || c == 1 || c == 4) << c;
}

// Rows 0 to 2 full (yellow, blue, green), row 3 sky with a gap at columns 4 and 5 where a shot
// straight up lands; every item usable.
TEST_F(SimTest, ItemEntriesReadyAndCancelItemsAndTurnsReportTheItemAndTheGauges) {
  SimResult r = Sim(kLevels + "/Items.csv", "item:0;item:2;0;item:3;0;cancel", "--items 0,0,1,1");
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json turns = nlohmann::json::parse(r.out)["turns"];
  ASSERT_EQ(turns.size(), 6u);
  EXPECT_EQ(turns[0]["item"], -1) << "no bomb in stock, an empty gauge: nothing readied";
  EXPECT_EQ(turns[1]["aim"], "item:2");
  EXPECT_EQ(turns[1]["item"], 2);
  EXPECT_EQ(turns[1]["shotsLeft"], 10) << "readying uses no shot";
  EXPECT_EQ(turns[2]["item"], 2);
  EXPECT_EQ(turns[2]["popped"], 9) << "the lightning clears the landing row";
  EXPECT_EQ(turns[2]["gauges"], nlohmann::json::parse("[0.0, 0.15]")) << "a combo turn";
  EXPECT_EQ(turns[4]["item"], 3);
  EXPECT_TRUE(turns[4]["landed"].is_null()) << "the laser launches nothing";
  EXPECT_GT(turns[4]["popped"], 0);
  EXPECT_EQ(turns[4]["combo"], 0);
  EXPECT_EQ(turns[5]["aim"], "cancel");
  EXPECT_EQ(turns[5]["item"], -1);
}

TEST_F(SimTest, ABadItemEntryOrStockListExitsTwoNamingIt) {
  struct Case {
    const char* shots;
    const char* extra;
    const char* named;
  };
  for (const Case& c : {Case{"item:4", "", "item:4"}, Case{"0", "--items 1,2,3", "--items"},
                        Case{"0", "--items 1,-1,0,0", "--items"}}) {
    SimResult r = Sim(kLevels + "/Items.csv", c.shots, c.extra);
    EXPECT_EQ(r.status, 2) << c.shots << " " << c.extra;
    EXPECT_NE(LastLine(r.err).find(c.named), std::string::npos) << r.err;
  }
}

// The level set: count, summary, clear-reward levels, where files are looked up, and the
// levels the game ships with.

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "data/LevelCatalog.h"
#include "engine/Scratch.h"
#include "support/CaseNames.h"

using engine::log::Level;
using game::CSVReader;
using game::LevelCatalog;
using game::LevelSummary;

namespace {

// The path comes from the build as a macro, so the tests do not depend on the working directory.
const std::filesystem::path kFixtures = std::filesystem::path(PLINKWHIRL_TEST_FIXTURES) / "data";

// Makes the folders first, since opening a stream does not. Binary mode keeps line ends such as CR
// LF exactly as given.
void Write(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// The levels are 4, 10 and then multiples of 20, as far as the count reaches: 79 stops at 60, 39
// at 20, and 3 gives none.
TEST(LevelCatalog, ClearRewardLevels) {
  struct Case {
    int count;
    std::vector<int> levels;
  } cases[] = {
      {100, {4, 10, 20, 40, 60, 80, 100}}, {0, {}}, {3, {}}, {39, {4, 10, 20}},
      {79, {4, 10, 20, 40, 60}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelCatalog::ClearRewardLevels(c.count), c.levels) << c.count;
}

// Names of level data and summaries resolve into the level folder, other names into the data root.
// The test changes one reader step by step, so each block also holds the settings made above it.
TEST(LevelCatalog, WhereFilesAreLookedUp) {
  CSVReader reader("/game");
  reader.editorDataDir = "/editor";
  EXPECT_EQ(reader.PathOf("LevelData_7"), "/game/LevelData/LevelData_7.csv");
  EXPECT_EQ(reader.PathOf(LevelCatalog::SummaryName(reader, 300)),
            "/game/LevelData/LevelSummary_300.csv");
  EXPECT_EQ(reader.PathOf("StringData"), "/game/StringData.csv");
  EXPECT_EQ(reader.Shown(reader.PathOf("LevelData_125")), "LevelData/LevelData_125.csv");

  reader.levelFolder = "LevelData/B";  // an A/B test group reads its own level set
  EXPECT_EQ(reader.PathOf("LevelData_7"), "/game/LevelData/B/LevelData_7.csv");

  // Editor mode wins over the test group: levelFolder is still LevelData/B, yet level files now
  // come from the editor's plain LevelData folder. Tables such as StringData stay with the game
  // data.
  reader.isLevelEditor = true;
  EXPECT_EQ(reader.PathOf("LevelData_7"), "/editor/LevelData/LevelData_7.csv");
  EXPECT_EQ(reader.PathOf(LevelCatalog::SummaryName(reader, 300)),
            "/editor/LevelData/LevelSummary_Editor.csv");
  EXPECT_EQ(reader.PathOf("StringData"), "/game/StringData.csv");
  // The shown form is relative to whichever root the path lies under, so messages read the same in
  // both modes.
  EXPECT_EQ(reader.Shown(reader.PathOf("LevelData_7")), "LevelData/LevelData_7.csv");
  EXPECT_EQ(reader.Shown(reader.PathOf("StringData")), "StringData.csv");

  // Daily missions are one set for every test group.
  int type = 3;
  // The type is asked for on each lookup, so changing the captured variable is enough to change
  // the path. Neither the editor mode nor the group folder, both still set here, affects a daily
  // mission path.
  reader.dailyMissionType = [&type] { return type; };
  EXPECT_EQ(reader.DailyMissionPathOf("LevelData_7"), "/game/LevelData/VeryHard/LevelData_7.csv");
  type = 0;
  EXPECT_EQ(reader.DailyMissionPathOf("LevelData_7"), "/game/LevelData/LevelData_7.csv");
}

// The second argument of Read silences the log. isFinished and fullPath are set on failure as
// well, so isFinished says that reading ended, not that it worked; success shows in the returned
// value and its error.
TEST(LevelCatalog, ReadLogsTheFileAndKeepsItsState) {
  CSVReader reader(kFixtures);
  LogLines log;
  EXPECT_EQ(reader.Read("LevelData_1")->size(), 1u);
  EXPECT_TRUE(reader.isFinished);
  EXPECT_EQ(reader.fullPath, (kFixtures / "LevelData/LevelData_1.csv").string());
  EXPECT_TRUE(log.Contains(Level::Info, "LevelData/LevelData_1.csv"));
  log.Clear();
  EXPECT_EQ(reader.Read("LevelData_1", true)->size(), 1u);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(reader.Read("LevelData_99", true).error, "LevelData/LevelData_99.csv: file is missing");
  EXPECT_TRUE(reader.isFinished);
  EXPECT_EQ(reader.fullPath, (kFixtures / "LevelData/LevelData_99.csv").string());
}

// Each way a level file can stand on disk, as the reader and the level loader tell it.
struct FileCase {
  const char* name;
  std::optional<std::string> content;  // none: no file; "/": a folder in its place
  std::string readError;               // empty: the reader gives a table
  // Also the size expected of the table that LoadLevel hands out.
  size_t records;
  std::string levelError;  // empty: the level loads
};
using test_support::PrintTo;

class LevelFileOnDisk : public ::testing::TestWithParam<FileCase> {};

// Puts one file state on disk, then asks the reader and the level loader about it in turn. The two
// can differ: an empty file is a valid table of no records to the reader but an error to the
// loader.
TEST_P(LevelFileOnDisk, TheReaderAndTheLoaderSayWhatIsWrong) {
  const FileCase& c = GetParam();
  enginetest::ScratchDir dir;
  const std::filesystem::path path = dir / "LevelData/LevelData_1.csv";
  std::filesystem::create_directories(path.parent_path());
  // An empty optional never equals a string, so the absent case passes both branches and leaves
  // only the parent folder.
  if (c.content == "/") {
    std::filesystem::create_directory(path);
  } else if (c.content) {
    Write(path, *c.content);
  }
  CSVReader reader(dir.Path());
  LogLines log;
  const game::TableLoad table = reader.Read("LevelData_1", true);
  EXPECT_EQ(table.error, c.readError);
  EXPECT_EQ(table ? table->size() : 0, c.records);
  // Starts with one blank record, so the size check below shows that a failed load empties the
  // caller's table instead of leaving old content in it.
  game::Table levelData{{}};
  log.Clear();
  const game::LevelLoad level = LevelCatalog::LoadLevel(reader, 1, false, &levelData);
  EXPECT_EQ(level.error, c.levelError);
  EXPECT_EQ(levelData.size(), c.records);
  // An error is logged exactly when the loader reports one.
  EXPECT_EQ(log.Count(Level::Error) > 0, !c.levelError.empty());
  EXPECT_TRUE(c.levelError.empty() || log.Contains(Level::Error, c.levelError));
}

// Read while the program's globals are being set up. It uses kFixtures, so it must stay below it
// in this file, where globals are built from top to bottom.
const std::string kShippedLevel = [] {
  return *CSVReader::ReadText(kFixtures / "LevelData/LevelData_1.csv");
}();

INSTANTIATE_TEST_SUITE_P(
    LevelCatalog, LevelFileOnDisk,
    ::testing::Values(FileCase{"Present", kShippedLevel, "", 1, ""},
                      FileCase{"Absent", std::nullopt, "LevelData/LevelData_1.csv: file is missing",
                               0, "LevelData/LevelData_1.csv: file is missing"},
                      FileCase{"AFolderInItsPlace", "/", "LevelData/LevelData_1.csv: is not a file",
                               0, "LevelData/LevelData_1.csv: is not a file"},
                      FileCase{"Empty", "", "", 0, "LevelData/LevelData_1.csv: no data line"},
                      FileCase{"HeaderOnly", "LEVEL,CELL\n", "", 0,
                               "LevelData/LevelData_1.csv: no data line"}),
    test_support::CaseName<FileCase>);

// In play mode the count is read from LevelCount.txt, in editor mode it is the number of files
// named like LevelData_1.csv. Of the six files written here, 1, 2 and 10 qualify, so the result is
// 3 and not the highest number, 10.
TEST(LevelCatalog, LevelCountInPlayAndEditorMode) {
  CSVReader reader(kFixtures);
  EXPECT_EQ(LevelCatalog::ReadLevelCount(reader).value, 3);

  enginetest::ScratchDir dir;
  reader.isLevelEditor = true;
  reader.editorDataDir = dir.Path();
  for (const char* name : {"LevelData_1.csv", "LevelData_2.csv", "LevelData_10.csv",
                           "LevelSummary_Editor.csv", "LevelData_3.txt", "notes.csv"})
    Write(dir / "LevelData" / name, "");
  EXPECT_EQ(LevelCatalog::ReadLevelCount(reader).value, 3);

  reader.isLevelEditor = false;
  reader.dataDir = dir.Path();
  struct Case {
    std::optional<std::string> text;  // none: no file
    int count;
    std::string error;
  } cases[] = {
      {" 12\r\n", 12, ""},
      {"twelve", 0, "LevelCount.txt: 'twelve' is not a level count"},
      {"-4", 0, "LevelCount.txt: '-4' is not a level count"},
      {std::nullopt, 0, "LevelCount.txt: file is missing"},
  };
  for (const Case& c : cases) {
    // Clears what the case before wrote, which the case without a file relies on; removing a file
    // that is not there is no error.
    std::filesystem::remove(dir / "LevelCount.txt");
    if (c.text) Write(dir / "LevelCount.txt", *c.text);
    LogLines log;
    const game::Loaded<int> count = LevelCatalog::ReadLevelCount(reader);
    // A failed read has no value and shows as 0 here, so the error text is what tells a failure
    // from a count.
    EXPECT_EQ(count.value.value_or(0), c.count);
    EXPECT_EQ(count.error, c.error);
    EXPECT_EQ(log.Count(Level::Error), c.error.empty() ? 0 : 1);
    if (!c.error.empty()) {
      EXPECT_TRUE(log.Contains(Level::Error, c.error)) << c.error;
    }
  }
}

// Follows the summary from file to lookup, first with the fixtures and then in editor mode. A
// missing summary yields no value in both modes, but is logged as an error in play and only as a
// warning in the editor.
TEST(LevelCatalog, SummaryRowsAndTheirDefaults) {
  CSVReader reader(kFixtures);
  // The count picks the file: 3 leads to LevelSummary_3.csv, which is why asking for 4 below
  // fails.
  const auto summaries = LevelCatalog::ReadLevelSummaries(reader, 3);
  ASSERT_TRUE(summaries);
  EXPECT_EQ(*summaries,
            (std::vector<LevelSummary>{{2, 1, 30, "x0000", false}, {3, 0, 0, "x0100", true}}));
  EXPECT_EQ(LevelCatalog::SummaryOf(*summaries, 3), (LevelSummary{3, 0, 0, "x0100", true}));
  // Level 1 has no row, so the lookup makes up an entry with that number and default values.
  EXPECT_EQ(LevelCatalog::SummaryOf(*summaries, 1), (LevelSummary{1, 0, 0, "x0000", false}));

  LogLines log;
  EXPECT_EQ(LevelCatalog::ReadLevelSummaries(reader, 4).error,
            "LevelData/LevelSummary_4.csv: file is missing");
  EXPECT_TRUE(log.Contains(Level::Error, "LevelData/LevelSummary_4.csv: file is missing"));

  enginetest::ScratchDir dir;
  reader.isLevelEditor = true;
  reader.editorDataDir = dir.Path();
  log.Clear();
  EXPECT_EQ(LevelCatalog::ReadLevelSummaries(reader, 3).value, std::nullopt);
  EXPECT_TRUE(log.Contains(Level::Warning, "LevelData/LevelSummary_Editor.csv: file is missing"));

  // One bad field drops its whole row but not the table: levels 6 and 7 go, each with an error
  // naming the column and text, while 5 and 8 stay. TRUE is accepted like True.
  Write(dir / "LevelData/LevelSummary_Editor.csv",
        "LEVEL,LEVEL_DIFFICULTY,REWARD_COIN,REWARD_ITEM,IS_LARGE_LEVEL\n"
        "5,1,0,x0000,False\n"
        "6,0,ten,x0000,False\n"
        "7,0,0,x1000,maybe\n"
        "8,0,0,x0000,TRUE\n");
  log.Clear();
  EXPECT_EQ(LevelCatalog::ReadLevelSummaries(reader, 3).value,
            (std::vector<LevelSummary>{{5, 1, 0, "x0000", false}, {8, 0, 0, "x0000", true}}));
  EXPECT_TRUE(log.Contains(
      Level::Error,
      "LevelData/LevelSummary_Editor.csv: column REWARD_COIN: 'ten' is not a whole number"));
  EXPECT_TRUE(log.Contains(Level::Error,
                           "LevelData/LevelSummary_Editor.csv: column IS_LARGE_LEVEL: 'maybe' is "
                           "not True or False"));
}

// Fixture levels 1 to 3 allow every item, the bomb and rainbow only, and none; level 4 has no
// file and is passed over without a word.
TEST(LevelCatalog, TheNextLevelThatAllowsAnItem) {
  CSVReader reader(kFixtures);
  LogLines log;
  // The search starts after the given level, ends at level 4 and gives 0 when nothing fits. Item 2
  // after level 1 finds nothing in 2 or 3, hence 0; a start of -3 still begins at level 1. Items
  // -1 and 5 are outside the known ones and also give 0.
  const struct {
    int item, after, expected;
  } cases[] = {{0, 0, 1}, {0, 1, 2}, {2, 1, 0}, {0, 2, 0}, {4, -3, 1}, {5, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(LevelCatalog::NextLevelWithItem(reader, c.item, c.after, 4), c.expected)
        << "item " << c.item << " after " << c.after;
  EXPECT_EQ(log.Count(Level::Error), 0);
}

// The shipped levels load, keep the editor's rules and agree with their summary.
TEST(ShippedLevels, EveryLevelLoadsAndAgreesWithTheSummary) {
  CSVReader reader(PLINKWHIRL_SOURCE_DATA_DIR);
  // Opened before the first read, so the counts at the end cover the whole run.
  LogLines log;
  const int count = LevelCatalog::ReadLevelCount(reader).value.value_or(0);
  ASSERT_GE(count, 12);
  const auto summaries = LevelCatalog::ReadLevelSummaries(reader, count);
  ASSERT_TRUE(summaries);
  for (int n = 1; n <= count; ++n) {
    const game::LevelLoad load = LevelCatalog::LoadLevel(reader, n);
    // Stops the test here, because the next line dereferences the result.
    ASSERT_TRUE(load) << load.error;
    const game::LevelFile& level = *load;
    EXPECT_EQ(level.level, n);
    // The three star scores must rise strictly and stay below maxScore; equal neighbours fail.
    EXPECT_LT(level.starScore[0], level.starScore[1]) << n;
    EXPECT_LT(level.starScore[1], level.starScore[2]) << n;
    EXPECT_LT(level.starScore[2], level.maxScore) << n;
    // A level may give coins or items, but not both.
    EXPECT_FALSE(level.rewardCoin != 0 && level.rewardItem != (std::array{0, 0, 0, 0})) << n;
    EXPECT_GT(level.bubbleCount, 0) << n;

    // Gathers the distinct colours of the level's coloured bubbles for the two checks after the
    // loop.
    std::set<int> colours;
    for (const game::CellCode& cell : level.cells) {
      if (!cell.bubbleOn) continue;
      // The two layers of one bubble, where -1 means that the layer is empty.
      const auto [bottom, top] = cell.specialBubbleNumber;
      EXPECT_TRUE(bottom >= -1 && bottom <= 4) << n;
      EXPECT_TRUE(top >= -1 && top <= 29) << n;
      // Other bottom kinds have no colour to count, so the cell ends here once its top is checked.
      // Only plain bubbles (-1) and kind 2 go on.
      if (bottom != -1 && bottom != 2) {
        // Only stone and iron carry something, and only web or ice.
        EXPECT_TRUE(top == -1 || ((bottom == 0 || bottom == 1) && (top == 3 || top == 4))) << n;
        continue;
      }
      colours.insert(cell.colorNumber[0]);
      // Kind 2 has two colours, and both count towards the level's set.
      if (cell.specialBubbleNumber[0] == 2) colours.insert(cell.colorNumber[1]);
    }
    EXPECT_GE(colours.size(), 3u) << n;
    // The set is sorted, so its last element is the highest colour number.
    EXPECT_LE(*colours.rbegin(), 5) << n;

    // A level without a row gets the defaults, so it agrees only if its own difficulty and coin
    // reward are 0 and it is no pixel level.
    const LevelSummary summary = LevelCatalog::SummaryOf(*summaries, n);
    EXPECT_EQ(summary.difficulty, level.levelDifficulty) << n;
    EXPECT_EQ(summary.rewardCoin, level.rewardCoin) << n;
    EXPECT_EQ(summary.isPixelLevel, level.isPixelLevel) << n;
  }
  EXPECT_EQ(log.Count(Level::Error), 0);
  EXPECT_EQ(log.Count(Level::Warning), 0);
}

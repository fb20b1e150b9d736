// Level files: cell codes, board sizes, and every way a file is refused.

#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "data/CSVReader.h"
#include "data/LevelCatalog.h"
#include "data/LevelFile.h"

using game::CellCode;
using game::CSVReader;
using game::LevelCatalog;
using game::LevelLoad;

namespace {

// Root of the level files that the tests read from disk. The reader gets it as its base folder, so
// the paths it reports are relative to it, such as LevelData/LevelData_9.csv.
const std::filesystem::path kFixtures = std::filesystem::path(PLINKWHIRL_TEST_FIXTURES) / "data";
// Only a label for parses made from text in memory: nothing is opened under this name, but each
// expected error starts with it.
constexpr const char* kFile = "LevelData/LevelData_7.csv";

using Columns = std::vector<std::pair<std::string, std::string>>;

// A good level in the editor's column order; tests change or drop one column.
Columns GoodLevel() {
  // Four cells fit easily in the first row of an 11 x 64 board, so changing one other column does
  // not upset the cell count unless a test shrinks the board. The digit and letter columns read
  // differently backwards, which makes a reversed read show.
  return {{"LEVEL", "7"},
          {"CELL", "O-1-10x;O02-123;X-1-10x;O-1054x"},
          {"BUBBLE_COUNT", "25"},
          {"BUBBLE_COLOR", "x3141"},
          {"LEVEL_DIFFICULTY", "1"},
          {"STAR_SCORE_0", "100"},
          {"STAR_SCORE_1", "300"},
          {"STAR_SCORE_2", "600"},
          {"STAR_MAX", "800"},
          {"REWARD_COIN", "0"},
          {"REWARD_ITEM", "x0010"},
          {"ITEM", "OOXOX"},
          {"GROUP_COLOR", "250"},
          {"MATCH_RATE", "0.75"},
          {"GRID_X", "11"},
          {"GRID_Y", "64"}};
}

// The good level with columns changed (a value) or dropped (no value).
Columns With(std::initializer_list<std::pair<std::string, std::optional<std::string>>> changes) {
  // Works on a fresh copy, so one case cannot leak into the next. A column name that the good
  // level lacks changes nothing and raises no error, so a misspelt name would test the unchanged
  // level.
  Columns columns = GoodLevel();
  for (const auto& [column, value] : changes) {
    // The predicate does two jobs. With a value it overwrites the text in place and returns false,
    // so the column keeps its position; without one it returns true and the column is erased. An
    // empty string is therefore a change, not a removal.
    std::erase_if(columns, [&](auto& c) {
      if (c.first == column && value) c.second = *value;
      return c.first == column && !value;
    });
  }
  return columns;
}

// Builds a two-line table, names above values, and sends it through the real CSV reader. Nothing
// is quoted, so a value must not contain a comma. The separator depends on the text gathered so
// far, so the first column needs a non-empty value to keep names and values aligned.
LevelLoad Parse(const Columns& columns) {
  std::string header, values;
  for (const auto& [name, value] : columns) {
    header += (header.empty() ? "" : ",") + name;
    values += (values.empty() ? "" : ",") + value;
  }
  return game::ParseLevel(CSVReader::Parse(header + "\n" + values + "\n"), kFile);
}

}  // namespace

// Seven characters are read as O or X, two for layer 0, two for layer 1, a colour and a second
// colour. In O02-123 that is O, 02, -1, 2, 3, giving {true, {2, -1}, {2, 3}}; an x in the last
// place becomes -1.
TEST(CellCode, DecodesTheCodesOfTheBoard) {
  struct Case {
    const char* code;
    CellCode cell;
  } cases[] = {
      {"O-1-13x", {true, {-1, -1}, {3, -1}}},   // a sky bubble
      {"O02-123", {true, {2, -1}, {2, 3}}},     // a green and sky duet
      {"O00-10x", {true, {0, -1}, {0, -1}}},    // a stone
      {"O-1054x", {true, {-1, 5}, {4, -1}}},    // a blue bubble under a counter showing 1
      {"X-1-10x", {false, {-1, -1}, {0, -1}}},  // empty
      {"O-1999x", {true, {-1, 99}, {9, -1}}},
  };
  // Both directions are checked from the same row, so the coding must be lossless: an empty cell
  // keeps its layers and colour, and one-digit kinds regain their leading zero.
  for (const Case& c : cases) {
    EXPECT_EQ(CellCode::Decode(c.code), c.cell) << c.code;
    EXPECT_EQ(c.cell.Encode(), c.code);
  }
}

// Each code has a single fault, so the expected reason does not depend on the order of the checks.
// A kind must be numeric in full: 7a is not cut to 7, and the space in ' 4' is not skipped. An x
// is accepted for the second colour but not for the first.
TEST(CellCode, BadCodesSayWhatIsWrong) {
  struct Case {
    const char* code;
    const char* why;
  } cases[] = {
      {"", "0 characters, not 7"},
      {"O-1-13", "6 characters, not 7"},
      {"O-1-13xx", "8 characters, not 7"},
      {"o-1-13x", "'o' is not 'O' or 'X'"},
      {"O7a-13x", "layer-0 kind '7a' is not -1..99"},
      {"O-1-23x", "layer-1 kind '-2' is not -1..99"},
      {"O-1 43x", "layer-1 kind ' 4' is not -1..99"},
      {"O-1-1x3", "colour 'x' is not a digit"},
      {"O02-12y", "second colour 'y' is not a digit or 'x'"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(CellCode::Decode(c.code, &why), std::nullopt) << c.code;
    EXPECT_EQ(why, c.why) << c.code;
  }
}

TEST(LevelFile, EveryColumnIsRead) {
  // The load result converts to bool and dereferences to the level, so it has to be asserted
  // before the reference below is taken.
  const LevelLoad load = Parse(GoodLevel());
  ASSERT_TRUE(load) << load.error;
  const game::LevelFile& level = *load;
  EXPECT_EQ(level.level, 7);
  // The raw codes are kept beside the decoded cells in the same order, so cellData[1] and cells[1]
  // describe the same cell.
  EXPECT_EQ(level.cellData, (std::vector<std::string>{"O-1-10x", "O02-123", "X-1-10x", "O-1054x"}));
  ASSERT_EQ(level.cells.size(), 4u);
  EXPECT_EQ(level.cells[1], (CellCode{true, {2, -1}, {2, 3}}));
  EXPECT_EQ(level.bubbleCount, 25);
  // The leading x is dropped and each digit becomes its own number, so x3141 gives 3, 1, 4, 1 and
  // not 3141.
  EXPECT_EQ(level.levelBubbleColorNum, (std::vector{3, 1, 4, 1}));
  EXPECT_EQ(level.levelDifficulty, 1);
  EXPECT_EQ(level.starScore, (std::array{100, 300, 600}));
  EXPECT_EQ(level.maxScore, 800);
  EXPECT_EQ(level.rewardCoin, 0);
  EXPECT_EQ(level.rewardItem, (std::array{0, 0, 1, 0}));
  // O means true and X means false, position by position.
  EXPECT_EQ(level.itemUseAble, (std::array{true, true, false, true, false}));
  EXPECT_EQ(level.groupColor, 250);
  EXPECT_FLOAT_EQ(level.matchRate, 0.75f);
  EXPECT_EQ(level.gridSizeX, 11);
  EXPECT_EQ(level.gridSizeY, 64);
  EXPECT_FALSE(level.isPixelLevel);
  EXPECT_TRUE(load.error.empty());
}

TEST(LevelFile, BoardSizeAndOpeningColours) {
  // The same reader loads all three levels in turn, so nothing may carry over: the second level
  // must end with no colours although the first had three.
  CSVReader reader(kFixtures);
  struct Case {
    int level;
    int x, y;
    bool large;
    std::vector<int> colours;
  } cases[] = {
      {1, 11, 64, false, {0, 0, 7}},  // no GRID_X; x007 keeps its zeros
      {2, 9, 40, false, {}},          // "x" alone: no fixed sequence
      {3, 15, 64, true, {1, 2}},
  };
  // The first level falls back to a width of 11 because its column is absent. The height has no
  // such fallback: a missing GRID_Y is refused in the bad-data test.
  for (const Case& c : cases) {
    const LevelLoad load = LevelCatalog::LoadLevel(reader, c.level);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load->gridSizeX, c.x) << c.level;
    EXPECT_EQ(load->gridSizeY, c.y) << c.level;
    EXPECT_EQ(load->isPixelLevel, c.large) << c.level;
    EXPECT_EQ(load->levelBubbleColorNum, c.colours) << c.level;
  }
}

// One column is spoilt at a time, and the whole message is compared, so its wording is part of
// what is fixed here. An empty value and a dropped column differ: the first reports '' as a bad
// number, the second reports the column as missing.
TEST(LevelFile, BadDataIsRefusedWithTheFileAndColumn) {
  struct Case {
    const char* column;
    std::optional<std::string> value;  // none: the column is dropped
    std::string error;
  } cases[] = {
      {"BUBBLE_COUNT", "abc", "column BUBBLE_COUNT: 'abc' is not a whole number"},
      {"BUBBLE_COUNT", std::nullopt, "column BUBBLE_COUNT: missing"},
      {"LEVEL", std::nullopt, "column LEVEL: missing"},
      {"CELL", std::nullopt, "column CELL: missing"},
      {"STAR_MAX", "1.5", "column STAR_MAX: '1.5' is not a whole number"},
      {"STAR_SCORE_1", "", "column STAR_SCORE_1: '' is not a whole number"},
      {"LEVEL_DIFFICULTY", "hard", "column LEVEL_DIFFICULTY: 'hard' is not a whole number"},
      {"REWARD_COIN", std::nullopt, "column REWARD_COIN: missing"},
      {"GROUP_COLOR", "many", "column GROUP_COLOR: 'many' is not a whole number"},
      {"MATCH_RATE", "high", "column MATCH_RATE: 'high' is not a number"},
      {"BUBBLE_COLOR", "3141", "column BUBBLE_COLOR: '3141' is not 'x' followed by digits"},
      {"BUBBLE_COLOR", "x31a", "column BUBBLE_COLOR: 'x31a' is not 'x' followed by digits"},
      {"REWARD_ITEM", "x01", "column REWARD_ITEM: 'x01' is not 'x' followed by 4 digits"},
      {"REWARD_ITEM", std::nullopt, "column REWARD_ITEM: missing"},
      {"ITEM", "OOOO", "column ITEM: 'OOOO' is not 5 characters of 'O' or 'X'"},
      {"ITEM", "OOXOY", "column ITEM: 'OOXOY' is not 5 characters of 'O' or 'X'"},
      {"GRID_X", "wide", "column GRID_X: 'wide' is not a whole number"},
      {"GRID_X", "0", "column GRID_X: '0' is not a board size"},
      {"GRID_Y", std::nullopt, "column GRID_Y: missing"},
      {"GRID_Y", "-3", "column GRID_Y: '-3' is not a board size"},
      {"CELL", "O-1-10x;O-1-1?x",
       "column CELL: code 1 (row 0, column 1) 'O-1-1?x': colour '?' is not a digit"},
      {"CELL", "", "column CELL: code 0 (row 0, column 0) '': 0 characters, not 7"},
  };
  for (const Case& c : cases) {
    const LevelLoad load = Parse(With({{c.column, c.value}}));
    EXPECT_FALSE(load) << c.column;
    EXPECT_EQ(load.error, std::string(kFile) + ": " + c.error);
  }

  // The cell count is checked against the board as well: 2 x 1 has two places, but the good level
  // brings four codes.
  EXPECT_EQ(Parse(With({{"GRID_X", "2"}, {"GRID_Y", "1"}})).error,
            std::string(kFile) + ": column CELL: 4 codes for a 2 x 1 board");
  // The position follows from the width: index 4 on a board 2 wide is row 4 / 2 = 2, column 4 % 2
  // = 0. With the usual 11 columns it would be row 0, column 4, so this case shows that GRID_X is
  // used.
  EXPECT_EQ(
      Parse(With({{"GRID_X", "2"}, {"CELL", "O-1-10x;O-1-10x;O-1-10x;O-1-10x;Q-1-10x"}})).error,
      std::string(kFile) +
          ": column CELL: code 4 (row 2, column 0) 'Q-1-10x': 'Q' is not 'O' or 'X'");
}

// A header alone, with or without its line end, counts as no data, and so does a line whose first
// field is empty, even though its CELL field holds a good code.
TEST(LevelFile, ATableWithoutItsDataLineIsRefused) {
  for (const char* text : {"LEVEL,CELL\n", "LEVEL,CELL\n,O-1-10x\n", "LEVEL,CELL"}) {
    LogLines log;
    EXPECT_EQ(game::ParseLevel(CSVReader::Parse(text), kFile).error,
              std::string(kFile) + ": no data line")
        << text;
  }
}

TEST(LevelFile, LoadLevelReportsOnceAndNeverHalfALevel) {
  CSVReader reader(kFixtures);
  LogLines log;
  // Starts with a blank row, so the empty check after the failed load shows that the table was
  // cleared and not merely left alone.
  game::Table levelData{{}};
  const LevelLoad missing = LevelCatalog::LoadLevel(reader, 9, false, &levelData);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error, "LevelData/LevelData_9.csv: file is missing");
  // The failure reaches the log exactly once, with the same text that the caller receives.
  EXPECT_EQ(log.Count(engine::log::Level::Error), 1);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, missing.error));
  EXPECT_TRUE(levelData.empty());

  // A file given by path is checked alike and keeps the table it read.
  const LevelLoad byPath =
      LevelCatalog::LoadLevelFile(kFixtures / "LevelData/LevelData_2.csv", &levelData);
  ASSERT_TRUE(byPath) << byPath.error;
  ASSERT_EQ(levelData.size(), 1u);
  // The table holds the raw text, so the width is "9" here where the parsed level has the number
  // 9.
  EXPECT_EQ(game::FieldText(levelData[0], "GRID_X"), "9");
  // Without this the error from the first failed load would still be counted, and the total below
  // would be 2.
  log.Clear();
  const std::filesystem::path nowhere = kFixtures / "nowhere.csv";
  EXPECT_EQ(LevelCatalog::LoadLevelFile(nowhere).error,
            nowhere.generic_string() + ": file is missing");
  EXPECT_EQ(log.Count(engine::log::Level::Error), 1);
}

TEST(LevelFile, DailyMissionLevelsComeFromTheFolderOfTheMissionType) {
  CSVReader reader(kFixtures);
  int type = 2;
  // The lambda holds a reference, so changing the variable later switches the folder without
  // installing a new callback. It must outlive every load made through this reader.
  reader.dailyMissionType = [&type] { return type; };
  const LevelLoad hard = LevelCatalog::LoadLevel(reader, 1, true);
  ASSERT_TRUE(hard) << hard.error;
  // The count tells the files apart: level 1 in the Hard folder has 7 bubbles, while the ordinary
  // level 1 has 20.
  EXPECT_EQ(hard->bubbleCount, 7);
  EXPECT_EQ(reader.fullPath, (kFixtures / "LevelData/Hard/LevelData_1.csv").string());

  type = 1;
  LogLines log;
  // There is no fallback to the ordinary level 1, which exists; a missing mission file is an
  // error.
  EXPECT_EQ(LevelCatalog::LoadLevel(reader, 1, true).error,
            "LevelData/Normal/LevelData_1.csv: file is missing");
  EXPECT_EQ(LevelCatalog::LoadLevel(reader, 1)->bubbleCount, 20);  // not a daily mission
}

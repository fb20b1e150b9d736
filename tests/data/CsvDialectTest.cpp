// The CSV dialect as the reader and the list functions see it.

#include <gtest/gtest.h>

#include "common/GlobalDefine.h"
#include "common/LogLines.h"
#include "data/CSVReader.h"

using game::CSVReader;
using game::GlobalDefine;
using game::Table;
using game::csv::Value;

namespace {

// The one field of column "F" read from a two-line text.
Value FieldOf(const std::string& field) {
  // The fallback is an ordinary text value, so a missing record fails the comparison with a
  // readable message instead of throwing from at().
  const Table table = CSVReader::Parse("F\n" + field);
  return table.size() == 1 && table[0].contains("F") ? table[0].at("F") : Value("<no record>");
}

}  // namespace

// A field becomes a whole number if it can, else a float, else it stays text. So 007 loses its
// zeros and becomes 7, while x007 keeps them, and 1e3 is the float 1000. Outer blanks go before
// the number is read, as " -12 " shows.
TEST(CsvDialect, FieldsAreCleanedAndKeptInTheirForm) {
  struct Case {
    const char* field;
    Value value;
  } cases[] = {
      {"007", 7},
      {"x007", std::string("x007")},
      {"1.5", 1.5f},
      {"True", std::string("True")},
      {" -12 ", -12},
      {"+4", 4},
      {"1e3", 1000.0f},
      {"2147483648", 2147483648.0f},  // past 32 bits: a float
      {"inf", std::string("inf")},
      {"-.5", -0.5f},
      {"1e", std::string("1e")},
      {"+-1", std::string("+-1")},
      {"\"a,b\"", std::string("a,b")},
      {"\"\"quoted\"\"", std::string("quoted")},
      {"say \"\"hi\"\"", std::string("say \"\"hi")},  // inner doubled quotes stay, end ones go
      {"a\\nb", std::string("a\nb")},
      {"a\\b", std::string("ab")},
      {"\"\\\"7\"", std::string("\"7")},  // a quote behind a backslash outlives both strips
  };
  for (const Case& c : cases) EXPECT_EQ(FieldOf(c.field), c.value) << c.field;
}

// Besides the header, the text holds a full line, an empty line, a line with an empty first field,
// a short line and the empty rest after the last break. Only the full and the short line become
// records.
TEST(CsvDialect, LinesAndRecords) {
  const Table table = CSVReader::Parse(
      "A,B,A\r\n"
      "1,\"x,y\",3,extra\n\r"
      "\r"
      ",skipped,because first field is empty\r\n"
      "only\n");
  ASSERT_EQ(table.size(), 2u);
  // A repeated column keeps the later value; fields past the header are ignored.
  EXPECT_EQ(table[0], (game::Record{{"A", 3}, {"B", std::string("x,y")}}));
  // A short line lacks the later columns.
  EXPECT_EQ(table[1], (game::Record{{"A", std::string("only")}}));
  // CR LF and LF CR each count as one break, and a lone CR is a break too. After c the two CRs
  // therefore leave an empty line between c and d.
  EXPECT_EQ(game::csv::SplitLines("a\r\n\r\nb\n\rc\r\rd"),
            (std::vector<std::string_view>{"a", "", "b", "c", "", "d"}));
}

TEST(CsvDialect, FewerThanTwoLinesGiveAnEmptyTable) {
  for (const char* text : {"", "LEVEL,CELL"}) {
    LogLines log;
    EXPECT_TRUE(CSVReader::Parse(text).empty()) << text;
    EXPECT_EQ(log.Count(engine::log::Level::Error), 1);
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "lines : Empty !!"));
    // Cleared so that the silent call is not blamed for the error of the one before it.
    log.Clear();
    EXPECT_TRUE(CSVReader::Parse(text, false).empty());
    EXPECT_TRUE(log.Lines().empty());
  }
  // A header with its line break is two lines: an empty table, no error.
  LogLines log;
  EXPECT_TRUE(CSVReader::Parse("LEVEL,CELL\n").empty());
  EXPECT_EQ(log.Count(engine::log::Level::Error), 0);
}

TEST(CsvLists, RoundTrips) {
  EXPECT_EQ(GlobalDefine::CSVToList<int>(GlobalDefine::ListToCSV(std::vector{3, -1, 0, 42})),
            (std::vector{3, -1, 0, 42}));
  // Each float is written in a short form that reads back to the same value, which lets the round
  // trip compare exactly, even for 1e-7 and 3.4e38.
  const std::vector<float> floats{1.5f, 0.1f, -2.0f, 1e-7f, 3.4e38f};
  EXPECT_EQ(GlobalDefine::ListToCSV(floats), "1.5,0.1,-2,1e-07,3.4e+38");
  EXPECT_EQ(GlobalDefine::CSVToList<float>(GlobalDefine::ListToCSV(floats)), floats);
  EXPECT_EQ(GlobalDefine::ListToCSV(std::vector{true, false}), "True,False");
  // Reading a bool ignores case, while writing gives True or False.
  EXPECT_EQ(GlobalDefine::CSVToList<bool>("True,false,TRUE"), (std::vector{true, false, true}));
  // Only texts with a delimiter or line break get quotes here. The empty text is written as
  // nothing between two commas and still comes back as an item.
  const std::vector<std::string> texts{"plain", "a,b", "two\nlines", "", "x007"};
  EXPECT_EQ(GlobalDefine::ListToCSV(texts), "plain,\"a,b\",\"two\nlines\",,x007");
  EXPECT_EQ(GlobalDefine::CSVToList<std::string>(GlobalDefine::ListToCSV(texts)), texts);
  EXPECT_TRUE(GlobalDefine::CSVToList<int>("").empty());
}

TEST(CsvLists, QuotesAreDoubledAndTheSpecialCharactersCanBeSet) {
  EXPECT_EQ(GlobalDefine::ListToCSV(std::vector<std::string>{"say \"hi\"", "cr\r"}),
            "\"say \"\"hi\"\"\",\"cr\r\"");
  // Both settings are static and shared by the list functions. With a semicolon as delimiter, a;b
  // needs quoting and c,d no longer does.
  GlobalDefine::Delimiter(';');
  GlobalDefine::Quote('\'');
  EXPECT_EQ(GlobalDefine::ListToCSV(std::vector<std::string>{"a;b", "it's", "c,d"}),
            "'a;b';'it''s';c,d");
  // Put back, or later tests in the same process would read and write with the changed characters.
  GlobalDefine::Delimiter(',');
  GlobalDefine::Quote('"');
  EXPECT_EQ(GlobalDefine::Delimiter(), ',');
  EXPECT_EQ(GlobalDefine::Quote(), '"');
}

TEST(CsvLists, ItemsThatDoNotConvertAreSkipped) {
  LogLines log;
  // A bad item is dropped with a warning and the rest is kept. The warning's index is the position
  // in the text: 2.5 is list[2], though only one item had been accepted before it.
  EXPECT_EQ(GlobalDefine::CSVToList<int>("1,x,2.5,3"), (std::vector{1, 3}));
  EXPECT_EQ(GlobalDefine::CSVToList<bool>("True,yes"), (std::vector{true}));
  // Keeps only the warnings, in the order written, so lines of other levels cannot shift the
  // indexes below.
  const std::vector<std::string> warnings = [&] {
    std::vector<std::string> texts;
    for (const LoggedLine& line : log.Lines())
      if (line.level == engine::log::Level::Warning) texts.push_back(line.text);
    return texts;
  }();
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_TRUE(warnings[0].ends_with("list[1] = x is Not Match Type : int")) << warnings[0];
  EXPECT_TRUE(warnings[1].ends_with("list[2] = 2.5 is Not Match Type : int")) << warnings[1];
  EXPECT_TRUE(warnings[2].ends_with("list[1] = yes is Not Match Type : bool")) << warnings[2];

  log.Clear();
  // Skips the same items as CSVToList<int> but writes nothing to the log.
  EXPECT_EQ(GlobalDefine::CSVToListInt("1,x,2.5,3"), (std::vector{1, 3}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CsvLists, ShowCSVLogTellsEachItemAndLine) {
  LogLines log;
  // A static switch, so it is turned off again below to keep other tests' logs quiet.
  GlobalDefine::showCSVLog = true;
  GlobalDefine::CSVToList<int>("4,5");
  GlobalDefine::ListToCSV(std::vector{6, 7});
  GlobalDefine::showCSVLog = false;
  EXPECT_TRUE(log.Contains("list[0] = 4"));
  EXPECT_TRUE(log.Contains("list[1] = 5"));
  EXPECT_TRUE(log.Contains("6,7"));
}

/*
 * Checks what the logger hands to a Capture and what it writes to a log file. A Capture collects
 * the lines logged while it lives, so each test makes one before the calls it wants to see. Init
 * changes where the process-wide log goes.
 */
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "Scratch.h"
#include "engine/Log.h"

namespace engine::log {
namespace {

TEST(Log, CaptureKeepsLevelsAndTextAsWritten) {
  Capture capture;
  // With nothing after it the text is not read as a format, so the braces come through. The next
  // call passes an argument, so its {} is filled in.
  Info("<color=yellow>Level UP!</color> {not a field}");
  Warning("[Singleton] An instance of {} is needed", "GameManager");
  Error(std::string_view("tab\there"));
  std::vector<Line> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, Level::Info);
  EXPECT_EQ(lines[0].text, "<color=yellow>Level UP!</color> {not a field}");
  EXPECT_EQ(lines[1].level, Level::Warning);
  EXPECT_EQ(lines[1].text, "[Singleton] An instance of GameManager is needed");
  EXPECT_EQ(lines[2].level, Level::Error);
  EXPECT_EQ(capture.Count(Level::Warning), 1);
  EXPECT_TRUE(capture.Contains(Level::Warning, "GameManager"));
  EXPECT_FALSE(capture.Contains(Level::Error, "GameManager"));
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(Log, NestedCapturesEachSeeTheirOwnLifeInAnyEndingOrder) {
  auto outer = std::make_unique<Capture>();
  Info("before inner");
  Capture inner;
  Info("both");
  EXPECT_EQ(outer->Lines().size(), 2u);
  outer.reset();  // the outer one ends first
  Info("inner only");
  // Three lines were logged, but inner began after the first, so it holds two.
  std::vector<Line> lines = inner.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "both");
  EXPECT_EQ(lines[1].text, "inner only");
}

TEST(Log, InitAddsTheProfileLogFileAndSurvivesABadFolder) {
  enginetest::ScratchDir dir;
  Init(dir.Path());
  Warning("<color=red>ice</color> spreads");
  // No closing Init comes before this read, so the line must already have reached the file.
  std::ifstream file(dir / "plinkwhirl.log");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("[warning] <color=red>ice</color> spreads\n"), std::string::npos)
      << text.str();

  std::ofstream(dir / "file") << "x";
  Capture capture;
  Init(dir / "file");
  EXPECT_TRUE(capture.Contains(
      Level::Error, "cannot open the log file " + (dir / "file" / "plinkwhirl.log").string()));
  Init();  // back to stderr alone before the folder goes
  Info("still logging");
  EXPECT_TRUE(capture.Contains(Level::Info, "still logging"));
}

}  // namespace
}  // namespace engine::log

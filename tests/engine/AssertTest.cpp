// The check macro: a failure reaches the installed handler with what failed and where; the
// test programs' handler throws; the default one logs and aborts.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Assert.h"

namespace {

TEST(Assert, AFailedCheckReachesTheInstalledHandlerWithWhatAndWhere) {
  std::vector<engine::AssertFailure> failures;
  // This handler returns instead of throwing, so execution continues past the failed check to the
  // second one. That one holds and adds nothing, which leaves one failure.
  engine::AssertHandler previous = engine::SetAssertHandler(
      [&failures](const engine::AssertFailure& failure) { failures.push_back(failure); });
  const int* none = nullptr;
  // The failing check must stay on the very next line, or the expected line number is wrong.
  const int line = __LINE__ + 1;
  PW_ASSERT(none != nullptr, "a value is given");
  PW_ASSERT(1 + 1 == 2, "sums hold");
  // Put back before any expectation runs, so later tests get the throwing handler even if this one
  // fails.
  engine::SetAssertHandler(std::move(previous));

  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].condition, "none != nullptr");
  EXPECT_EQ(failures[0].message, "a value is given");
  EXPECT_TRUE(failures[0].file.ends_with("AssertTest.cpp")) << failures[0].file;
  EXPECT_EQ(failures[0].line, line);
}

TEST(Assert, TheTestProgramsHandlerThrowsSoOnlyTheTestThatBrokeTheCheckFails) {
  try {
    PW_ASSERT(2 < 1, "order holds");
    FAIL() << "the check went on";
  } catch (const std::logic_error& e) {
    EXPECT_TRUE(std::string(e.what()).ends_with(": check failed: 2 < 1 (order holds)")) << e.what();
  }
}

// The death test runs its statement in a child process, so neither the emptied handler nor the
// abort affects the other tests.
TEST(AssertDeathTest, TheDefaultHandlerLogsWhatAndWhereAndAborts) {
  EXPECT_DEATH(
      {
        engine::SetAssertHandler({});
        PW_ASSERT(2 < 1, "order holds");
      },
      R"(AssertTest\.cpp:[0-9]+: check failed: 2 < 1 \(order holds\))");
}

}  // namespace

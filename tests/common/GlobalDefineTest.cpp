/*
 * Checks the date, clock, duration and score helpers of GlobalDefine against literal expected
 * values. Most tests run a table of cases through one helper and print the input on failure, so a
 * failing row can be found without a debugger. The dates use fixed inputs, and the one check that
 * depends on local time sets its own zone, so results do not depend on the machine's clock or
 * zone.
 */
#include "common/GlobalDefine.h"

#include <gtest/gtest.h>

#include "common/ScopedTimeZone.h"
#include "engine/Time.h"

using engine::DateTime;
using game::GlobalDefine;

TEST(GlobalDefine, StoredDateFormsRoundTrip) {
  const DateTime t(2024, 3, 16, 7, 5, 9);
  EXPECT_EQ(GlobalDefine::TimeToString(t, "yyyyMMdd"), "20240316");
  EXPECT_EQ(GlobalDefine::TimeToString(t, "yyyyMMdd-HH:mm:ss"), "20240316-07:05:09");
  // Going back needs the same format the text was written with; the date form alone yields
  // midnight, which is why the next check compares with t.Date().
  EXPECT_EQ(GlobalDefine::ToDateTime("20240316-07:05:09", "yyyyMMdd-HH:mm:ss"), t);
  EXPECT_EQ(GlobalDefine::ToDateTime("20240316", "yyyyMMdd"), t.Date());
  EXPECT_EQ(GlobalDefine::ToDateTime("20230101-00:00:00", "yyyyMMdd-HH:mm:ss"),
            DateTime(2023, 1, 1));
}

TEST(GlobalDefine, ToDateTimeNormalisesOtherFormsAndRejectsDamage) {
  struct Case {
    const char* text;
    const char* format;
    std::optional<DateTime> expect;
  } cases[] = {
      {"2024-03-16 07:05:09", "yyyyMMdd-HH:mm:ss", DateTime(2024, 3, 16, 7, 5, 9)},
      {"03/16/2024 07:05:09", "yyyyMMdd-HH:mm:ss", DateTime(2024, 3, 16, 7, 5, 9)},
      // The format decides what survives: a date form drops the time of day.
      {"2024-03-16T07:05:09", "yyyyMMdd", DateTime(2024, 3, 16)},
      {"2024/3/16", "yyyyMMdd-HH:mm:ss", DateTime(2024, 3, 16)},
      {"-1", "yyyyMMdd", std::nullopt},
      {"2024-13-01", "yyyyMMdd", std::nullopt},
      {"", "yyyyMMdd-HH:mm:ss", std::nullopt},
      {"20240316-07:05", "yyyyMMdd-HH:mm:ss", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobalDefine::ToDateTime(c.text, c.format), c.expect) << c.text;
}

// The part second is cut, never rounded: 23:59:58.999 leaves 1.001 s and gives 1, while
// 23:59:59.500 leaves half a second and gives 0. Midnight itself counts a full day, 86400.
TEST(GlobalDefine, SecondsUntilTomorrowTruncate) {
  struct Case {
    DateTime now;
    int seconds;
  } cases[] = {
      {DateTime(2024, 3, 15), 86400},
      {DateTime(2024, 3, 15, 12, 0), 43200},
      {DateTime(2024, 3, 15, 23, 59, 58, 999), 1},
      {DateTime(2024, 3, 15, 23, 59, 59, 500), 0},
      {DateTime(2024, 2, 29, 0, 0, 1), 86399},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobalDefine::GetSeconds_UntilTommorow(c.now), c.seconds)
        << c.now.ToString("yyyy-MM-dd HH:mm:ss.fff");

  // The clock form counts to local midnight: 20:00 UTC is 05:00 next day in Seoul.
  ScopedTimeZone zone(ScopedTimeZone::kSeoul);
  // Subtracting kUnixEpochTicks moves the count to the Unix epoch, and the division by ten turns
  // ticks into the unit WallClock takes.
  engine::WallClock clock((DateTime(2024, 3, 15, 20, 0).Ticks() - DateTime::kUnixEpochTicks) / 10);
  EXPECT_EQ(GlobalDefine::GetSeconds_UntilTommorow(clock), 19 * 3600);
}

// Hours take whatever is left and are padded to at least two digits: 90061 is 25 * 3600 + 60 + 1,
// so 25:01:01. For -61 the quotient and the remainder both carry the sign, giving -01:-01.
TEST(GlobalDefine, TimeStringDoesNotWrapHours) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},     {59, "00:00:59"},      {3599, "00:59:59"},
      {3600, "01:00:00"},  {86399, "23:59:59"},   {86400, "24:00:00"},
      {90061, "25:01:01"}, {360000, "100:00:00"}, {-61, "00:-01:-01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobalDefine::GetTimeString(c.seconds), c.text) << c.seconds;
}

// The rows fit a tenth more per combo step, cut to a whole number: a group of 5 scores 16 at combo
// 1, and 19.2 becomes 19 at combo 3.
TEST(GlobalDefineScore, PopPointsFollowGroupSizeAndCombo) {
  struct Case {
    int groupSize, combo, points;
  } cases[] = {{3, 1, 10}, {4, 1, 12}, {5, 1, 16}, {10, 1, 38}, {3, 2, 11}, {3, 3, 12}, {5, 3, 19}};
  for (const Case& c : cases)
    EXPECT_EQ(game::GlobalDefine::GetScore_Pop(99, c.groupSize, c.combo), c.points)
        << c.groupSize << " at combo " << c.combo;
  EXPECT_EQ(game::GlobalDefine::GetScore_Pop(0, 0, 1), 0);  // nothing popped, nothing scored
  EXPECT_EQ(game::GlobalDefine::GetScore_Drop(12), 100);
  EXPECT_EQ(game::GlobalDefine::GetScore_RemainMove(), 500);
}

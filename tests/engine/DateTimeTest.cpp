/*
 * Fixes the behaviour of a date value that counts ticks of 100 nanoseconds from the start of year
 * 1 and carries a kind: unspecified, UTC or local. The tests go from the calendar and its limits
 * through zone conversion and the 64-bit stored form to clock reading, formatting and parsing.
 * Most results are compared as text with seven decimals, so a single lost tick shows. Tests that
 * depend on the local zone set one for their own scope, since conversions read it from the
 * process.
 */
#include "engine/DateTime.h"

#include <gtest/gtest.h>

#include "common/ScopedTimeZone.h"
#include "engine/Time.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {

constexpr int64_t kStoredDefault = -8587216042098720441;

// Ten ticks make a microsecond, and the epoch is subtracted because the wall clock counts from
// 1970. The argument is taken as UTC whatever its kind says.
int64_t UtcMicros(DateTime utc) {
  return (utc.Ticks() - DateTime::kUnixEpochTicks) / 10;
}

std::string Text(DateTime t) {
  return t.ToString("yyyy-MM-dd HH:mm:ss.fffffff");
}

}  // namespace

TEST(DateTime, CalendarIsProlepticGregorian) {
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
  // A millisecond has 10,000 ticks, so 9,999 more after .999 reach the very last tick of year
  // 9999.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime().DayOfWeek(), 1);  // 0001-01-01 was a Monday
  EXPECT_EQ(DateTime(2024, 3, 15).DayOfWeek(), 5);
  // No Julian gap: the day after 4 October 1582 is the 5th.
  EXPECT_EQ(Text(DateTime(1582, 10, 4).AddDays(1)), "1582-10-05 00:00:00.0000000");
  // One hour from 23:00 lands on the leap day of 2024. The year 1900 has none, being divisible by
  // 100 but not by 400.
  EXPECT_EQ(Text(DateTime(2024, 2, 28, 23, 0).AddSeconds(3600)), "2024-02-29 00:00:00.0000000");
  EXPECT_EQ(Text(DateTime(1900, 2, 28).AddDays(1)), "1900-03-01 00:00:00.0000000");

  DateTime t(2024, 3, 15, 10, 20, 30, 456, DateTimeKind::Local);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 3);
  EXPECT_EQ(t.Day(), 15);
  EXPECT_EQ(t.Hour(), 10);
  EXPECT_EQ(t.Minute(), 20);
  EXPECT_EQ(t.Second(), 30);
  // Equality looks at the ticks and not at the kind: the left side is local, as the next line
  // shows, and the right side is unspecified.
  EXPECT_EQ(t.Date(), DateTime(2024, 3, 15));
  EXPECT_EQ(t.Date().Kind(), DateTimeKind::Local);
  // 10 x 3600 + 20 x 60 + 30.456 = 37,230.456 seconds since midnight; the sign turns round when
  // the two dates are swapped.
  EXPECT_DOUBLE_EQ(t.SecondsSince(t.Date()), 37230.456);
  EXPECT_DOUBLE_EQ(t.Date().SecondsSince(t), -37230.456);
}

TEST(DateTime, CreateRejectsImpossibleParts) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    bool ok;
  } cases[] = {
      {2024, 2, 29, 0, 0, 0, 0, true},    {2023, 2, 29, 0, 0, 0, 0, false},
      {1, 1, 1, 0, 0, 0, 0, true},        {0, 12, 31, 0, 0, 0, 0, false},
      {10000, 1, 1, 0, 0, 0, 0, false},   {2024, 13, 1, 0, 0, 0, 0, false},
      {2024, 4, 31, 0, 0, 0, 0, false},   {2024, 1, 1, 24, 0, 0, 0, false},
      {2024, 1, 1, 23, 60, 0, 0, false},  {2024, 1, 1, 0, 0, -1, 0, false},
      {2024, 1, 1, 0, 0, 0, 1000, false}, {9999, 12, 31, 23, 59, 59, 999, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateTime::Create(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value(), c.ok)
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
  // Create reports impossible parts by returning no value, but the constructor cannot, so it
  // yields the default date, tick 0.
  EXPECT_EQ(DateTime(2023, 2, 29), DateTime());
}

// Results outside the range stop at the nearest end instead of wrapping or failing. The huge
// number of seconds does not fit a 64-bit tick count, so it has to be limited before it is
// converted to an integer.
TEST(DateTime, ArithmeticClampsToTheRange) {
  EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 1).AddDays(-10).Ticks(), 0);
  EXPECT_EQ(DateTime(9999, 12, 31).AddDays(5).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(1e300).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime(-5).Ticks(), 0);
  EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).AddDays(1).Kind(),
            DateTimeKind::Utc);
  EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
}

TEST(DateTime, LocalConversionFollowsTheZoneRules) {
  ScopedTimeZone zone(ScopedTimeZone::kNewYork);
  struct Case {
    DateTime utc;
    const char* local;
  } cases[] = {
      {DateTime(2024, 7, 1, 12, 0), "2024-07-01 08:00:00.0000000"},  // daylight time
      {DateTime(2024, 1, 15, 12, 0), "2024-01-15 07:00:00.0000000"},
      {DateTime(1960, 1, 15, 3, 0), "1960-01-14 22:00:00.0000000"},  // before 1970
      {DateTime(1, 1, 2, 3, 0), "0001-01-01 22:00:00.0000000"},
  };
  // New York is 4 hours behind UTC in July and 5 in January, so noon becomes 08:00 or 07:00. The
  // 5-hour offset also holds for 1960 and year 1, and each local time must convert back to the
  // same instant.
  for (const Case& c : cases) {
    const DateTime utc = c.utc.WithKind(DateTimeKind::Utc);
    const DateTime local = utc.ToLocal();
    EXPECT_EQ(Text(local), c.local);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUtc(), utc) << c.local;
    EXPECT_EQ(local.ToUtc().Kind(), DateTimeKind::Utc);
  }
  // The repeated autumn hour reads as standard time; the skipped spring hour uses the offset
  // before the jump.
  EXPECT_EQ(Text(DateTime(2024, 11, 3, 1, 30, 0, 0, DateTimeKind::Local).ToUtc()),
            "2024-11-03 06:30:00.0000000");
  // On this day 02:30 does not exist. The offset before the jump is 5 hours, which gives 07:30;
  // the later 4-hour offset would give 06:30. In the autumn case above, 01:30 plus 5 hours is
  // 06:30.
  EXPECT_EQ(Text(DateTime(2024, 3, 10, 2, 30, 0, 0, DateTimeKind::Local).ToUtc()),
            "2024-03-10 07:30:00.0000000");
  // Unspecified counts as local for ToUtc and as UTC for ToLocal.
  EXPECT_EQ(DateTime(2024, 1, 15, 7, 0).ToUtc(), DateTime(2024, 1, 15, 12, 0));
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0).ToLocal(), DateTime(2024, 1, 15, 7, 0));
}

TEST(DateTime, StoredDefaultBinaryDecodes) {
  // The stored number of a local date stands for an instant, so it decodes to the same UTC text in
  // both zones and encodes back to the same number.
  for (const char* tz : {"UTC0", ScopedTimeZone::kSeoul}) {
    ScopedTimeZone zone(tz);
    const std::optional<DateTime> stored = DateTime::FromBinary(kStoredDefault);
    ASSERT_TRUE(stored) << tz;
    EXPECT_EQ(stored->Kind(), DateTimeKind::Local);
    EXPECT_EQ(Text(stored->ToUtc()), "2016-11-24 15:51:15.6055367") << tz;
    EXPECT_EQ(stored->ToBinary(), kStoredDefault) << tz;
  }
  ScopedTimeZone zone(ScopedTimeZone::kSeoul);
  // The local reading does depend on the zone: 15:51 UTC plus 9 hours is 00:51 on the next day.
  EXPECT_EQ(Text(*DateTime::FromBinary(kStoredDefault)), "2016-11-25 00:51:15.6055367");
}

TEST(DateTime, BinaryKeepsKindAndTicks) {
  ScopedTimeZone zone(ScopedTimeZone::kNewYork);
  for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
    // The values cover a daylight-time date, one near the start of the range and the last tick. As
    // a local time in New York that last tick lies beyond year 9999 in UTC, yet it must still come
    // back unchanged.
    for (DateTime t : {DateTime(2024, 7, 1, 8, 0, 0, 123), DateTime(1, 1, 1, 1, 0),
                       DateTime(DateTime::kMaxTicks)}) {
      const DateTime in = t.WithKind(kind);
      const std::optional<DateTime> out = DateTime::FromBinary(in.ToBinary());
      ASSERT_TRUE(out);
      EXPECT_EQ(out->Ticks(), in.Ticks()) << Text(in);
      EXPECT_EQ(out->Kind(), kind);
    }
  }
  // The kind sits above the ticks: UTC sets bit 62, and the tick count 5 stays in the low bits.
  EXPECT_EQ(static_cast<uint64_t>(DateTime(5, DateTimeKind::Utc).ToBinary()),
            (uint64_t{1} << 62) | 5);
  EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1));  // damaged: beyond year 9999
}

TEST(DateTime, NowComesFromTheWallClock) {
  ScopedTimeZone zone(ScopedTimeZone::kSeoul);
  // 20:20:30 UTC is 05:20:30 the next morning in Seoul, so a reading that skipped the 9-hour
  // offset would also have the wrong day.
  engine::WallClock clock(UtcMicros(DateTime(2024, 3, 15, 20, 20, 30)));
  EXPECT_EQ(Text(DateTime::UtcNow(clock)), "2024-03-15 20:20:30.0000000");
  EXPECT_EQ(DateTime::UtcNow(clock).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(Text(DateTime::Now(clock)), "2024-03-16 05:20:30.0000000");
  EXPECT_EQ(DateTime::Now(clock).Kind(), DateTimeKind::Local);
  clock.Advance(1.5);
  EXPECT_EQ(Text(DateTime::Now(clock)), "2024-03-16 05:20:31.5000000");
}

// Repeated letters set the width, and fractions are cut, not rounded: .045 gives 0 for f and 04
// for ff. F drops trailing zeros, and the point too when no digit is left, so ss.F gives 09. Hour
// 0 is 12 AM on the 12-hour clock. Quotes and a backslash make text literal, while a percent sign
// lets a single letter stand as a custom format.
TEST(DateTime, FormatsCustomLetters) {
  const DateTime t(2024, 3, 5, 15, 8, 9, 45);
  struct Case {
    DateTime time;
    const char* format;
    const char* text;
  } cases[] = {
      {t, "yyyyMMdd", "20240305"},
      {t, "yyyyMMdd-HH:mm:ss", "20240305-15:08:09"},
      {t, "y yy yyyyy M d H h m s", "24 24 02024 3 5 15 3 8 9"},
      {t, "<tt hh:mm:ss.fff> ", "<PM 03:08:09.045> "},
      {t, "t f ff fffffff", "P 0 04 0450000"},
      {t, "ss.FFF|ss.F", "09.045|09"},
      {DateTime(2024, 3, 5, 0, 0, 0, 500), "hh tt ss.FFF", "12 AM 00.5"},
      {DateTime(2024, 3, 5, 12, 0), "h tt", "12 PM"},
      {t, "MMM MMMM ddd dddd", "Mar March Tue Tuesday"},
      {t, "'yyyy' \"MM\" \\d %d", "yyyy MM d 5"},
      {DateTime(7, 1, 1), "yyyy yy y", "0007 07 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.time.ToString(c.format), c.text) << c.format;
}

// The whole text must match, so a trailing space or an extra digit is refused. Two-digit years up
// to 29 fall in the 2000s and from 30 in the 1900s. Missing date parts default to 1 January of
// year 1. Names ignore case, but a weekday must agree with the date: 5 March 2024 is a Tuesday, so
// Wed fails. Each f demands a digit, whereas F accepts fewer, even none after the point.
TEST(DateTime, ParsesExactly) {
  struct Case {
    const char* text;
    const char* format;
    const char* expect;  // null: no date
  } cases[] = {
      {"20240315", "yyyyMMdd", "2024-03-15 00:00:00.0000000"},
      {"20240316-07:05:09", "yyyyMMdd-HH:mm:ss", "2024-03-16 07:05:09.0000000"},
      {"2024031", "yyyyMMdd", nullptr},
      {"202403155", "yyyyMMdd", nullptr},
      {"20240230", "yyyyMMdd", nullptr},
      {"20240315-24:00:00", "yyyyMMdd-HH:mm:ss", nullptr},
      {"20240315 ", "yyyyMMdd", nullptr},
      {"2024-03-15", "yyyyMMdd", nullptr},
      {"3/5/24 7:08", "M/d/yy H:mm", "2024-03-05 07:08:00.0000000"},
      {"12/25/99", "MM/dd/yy", "1999-12-25 00:00:00.0000000"},
      {"1/1/29", "M/d/yy", "2029-01-01 00:00:00.0000000"},
      {"1/1/30", "M/d/yy", "1930-01-01 00:00:00.0000000"},
      {"pm 03:08:09.045", "tt hh:mm:ss.fff", "0001-01-01 15:08:09.0450000"},
      {"12 AM", "hh tt", "0001-01-01 00:00:00.0000000"},
      {"13 PM", "HH tt", nullptr},
      {"10:20:30.5", "HH:mm:ss.FFF", "0001-01-01 10:20:30.5000000"},
      {"10:20:30.", "HH:mm:ss.FFF", "0001-01-01 10:20:30.0000000"},
      {"10:20:30.12", "HH:mm:ss.f", nullptr},
      {"Tue, 05 march 2024", "ddd, dd MMMM yyyy", "2024-03-05 00:00:00.0000000"},
      {"Wed, 05 Mar 2024", "ddd, dd MMM yyyy", nullptr},
      {"at 2024", "'at' yyyy", "2024-01-01 00:00:00.0000000"},
      {"", "yyyyMMdd", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<DateTime> parsed = DateTime::ParseExact(c.text, c.format);
    if (!c.expect) {
      EXPECT_FALSE(parsed) << c.text;
      continue;
    }
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(Text(*parsed), c.expect) << c.text;
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
  }
}

TEST(DateTime, FormatAndExactParseRoundTrip) {
  const DateTime t(1987, 11, 30, 23, 59, 58, 7);
  // Every format keeps all parts down to the millisecond, otherwise the parse could not return the
  // same date. The last one has no separators after the month name, so the fixed widths alone
  // split it into 1987, 30, 23, 59, 58 and 007.
  for (const char* format : {"yyyyMMdd-HH:mm:ss.fff", "dddd d MMMM yyyy h:mm:ss.fff tt",
                             "'T'yyyy/M/d H.m.s.fff", "MMMyyyyddHHmmssfff"})
    EXPECT_EQ(DateTime::ParseExact(t.ToString(format), format), t) << format;
}

TEST(DateTime, ParsesUsualTexts) {
  // The zone matters for the text ending in Z: 01:00 UTC is converted to 10:00 in Seoul. Texts
  // without a zone keep their digits as written.
  ScopedTimeZone zone(ScopedTimeZone::kSeoul);
  struct Case {
    const char* text;
    const char* expect;  // null: no date
  } cases[] = {
      {"2024-03-15T10:20:30", "2024-03-15 10:20:30.0000000"},
      {"2024-03-15T10:20:30.1234567", "2024-03-15 10:20:30.1234567"},
      {"2024-03-15 10:20:30", "2024-03-15 10:20:30.0000000"},
      {"  2024-3-5  ", "2024-03-05 00:00:00.0000000"},
      {"2024/03/15", "2024-03-15 00:00:00.0000000"},
      {"2024/03/15 9:05", "2024-03-15 09:05:00.0000000"},
      {"03/15/2024 10:20:30", "2024-03-15 10:20:30.0000000"},
      {"3/15/2024 10:20:30 PM", "2024-03-15 22:20:30.0000000"},
      {"2024-03-15T01:00:00Z", "2024-03-15 10:00:00.0000000"},
      {"15/03/2024", nullptr},  // month first
      {"2024-02-30", nullptr},
      {"-8587216042098720441", nullptr},
      {"tomorrow", nullptr},
      {"   ", nullptr},
  };
  // This parser is looser than the exact one: it tries several layouts and ignores spaces around
  // the text. Slashed dates that start with the month stay month first, so 15/03/2024 is refused
  // rather than swapped.
  for (const Case& c : cases) {
    const std::optional<DateTime> parsed = DateTime::Parse(c.text);
    if (!c.expect) {
      EXPECT_FALSE(parsed) << c.text;
      continue;
    }
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(Text(*parsed), c.expect) << c.text;
  }
  EXPECT_EQ(DateTime::Parse("2024-03-15T01:00:00Z")->Kind(), DateTimeKind::Local);
}

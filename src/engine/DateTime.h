#pragma once
// Calendar moments as the stored forms need them: 100-ns ticks since 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar, plus whether the moment is local, UTC or unspecified. Local time
// is the process's time zone (TZ); text forms use the invariant culture (Western digits, English
// month and day names).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock;

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  /// 9999-12-31 23:59:59.9999999, the last moment there is.
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
  /// 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

  /// 0001-01-01 00:00:00, unspecified.
  constexpr DateTime() = default;
  /// Ticks outside 0..kMaxTicks are clamped.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  /// For known-good literals: invalid parts (31 February, hour 24…) give 0001-01-01; untrusted
  /// parts go through Create.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  /// None when a part is out of range (year 1..9999, a real day of that month, 0..23:59:59.999).
  static std::optional<DateTime> Create(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int millisecond = 0,
                                        DateTimeKind kind = DateTimeKind::Unspecified);

  /// The clock's moment in UTC.
  static DateTime UtcNow(const WallClock& clock);
  /// The clock's moment in local time.
  static DateTime Now(const WallClock& clock);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  /// 0 = Sunday … 6 = Saturday.
  int DayOfWeek() const;
  /// Ticks since midnight.
  int64_t TimeOfDayTicks() const { return ticks_ % kTicksPerDay; }

  /// Midnight of the same day, same kind.
  DateTime Date() const { return DateTime(ticks_ - TimeOfDayTicks(), kind_); }
  /// The results are clamped to the representable range, the kind kept.
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const;
  /// Same ticks, another kind.
  DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
  /// Seconds from earlier to this (negative when this comes first); kinds are not converted.
  double SecondsSince(DateTime earlier) const;

  /// Unspecified counts as local; a UTC moment stays as it is.
  DateTime ToUtc() const;
  /// Unspecified counts as UTC; a local moment stays as it is.
  DateTime ToLocal() const;

  /// Top two bits the kind, low 62 bits the ticks; a local moment is stored as its UTC ticks.
  int64_t ToBinary() const;
  /// Reverses ToBinary; a local value comes back converted to the current zone. None when the
  /// ticks are out of range (a damaged value).
  static std::optional<DateTime> FromBinary(int64_t data);

  /// Custom format letters: y yy yyyy, M MM MMM MMMM, d dd ddd dddd, H HH, h hh, m mm, s ss,
  /// f…fffffff, F…FFFFFFF, t tt; 'quoted' or "quoted" text and \x escapes are literal, as is
  /// every other character.
  std::string ToString(std::string_view format) const;
  /// Reads text written exactly in the format (same letters as ToString; one-letter numbers take
  /// one or two digits, two-digit years mean 1930..2029). Date parts the format lacks are
  /// 0001-01-01. The kind is Unspecified. None when the text does not match or is not a date.
  static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format);
  /// Reads the usual date texts: "2024-03-15", "2024/03/15", "03/15/2024" (month first), each
  /// optionally followed by a time (" " or "T", H:mm, H:mm:ss, fractions, or h:mm[:ss] AM/PM)
  /// and by "Z" for UTC (then converted to local). Surrounding spaces are ignored.
  static std::optional<DateTime> Parse(std::string_view text);

  /// Moments compare by their ticks alone, as stored; convert first to compare across kinds.
  friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine

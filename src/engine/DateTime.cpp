/*
 * Represents a moment as a count of 100-nanosecond ticks from the start of year 1 plus a kind, and
 * converts it to and from calendar parts, local time, a 64-bit binary form and text. Calendar work
 * goes through std::chrono, zone offsets through the C library. ToString and ParseExact both split
 * their format with Tokenize; ParseExact then fills a Parts through a Reader, one token at a time,
 * and hands it to Create for checking. Constructing from ticks clamps them to the valid range,
 * whereas FromBinary and the parsers return none for input they cannot use.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include <fmt/format.h>

#include "engine/Time.h"

namespace engine {
namespace {

namespace chr = std::chrono;

constexpr int64_t kDaysBeforeUnixEpoch = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
// The binary form keeps the ticks in the low 62 bits and the kind in the top two.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
// The last year a two-digit year can mean: 29 is read as 2029, 30 as 1930.
constexpr int kTwoDigitYearMax = 2029;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Rounds towards minus infinity where plain division rounds towards zero: FloorDiv(-5, 10) is -1,
// not 0. Moments before 1970 need this to land in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

int64_t Clamp(int64_t ticks) {
  return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks);
}

// Plain division is enough here, since the constructor keeps ticks_ at 0 or more and truncating
// then gives the day.
chr::year_month_day Civil(int64_t ticks) {
  return chr::year_month_day{
      chr::sys_days{chr::days{ticks / DateTime::kTicksPerDay - kDaysBeforeUnixEpoch}}};
}

// The zone's offset from UTC at a UTC moment, through the C library (so TZ rules, history and
// dates before 1970 come from the system's zone data).
int64_t OffsetAtUtc(int64_t utcTicks) {
  const std::time_t t = FloorDiv(utcTicks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff * DateTime::kTicksPerSecond;
}

// The UTC ticks of a local wall time. Ambiguous times (the repeated hour in autumn) take
// standard time; times skipped in spring take the offset in force before the jump.
int64_t LocalToUtc(int64_t localTicks) {
  // The offsets a day either side bracket a zone change near this time. With an autumn change from
  // +2 h to +1 h, a repeated 02:30 fits both, and the smaller offset gives 01:30 UTC. With a
  // spring change from +1 h to +2 h, a skipped 02:30 fits neither and falls to the last line,
  // which also gives 01:30 UTC.
  const int64_t before = OffsetAtUtc(localTicks - DateTime::kTicksPerDay);
  const int64_t after = OffsetAtUtc(localTicks + DateTime::kTicksPerDay);
  auto fits = [&](int64_t offset) { return OffsetAtUtc(localTicks - offset) == offset; };
  if (fits(before) && fits(after)) return localTicks - std::min(before, after);
  if (fits(after)) return localTicks - after;
  return localTicks - before;
}

// --- custom formats ---

struct Token {
  char letter = 0;  // 0: literal text
  int count = 0;
  std::string literal;
};

bool IsFormatLetter(char c) {
  return std::string_view("yMdHhmsfFt").find(c) != std::string_view::npos;
}

// Splits a format into runs of one repeated letter and stretches of literal text: "yyyy-M" gives
// four y, the literal "-" and one M. Neighbouring literal pieces are joined into one token.
std::vector<Token> Tokenize(std::string_view format) {
  std::vector<Token> tokens;
  auto literal = [&](std::string_view text) {
    if (tokens.empty() || tokens.back().letter) tokens.push_back({});
    tokens.back().literal += text;
  };
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (IsFormatLetter(c)) {
      size_t end = format.find_first_not_of(c, i);
      if (end == std::string_view::npos) end = format.size();
      tokens.push_back({c, static_cast<int>(end - i), {}});
      i = end;
    } else if (c == '\'' || c == '"') {
      size_t close = format.find(c, i + 1);
      // An unclosed quote runs to the end of the format; close + 1 then lies past the end, which
      // ends the loop.
      if (close == std::string_view::npos) close = format.size();
      literal(format.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '\\' && i + 1 < format.size()) {
      literal(format.substr(i + 1, 1));
      i += 2;
    } else if (c == '%') {
      ++i;  // marks a one-letter format as custom; nothing to print
    } else {
      literal(format.substr(i, 1));
      ++i;
    }
  }
  return tokens;
}

std::string Padded(int64_t value, int digits) {
  return fmt::format("{:0{}}", value, digits);
}

std::string Fraction(int64_t ticks, int digits) {
  // Cuts rather than rounds: 1234567 ticks shown with 3 digits is "123".
  return Padded(ticks % DateTime::kTicksPerSecond, 7).substr(0, std::min(digits, 7));
}

std::string_view NameForm(std::string_view full, int count) {
  return count == 3 ? full.substr(0, 3) : full;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Reads from text at pos; each reader moves pos past what it took, or returns false.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }

  bool Number(int minDigits, int maxDigits, int64_t& value, int* digitsRead = nullptr) {
    int digits = 0;
    value = 0;
    while (digits < maxDigits && pos_ < text_.size() &&
           std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    if (digitsRead) *digitsRead = digits;
    return digits >= minDigits;
  }
  template <size_t N>
  bool Name(const std::array<std::string_view, N>& names, int count, int& index) {
    for (size_t i = 0; i < N; ++i)
      if (Literal(NameForm(names[i], count), true)) return index = static_cast<int>(i), true;
    return false;
  }
  bool Literal(std::string_view expected, bool ignoreCase = false) {
    std::string_view here = text_.substr(pos_, expected.size());
    if (ignoreCase ? !EqualsNoCase(here, expected) : here != expected) return false;
    pos_ += expected.size();
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct Parts {
  // Parts that a format does not mention keep these values, so a time alone parses as that time on
  // 1 January of year 1.
  int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
  int dayOfWeek = -1;
  int designator = -1;  // 0 AM, 1 PM
};

bool ReadToken(Reader& in, const Token& token, Parts& parts) {
  const int n = token.count;
  // One letter takes one or two digits, two letters exactly two.
  auto upToTwoDigits = [&](int64_t& value) { return in.Number(std::min(n, 2), 2, value); };
  switch (token.letter) {
    case 0:
      return in.Literal(token.literal);
    case 'y':
      if (n > 2) return in.Number(n, std::max(n, 4), parts.year);
      if (!upToTwoDigits(parts.year)) return false;
      parts.year += parts.year <= kTwoDigitYearMax % 100 ? 2000 : 1900;
      return true;
    case 'M': {
      if (n <= 2) return upToTwoDigits(parts.month);
      int index = 0;
      if (!in.Name(kMonthNames, n, index)) return false;
      parts.month = index + 1;
      return true;
    }
    case 'd':
      if (n <= 2) return upToTwoDigits(parts.day);
      return in.Name(kDayNames, n, parts.dayOfWeek);
    case 'H':
    case 'h':
      return upToTwoDigits(parts.hour);
    case 'm':
      return upToTwoDigits(parts.minute);
    case 's':
      return upToTwoDigits(parts.second);
    case 'f':
    case 'F': {
      const int digits = std::min(n, 7);
      int read = 0;
      // 'f' demands all its digits, 'F' takes from none up to that many. The loop below then
      // scales them to ticks: 25 read from ".25" becomes 2,500,000, a quarter of a second.
      if (!in.Number(token.letter == 'f' ? digits : 0, digits, parts.fraction, &read)) return false;
      for (int i = read; i < 7; ++i) parts.fraction *= 10;
      return true;
    }
    case 't':
      if (in.Literal(n == 1 ? "A" : "AM", true)) return parts.designator = 0, true;
      if (in.Literal(n == 1 ? "P" : "PM", true)) return parts.designator = 1, true;
      return false;
  }
  return false;
}

// An AM/PM designator turns 1..12 into the 24-hour clock; without one the hour stands as read.
std::optional<int64_t> Hour24(const Parts& parts) {
  if (parts.designator < 0) return parts.hour;
  if (parts.hour > 12) return std::nullopt;
  // The remainder turns 12 into 0 before the afternoon's 12 is added, so 12 AM is hour 0 and 12 PM
  // is hour 12.
  return parts.hour % 12 + (parts.designator == 1 ? 12 : 0);
}

// Whether a parsed number can be a year, month or day at all (and so fits an int).
bool FitsCalendar(int64_t v) {
  return v >= 0 && v <= 10'000;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

// Parts that Create refuses give a default DateTime and no error; call Create where the difference
// matters.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(
          Create(year, month, day, hour, minute, second, millisecond, kind).value_or(DateTime())) {}

std::optional<DateTime> DateTime::Create(int year, int month, int day, int hour, int minute,
                                         int second, int millisecond, DateTimeKind kind) {
  const chr::year_month_day date{chr::year{year}, chr::month(static_cast<unsigned>(month)),
                                 chr::day(static_cast<unsigned>(day))};
  // date.ok() knows month lengths and leap years, so 2023-02-29 gives none.
  if (year < 1 || year > 9999 || month < 1 || day < 1 || !date.ok()) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return std::nullopt;
  const int64_t days = chr::sys_days{date}.time_since_epoch().count() + kDaysBeforeUnixEpoch;
  const int64_t seconds = (hour * 60 + minute) * 60 + second;
  return DateTime(
      days * kTicksPerDay + seconds * kTicksPerSecond + millisecond * kTicksPerMillisecond, kind);
}

DateTime DateTime::UtcNow(const WallClock& clock) {
  return DateTime(kUnixEpochTicks + clock.NowUtcMicros() * 10, DateTimeKind::Utc);
}

DateTime DateTime::Now(const WallClock& clock) {
  return UtcNow(clock).ToLocal();
}

int DateTime::Year() const {
  return static_cast<int>(Civil(ticks_).year());
}
int DateTime::Month() const {
  return static_cast<int>(static_cast<unsigned>(Civil(ticks_).month()));
}
int DateTime::Day() const {
  return static_cast<int>(static_cast<unsigned>(Civil(ticks_).day()));
}
int DateTime::Hour() const {
  return static_cast<int>(TimeOfDayTicks() / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const {
  return static_cast<int>(ticks_ / (60 * kTicksPerSecond) % 60);
}
int DateTime::Second() const {
  return static_cast<int>(ticks_ / kTicksPerSecond % 60);
}
int DateTime::DayOfWeek() const {
  // Day 0, 1 January of year 1, is a Monday; the + 1 makes Sunday 0, which is the order of
  // kDayNames.
  return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Both stay far below the overflow limit: ticks_ <= kMaxTicks < 2^62.
  const int64_t room = kMaxTicks - ticks_;
  // Stops at both ends instead of overflowing: at tick 40, adding -100 uses max(-100, -40) and
  // lands on 0. The comparison with room comes first, so a sum beyond kMaxTicks is never formed.
  return DateTime(ticks > room ? kMaxTicks : ticks_ + std::max(ticks, -ticks_), kind_);
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  // Clamped before rounding, because llround has no defined result for values outside its range;
  // infinities end at the limits.
  const double ticks = std::clamp(seconds * kTicksPerSecond, -double(kMaxTicks), double(kMaxTicks));
  return AddTicks(std::llround(ticks));
}

DateTime DateTime::AddDays(double days) const {
  // A day is a fixed 24 hours of ticks, so a local moment keeps its clock time across a change of
  // offset.
  return AddSeconds(days * 86'400.0);
}

double DateTime::SecondsSince(DateTime earlier) const {
  // The raw ticks are subtracted whatever the kinds, so both moments need to be of the same kind
  // for a true duration.
  return static_cast<double>(ticks_ - earlier.ticks_) / kTicksPerSecond;
}

DateTime DateTime::ToUtc() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Any kind other than Utc is read as local wall time here, while ToLocal reads any kind other
  // than Local as UTC.
  return DateTime(LocalToUtc(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocal() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ticks_ + OffsetAtUtc(ticks_), DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
  if (kind_ != DateTimeKind::Local)
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) |
                                (static_cast<uint64_t>(kind_) << 62));
  // Early local moments can be before 0001-01-01 in UTC; they wrap below the ceiling.
  int64_t utc = LocalToUtc(ticks_);
  // One hour before tick 0 is stored as 2^62 less one hour; FromBinary takes values within a day
  // of 2^62 as wrapped and subtracts it again.
  if (utc < 0) utc += kTicksCeiling;
  return static_cast<int64_t>(static_cast<uint64_t>(utc) | (uint64_t{2} << 62));
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
  const uint64_t bits = static_cast<uint64_t>(data);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  const uint64_t kind = bits >> 62;
  if (kind >= 2) {  // 3 is a local moment in the repeated hour; read alike
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    // A day of slack on each side, because a valid local moment can lie outside the tick range
    // once expressed in UTC.
    if (ticks < -kTicksPerDay || ticks > kMaxTicks + kTicksPerDay) return std::nullopt;
    return DateTime(ticks + OffsetAtUtc(ticks), DateTimeKind::Local);
  }
  if (ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks, static_cast<DateTimeKind>(kind));
}

std::string DateTime::ToString(std::string_view format) const {
  const int hour12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
  std::string out;
  for (const Token& token : Tokenize(format)) {
    const int n = token.count;
    const int width = std::min(n, 2);
    switch (token.letter) {
      case 0:
        out += token.literal;
        break;
      case 'y':
        out += n <= 2 ? Padded(Year() % 100, n) : Padded(Year(), n);
        break;
      case 'M':
        out += n <= 2 ? Padded(Month(), n) : std::string(NameForm(kMonthNames[Month() - 1], n));
        break;
      case 'd':
        out += n <= 2 ? Padded(Day(), n) : std::string(NameForm(kDayNames[DayOfWeek()], n));
        break;
      case 'H':
        out += Padded(Hour(), width);
        break;
      case 'h':
        out += Padded(hour12, width);
        break;
      case 'm':
        out += Padded(Minute(), width);
        break;
      case 's':
        out += Padded(Second(), width);
        break;
      case 'f':
        out += Fraction(ticks_, n);
        break;
      case 'F': {
        std::string digits = Fraction(ticks_, n);
        // For all zeros find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
        // erased. A '.' just before is then dropped too: with "s.FFF", 5.25 seconds prints "5.25"
        // and 5 seconds prints "5".
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        out += digits;
        break;
      }
      case 't':
        out += std::string_view(Hour() < 12 ? "AM" : "PM").substr(0, width);
        break;
    }
  }
  return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
  Reader in(text);
  Parts parts;
  for (const Token& token : Tokenize(format))
    if (!ReadToken(in, token, parts)) return std::nullopt;
  const std::optional<int64_t> hour = Hour24(parts);
  // Text left over counts as a mismatch. Year, month and day are bounded before the casts to int;
  // the time parts come from at most two digits and already fit.
  if (!in.AtEnd() || !hour || !FitsCalendar(parts.year) || !FitsCalendar(parts.month) ||
      !FitsCalendar(parts.day))
    return std::nullopt;
  auto date = Create(static_cast<int>(parts.year), static_cast<int>(parts.month),
                     static_cast<int>(parts.day), static_cast<int>(*hour),
                     static_cast<int>(parts.minute), static_cast<int>(parts.second));
  // A weekday name only confirms the date; one that disagrees with it refuses the text.
  if (!date || (parts.dayOfWeek >= 0 && parts.dayOfWeek != date->DayOfWeek())) return std::nullopt;
  return date->AddTicks(parts.fraction);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // Each date is tried with each time, and the first pair that uses up the whole text wins;
  // 3/5/2024 is 5 March. Forms with and without a fraction are both listed because parsing
  // requires the '.' that ToString may drop.
  static constexpr std::array<std::string_view, 3> kDates = {"yyyy-M-d", "yyyy/M/d", "M/d/yyyy"};
  static constexpr std::array<std::string_view, 10> kTimes = {"",
                                                              " H:mm",
                                                              " H:mm:ss",
                                                              " H:mm:ss.FFFFFFF",
                                                              " h:mm tt",
                                                              " h:mm:ss tt",
                                                              "'T'H:mm",
                                                              "'T'H:mm:ss",
                                                              "'T'H:mm:ss.FFFFFFF",
                                                              " h:mm:ss.FFFFFFF tt"};
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  const bool utc = text.back() == 'Z';
  // The Z is taken off so that the formats can match; its moment is then marked as UTC and
  // returned in local time. Without a Z the result is returned just as ParseExact gave it.
  if (utc) text.remove_suffix(1);
  for (std::string_view date : kDates)
    for (std::string_view time : kTimes)
      if (auto parsed = ParseExact(text, std::string(date) + std::string(time)))
        return utc ? parsed->WithKind(DateTimeKind::Utc).ToLocal() : *parsed;
  return std::nullopt;
}

}  // namespace engine

/*
 * Turns stored date texts into moments and back, counts the seconds left in a day and formats a
 * countdown, keeping no state of its own.
 */
#include "common/GlobalDefine.h"

#include <cstdlib>

#include <fmt/format.h>

namespace game {
namespace {

// Two digits at least, the sign in front of them ("{0:D2}" of a number).
std::string D2(int value) {
  // The sign is split off so that the padding counts digits only: -5 gives "-05", where "{:02}"
  // alone would give "-5".
  return fmt::format("{}{:02}", value < 0 ? "-" : "", std::abs(value));
}

}  // namespace

std::string GlobalDefine::TimeToString(engine::DateTime time, std::string_view format) {
  return time.ToString(format);
}

std::optional<engine::DateTime> GlobalDefine::ToDateTime(std::string_view text,
                                                         std::string_view format) {
  if (auto exact = engine::DateTime::ParseExact(text, format)) return exact;
  const std::optional<engine::DateTime> lenient = engine::DateTime::Parse(text);
  if (!lenient) return std::nullopt;
  // The round trip drops what the format cannot hold, so under "yyyyMMdd" a text with a time of
  // day loses that time.
  return engine::DateTime::ParseExact(lenient->ToString(format), format);
}

int GlobalDefine::GetSeconds_UntilTommorow(engine::DateTime now) {
  return static_cast<int>(now.Date().AddDays(1).SecondsSince(now));
}

int GlobalDefine::GetSeconds_UntilTommorow(const engine::WallClock& clock) {
  return GetSeconds_UntilTommorow(engine::DateTime::Now(clock));
}

std::string GlobalDefine::GetTimeString(int seconds) {
  const int hours = seconds / 3600;
  // For 3725 seconds: 62 whole minutes less 1 x 60 leaves 2, so the label is "01:02:05".
  const int minutes = seconds / 60 - hours * 60;
  return D2(hours) + ":" + D2(minutes) + ":" + D2(seconds % 60);
}

}  // namespace game

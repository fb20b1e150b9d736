#pragma once
// The game's small shared helpers: the stored date forms and the countdown label.

#include <optional>
#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace engine {
class WallClock;
}

namespace game {

class GlobalDefine {
 public:
  GlobalDefine() = delete;

  /// The moment in the custom format ("yyyyMMdd", "yyyyMMdd-HH:mm:ss"), invariant culture.
  static std::string TimeToString(engine::DateTime time, std::string_view format);
  /// The moment a stored text stands for: read exactly in the format, else read as any usual
  /// date text and normalised through the format. None when the text is no date at all: only a
  /// damaged store gives that, and callers treat the key as absent.
  static std::optional<engine::DateTime> ToDateTime(std::string_view text, std::string_view format);
  /// Whole seconds from now to the next midnight of now's own calendar, truncated toward zero
  /// (0 in the last second of a day, 86400 at midnight).
  static int GetSeconds_UntilTommorow(engine::DateTime now);
  /// The same from the clock's local now.
  static int GetSeconds_UntilTommorow(const engine::WallClock& clock);
  /// "HH:MM:SS" with hours not wrapped at 24 (90061 gives "25:01:01"); each field has at least
  /// two digits, a negative field a leading '-'.
  static std::string GetTimeString(int seconds);
};

}  // namespace game

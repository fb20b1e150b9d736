#pragma once
// Rich-text colour tags: "<color=yellow>Start</color>", "<color=#EC1515>…</color>",
// "<color=#RRGGBBAA>…</color>", nested. A tag that is unknown, malformed or never closed (and
// a closing tag without an opening one) stays in the text as it was written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// A piece of text in one colour; no colour = the label's own colour.
struct RichSpan {
  std::string text;
  std::optional<Color> color;
  bool operator==(const RichSpan&) const = default;
};

/// Splits text into spans by its colour tags; neighbouring spans of the same colour merge and
/// empty spans are dropped.
std::vector<RichSpan> ParseRichText(std::string_view text);
/// The text as shown: every well-formed colour tag removed.
std::string StripRichText(std::string_view text);
/// A colour name (case-insensitive: red, green, blue, yellow, white, black, grey/gray, cyan,
/// magenta, orange, lime, aqua, …) or "#RRGGBB" / "#RRGGBBAA"; none when it is neither.
std::optional<Color> ParseColor(std::string_view value);

}  // namespace engine

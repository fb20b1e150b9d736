/*
 * Pins how colour markup is split into spans and how it is stripped. One table feeds ParseRichText
 * and compares whole span lists, so text, colour and order must all agree; empty braces stand for
 * a span without a colour of its own. Markup that is not a complete, known colour tag comes back
 * as plain text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using engine::Color;
using engine::ParseRichText;
using engine::RichSpan;

const Color kYellow = Color::FromBytes(255, 255, 0);
const Color kRed = Color::FromBytes(0xEC, 0x15, 0x15);

TEST(RichText, SplitsColouredSpansAndKeepsWhatIsNotATag) {
  struct Case {
    const char* text;
    std::vector<RichSpan> spans;
  };
  // A closing tag pairs with the nearest open one: when red opens, yellow opens and only one close
  // follows, b turns yellow and the red tag stays as text.
  const Case cases[] = {
      {"plain", {{"plain", {}}}},
      {"<color=yellow>Start Popup</color>", {{"Start Popup", kYellow}}},
      {"a <COLOR=Yellow>b</color> c", {{"a ", {}}, {"b", kYellow}, {" c", {}}}},
      {"<color=#EC1515>x</color>", {{"x", kRed}}},
      {"<color=#EC151580>x</color>", {{"x", kRed.WithAlpha(128 / 255.f)}}},
      {"<color=\"yellow\">q</color>", {{"q", kYellow}}},
      {"<color=red>r<color=yellow>y</color>r</color>",
       {{"r", Color::FromBytes(255, 0, 0)}, {"y", kYellow}, {"r", Color::FromBytes(255, 0, 0)}}},
      {"<b>bold</b>", {{"<b>bold</b>", {}}}},                          // unknown tag
      {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", {}}}},  // unknown colour
      {"<color=#12345>x</color>", {{"<color=#12345>x</color>", {}}}},  // bad hex
      {"<color=yellow>open", {{"<color=yellow>open", {}}}},            // unclosed
      {"a</color>b", {{"a</color>b", {}}}},                            // stray close
      {"<color=red>a<color=yellow>b</color>", {{"<color=red>a", {}}, {"b", kYellow}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRichText(c.text), c.spans);
  }
  EXPECT_EQ(engine::StripRichText("<color=grey>Lv.</color> <color=#FFFFFF>12</color>"), "Lv. 12");
}

}  // namespace

/*
 * Turns text with colour tags into coloured spans. Tokenize cuts the source into plain pieces and
 * tags, MatchTags marks the tags that pair up, and ParseRichText walks the tokens in order with a
 * stack of the colours in force. A tag left unmatched passes through as ordinary text. Tokens only
 * view the caller's text, so it must stay alive during the parse, while the resulting spans own
 * their characters.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

// The sizes are compared first because std::equal reads as many characters from b as a holds.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Sets no limit on length: beyond eight digits the high bits would be lost, so ParseColor checks
// the count first.
std::optional<uint32_t> ParseHex(std::string_view digits) {
  uint32_t value = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::tolower(c) - 'a' + 10);
  }
  return value;
}

// One piece of the source: plain text, an opening colour tag or a closing tag.
struct Token {
  enum Kind { Plain, Open, Close } kind;
  std::string_view raw;
  Color color;
  bool matched = false;
};

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

std::optional<Color> TagColor(std::string_view value) {
  // The size test keeps a lone quote from matching itself as both ends, where size() - 2 would
  // wrap around.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return ParseColor(value);
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t plainStart = 0;
  auto flushPlain = [&](size_t end) {
    if (end > plainStart)
      tokens.push_back({Token::Plain, text.substr(plainStart, end - plainStart), {}});
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    std::string_view rest = text.substr(i);
    size_t length = 0;
    Token token{Token::Plain, {}, {}};
    if (rest.size() >= kClose.size() && EqualsNoCase(rest.substr(0, kClose.size()), kClose)) {
      token.kind = Token::Close;
      length = kClose.size();
    } else if (rest.size() > kOpen.size() && EqualsNoCase(rest.substr(0, kOpen.size()), kOpen)) {
      size_t end = rest.find('>');
      // Each continue leaves plainStart alone, so the '<' stays in the current plain run and the
      // scan resumes one character later. In "<color=bad<color=red>" the first '<' yields no
      // colour, yet the second still opens a red tag.
      if (end == std::string_view::npos) continue;
      auto color = TagColor(rest.substr(kOpen.size(), end - kOpen.size()));
      if (!color) continue;
      token = {Token::Open, {}, *color};
      length = end + 1;
    } else {
      continue;
    }
    flushPlain(i);
    token.raw = rest.substr(0, length);
    tokens.push_back(token);
    // The loop's own ++i takes the last step: for "</color>" (8 characters) at index 5, i becomes
    // 12 and both the scan and the next plain run go on at 13.
    i += length - 1;
    plainStart = i + 1;
  }
  flushPlain(text.size());
  return tokens;
}

// Pairs opening and closing tags like brackets; what stays unpaired is shown as written.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == Token::Open) open.push_back(i);
    // A closing tag takes the nearest open one. In "<color=red>a<color=blue>b</color>" the blue
    // tag pairs and the red one, left on the stack, is shown as written.
    if (tokens[i].kind == Token::Close && !open.empty()) {
      tokens[open.back()].matched = tokens[i].matched = true;
      open.pop_back();
    }
  }
}

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    std::string_view digits = value.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    auto hex = ParseHex(digits);
    if (!hex) return std::nullopt;
    // Six digits get an opaque alpha byte, so EC1515 becomes EC1515FF and both forms unpack alike.
    uint32_t v = digits.size() == 6 ? (*hex << 8) | 0xFF : *hex;
    return Color::FromBytes(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  for (const auto& named : kNamedColors)
    if (EqualsNoCase(named.name, value))
      return Color::FromBytes(named.rgb >> 16, (named.rgb >> 8) & 0xFF, named.rgb & 0xFF);
  return std::nullopt;
}

std::vector<RichSpan> ParseRichText(std::string_view text) {
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);
  std::vector<RichSpan> spans;
  std::vector<Color> colors;
  auto append = [&](std::string_view piece) {
    std::optional<Color> color;
    if (!colors.empty()) color = colors.back();
    // Comparing with the last span merges neighbours: two adjacent red pairs around "a" and "b"
    // give one span "ab".
    if (spans.empty() || spans.back().color != color) spans.push_back({{}, color});
    spans.back().text += piece;
  };
  for (const Token& token : tokens) {
    if (!token.matched) {
      append(token.raw);
    } else if (token.kind == Token::Open) {
      colors.push_back(token.color);
    } else {
      // The stack can't be empty here, since MatchTags marks a closing tag only together with an
      // earlier opening one.
      colors.pop_back();
    }
  }
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string shown;
  for (const RichSpan& span : ParseRichText(text)) shown += span.text;
  return shown;
}

}  // namespace engine

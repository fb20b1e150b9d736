/*
 * Breaks a text into lines and lines into fields, cleans a field, and reads it as an integer,
 * float or bool. The splits return views into the caller's text, which must outlive them;
 * CleanField makes the copy. Both number parsers pass through NumberBody, which trims and checks
 * how the number starts, and then FromChars, which insists that nothing is left over. ChooseForm
 * tries them in turn to settle the type a Value holds.
 */
#include "common/CsvDialect.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace game::csv {
namespace {

constexpr char kQuote = '"';

// The blanks a number may stand between.
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Removes whole runs of quotes, not one pair; a text of nothing but quotes becomes empty. The tail
// goes first because cutting the front would shift the positions.
void StripQuotes(std::string& text) {
  const size_t first = text.find_first_not_of(kQuote);
  if (first == std::string::npos) return text.clear();
  text.erase(text.find_last_not_of(kQuote) + 1);
  text.erase(0, first);
}

// A number whole in the text, or none.
template <class T, class... Format>
std::optional<T> FromChars(std::string_view text, Format... format) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format...);
  // Stopping early counts as failure: "1.5" read as an integer ends at the point and gives none,
  // which lets ChooseForm go on to the float.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The text without blanks around it and without a leading '+' (from_chars takes only '-').
// None when what follows the sign cannot start a decimal number.
std::optional<std::string_view> NumberBody(std::string_view text) {
  text = TrimBlanks(text);
  const bool plus = text.starts_with('+');
  if (plus) text.remove_prefix(1);
  // After a '+' no second sign is allowed, so "+-5" is refused here; from_chars alone would accept
  // the remaining "-5".
  const std::string_view digits = !plus && text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.'))
    return std::nullopt;
  return text;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    // Two equal break characters are two breaks, two different ones are one: "a\n\nb" gives three
    // lines, "a\r\nb" two.
    const bool pair =
        i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
    lines.push_back(text.substr(start, i - start));
    i += pair ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  // A comma splits when the quotes after it are even in number.
  size_t quotesAfter = std::count(line.begin(), line.end(), kQuote);
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == kQuote) {
      // The count now covers only what lies right of i. In a,"b,c",d it is 2 at the first comma
      // (split), 1 at the second (kept) and 0 at the third (split).
      --quotesAfter;
    } else if (line[i] == ',' && quotesAfter % 2 == 0) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::string CleanField(std::string_view field) {
  std::string text(field);
  StripQuotes(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Has to run before the backslashes are erased below, or the mark of a line feed would be
    // lost.
    const bool newline = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
    out += newline ? '\n' : text[i];
    if (newline) ++i;
  }
  StripQuotes(out);
  std::erase(out, '\\');
  return out;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  const auto body = NumberBody(text);
  if (!body) return std::nullopt;
  return FromChars<std::int32_t>(*body);
}

std::optional<float> ParseFloat(std::string_view text) {
  const auto body = NumberBody(text);
  if (!body) return std::nullopt;
  return FromChars<float>(*body, std::chars_format::general);
}

std::optional<bool> ParseBool(std::string_view text) {
  text = TrimBlanks(text);
  const auto is = [text](std::string_view word) {
    return std::ranges::equal(text, word, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  if (is("true")) return true;
  if (is("false")) return false;
  return std::nullopt;
}

Value ChooseForm(std::string cleaned) {
  // Integers go first because the float parser takes them too and would round large ones. One
  // beyond 32 bits, such as 3000000000, ends up as a float.
  if (const auto whole = ParseInt(cleaned)) return *whole;
  if (const auto number = ParseFloat(cleaned)) return *number;
  return cleaned;
}

std::string ToText(const Value& value) {
  return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

}  // namespace game::csv

// Lists kept as one CSV line, in the dialect of the table reader.

#include <fmt/format.h>

#include "common/CsvDialect.h"
#include "common/GlobalDefine.h"
#include "common/LogPrefix.h"
#include "engine/Log.h"

namespace game {
namespace {

// Delimiter, quote, CR, LF: an item holding any of them is written quoted.
char SpecialChars[4] = {',', '"', '\r', '\n'};

// Ties each item type to its name in warnings and to the parser that decides whether a text
// converts. A type without a specialisation does not compile.
template <class T>
struct Item;
template <>
struct Item<int> {
  static constexpr std::string_view name = "int";
  static std::optional<int> From(const std::string& text) { return csv::ParseInt(text); }
};
template <>
struct Item<float> {
  static constexpr std::string_view name = "float";
  static std::optional<float> From(const std::string& text) { return csv::ParseFloat(text); }
};
template <>
struct Item<bool> {
  static constexpr std::string_view name = "bool";
  static std::optional<bool> From(const std::string& text) { return csv::ParseBool(text); }
};
template <>
struct Item<std::string> {
  static constexpr std::string_view name = "string";
  // Any text is a valid string, so a string list never skips an item.
  static std::optional<std::string> From(const std::string& text) { return text; }
};

// The converted items of the line; onSkip hears the index and text of each item left out.
// prefix names the list function in log lines.
template <class T, class OnSkip>
std::vector<T> Convert(std::string_view text, std::string_view prefix, OnSkip onSkip) {
  std::vector<T> list;
  // SplitFields gives one empty field for an empty text, which would turn an empty string list
  // into a list of one empty item.
  if (text.empty()) return list;
  const std::vector<std::string_view> fields = csv::SplitFields(text);
  // The index is the place in the line, not in the list: "1,x,3" read as int gives {1, 3} and
  // reports index 1 as skipped.
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string item = csv::CleanField(fields[i]);
    if (GlobalDefine::showCSVLog) engine::log::Info("{}list[{}] = {}", prefix, i, item);
    if (auto value = Item<T>::From(item)) {
      list.push_back(std::move(*value));
    } else {
      onSkip(i, item);
    }
  }
  return list;
}

// Quotes an item only when it needs it: a"b is written as "a""b", while ab stays bare. The view
// over SpecialChars is given its length because the array has no terminating zero.
std::string Written(std::string_view item) {
  if (item.find_first_of(std::string_view(SpecialChars, 4)) == std::string_view::npos)
    return std::string(item);
  const char quote = GlobalDefine::Quote();
  std::string out(1, quote);
  for (char c : item) {
    out += c;
    if (c == quote) out += quote;
  }
  return out += quote;
}

// Goes through the string overload so that numbers get the same quoting: with '.' as the
// delimiter, 1.5 is written inside quotes.
template <class T>
std::string JoinAsText(const std::vector<T>& items) {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  // For bool the reference binds to a temporary, since vector<bool> stores no bool objects; it
  // lives for one turn of the loop.
  for (const T& item : items) {
    if constexpr (std::is_same_v<T, bool>) {
      texts.emplace_back(item ? "True" : "False");
    } else {
      texts.push_back(fmt::format("{}", item));
    }
  }
  return GlobalDefine::ListToCSV(texts);
}

}  // namespace

template <class T>
std::vector<T> GlobalDefine::CSVToList(std::string_view text) {
  // Taken here because LogPrefix names the function that calls it; called inside Convert, it would
  // name that helper.
  const std::string prefix = LogPrefix();
  return Convert<T>(text, prefix, [&prefix](size_t index, const std::string& item) {
    engine::log::Warning("{}list[{}] = {} is Not Match Type : {}", prefix, index, item,
                         Item<T>::name);
  });
}

// The template's body is in this source file, so other files can link only against the types
// listed here. A new item type needs an Item specialisation and a line of its own.
template std::vector<int> GlobalDefine::CSVToList<int>(std::string_view);
template std::vector<float> GlobalDefine::CSVToList<float>(std::string_view);
template std::vector<bool> GlobalDefine::CSVToList<bool>(std::string_view);
template std::vector<std::string> GlobalDefine::CSVToList<std::string>(std::string_view);

std::vector<int> GlobalDefine::CSVToListInt(std::string_view text) {
  // Convert keeps only a view of the prefix; the temporary string lives until the whole call has
  // returned.
  return Convert<int>(text, LogPrefix(), [](size_t, const std::string&) {});
}

std::string GlobalDefine::ListToCSV(const std::vector<std::string>& items) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += Delimiter();
    line += Written(items[i]);
  }
  if (showCSVLog) engine::log::Info("{}{}", LogPrefix(), line);
  return line;
}

std::string GlobalDefine::ListToCSV(const std::vector<int>& items) {
  return JoinAsText(items);
}

std::string GlobalDefine::ListToCSV(const std::vector<float>& items) {
  return JoinAsText(items);
}

std::string GlobalDefine::ListToCSV(const std::vector<bool>& items) {
  return JoinAsText(items);
}

char GlobalDefine::Quote() {
  return SpecialChars[1];
}

void GlobalDefine::Quote(char quote) {
  SpecialChars[1] = quote;
}

char GlobalDefine::Delimiter() {
  return SpecialChars[0];
}

// Holds for every list written afterwards, whoever writes it. Reading is not affected: CSVToList
// still splits at commas.
void GlobalDefine::Delimiter(char delimiter) {
  SpecialChars[0] = delimiter;
}

}  // namespace game

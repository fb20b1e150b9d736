/*
 * Reads columns as text or typed values and turns a missing or unreadable one into a default value
 * plus a recorded failure. Int, Number and Bool differ only in the parser and the wording they
 * pass to Parsed.
 */
#include "data/RecordFields.h"

#include <fmt/format.h>

namespace game {

std::string RecordFields::Text(std::string_view column) {
  std::optional<std::string> text = FieldText(record_, column);
  if (!text) Fail(column, "missing");
  return text.value_or("");
}

template <class T, class Parse>
T RecordFields::Parsed(std::string_view column, Parse parse, std::string_view what) {
  const std::optional<std::string> text = FieldText(record_, column);
  if (!text) {
    Fail(column, "missing");
    return T{};
  }
  const std::optional<T> value = parse(*text);
  if (!value) Fail(column, fmt::format("'{}' is not {}", *text, what));
  return value.value_or(T{});
}

int RecordFields::Int(std::string_view column) {
  return Parsed<int>(column, csv::ParseInt, "a whole number");
}

float RecordFields::Number(std::string_view column) {
  return Parsed<float>(column, csv::ParseFloat, "a number");
}

bool RecordFields::Bool(std::string_view column) {
  return Parsed<bool>(column, csv::ParseBool, "True or False");
}

void RecordFields::Fail(std::string_view column, std::string_view what) {
  // Only the first failure is kept, as later ones may merely follow from the defaults it left
  // behind.
  if (error_.empty()) error_ = fmt::format("{}: column {}: {}", file_, column, what);
}

}  // namespace game

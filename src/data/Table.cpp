/*
 * Looks up one column of a record and gives its value as text, or none.
 */
#include "data/Table.h"

namespace game {

std::optional<std::string> FieldText(const Record& record, std::string_view column) {
  const auto it = record.find(column);
  if (it == record.end()) return std::nullopt;
  return csv::ToText(it->second);
}

}  // namespace game

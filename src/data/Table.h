#pragma once
// A table read from CSV: one record per data line, each a map from column name to a value.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CsvDialect.h"

namespace game {

/// One data line: column name to value; a repeated column keeps the later value.
using Record = std::map<std::string, csv::Value, std::less<>>;
/// The data lines in file order.
using Table = std::vector<Record>;

/// The text of a column of the record (readers parse it themselves); none when it is absent.
std::optional<std::string> FieldText(const Record& record, std::string_view column);

}  // namespace game

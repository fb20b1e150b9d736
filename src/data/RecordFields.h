#pragma once
// Reading typed columns of one record, keeping the first thing wrong as one line that names
// the file and the column. Readers ask for every column in turn and check Failed() once.

#include <optional>
#include <string>
#include <string_view>

#include "data/Table.h"

namespace game {

class RecordFields {
 public:
  RecordFields(const Record& record, std::string_view file) : record_(record), file_(file) {}

  /// Whether the record has the column.
  bool Has(std::string_view column) const { return record_.contains(column); }
  /// The column's text; "" and a failure when it is missing.
  std::string Text(std::string_view column);
  /// The column as a whole number; 0 and a failure when missing or not one.
  int Int(std::string_view column);
  /// The column as a number; 0 and a failure when missing or not one.
  float Number(std::string_view column);
  /// The column as "True"/"False"; false and a failure when missing or not one.
  bool Bool(std::string_view column);

  /// Records a failure of the column unless an earlier one is kept.
  void Fail(std::string_view column, std::string_view what);
  bool Failed() const { return !error_.empty(); }
  /// "<file>: column <COLUMN>: <what>" of the first failure; empty when none.
  const std::string& Error() const { return error_; }

 private:
  template <class T, class Parse>
  T Parsed(std::string_view column, Parse parse, std::string_view what);

  const Record& record_;
  std::string file_;
  std::string error_;
};

}  // namespace game

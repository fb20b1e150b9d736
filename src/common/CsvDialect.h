#pragma once
// The CSV dialect of the game's tables and of the lists kept as one CSV line: how a text breaks
// into lines and fields, how a field is cleaned, and which form a cleaned field is kept in.
// The splits are written out by hand rather than with the look-ahead pattern they mirror, so
// that a long CELL line costs one pass and no deep regex recursion.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game::csv {

/// A cleaned field: a 32-bit integer, a float or text, decided per field when it is read.
using Value = std::variant<std::int32_t, float, std::string>;

/// The lines of a text, broken at CR LF, LF CR, LF or CR (tried in that order). A final break
/// gives a last empty line; an empty text is one empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

/// The fields of a line, split at every comma followed by an even number of double quotes up
/// to the end of the line (a comma outside quotes). Always at least one field; none is cleaned.
std::vector<std::string_view> SplitFields(std::string_view line);

/// A field cleaned: double quotes stripped from its start, then its end; every backslash + 'n'
/// turned into a line feed; quotes stripped from both ends again; every other backslash removed.
std::string CleanField(std::string_view field);

/// A decimal 32-bit integer with optional sign and blanks around it; none for anything else,
/// out-of-range numbers included.
std::optional<std::int32_t> ParseInt(std::string_view text);

/// A decimal number (sign, digits, point, exponent; blanks around) as a float; none for
/// anything else, "inf" and "nan" included. Numbers beyond the float range give none.
std::optional<float> ParseFloat(std::string_view text);

/// "True" or "False" in any letter case, blanks around allowed; none for anything else.
std::optional<bool> ParseBool(std::string_view text);

/// The form a cleaned field is kept in: an integer if it is one, else a float, else the text
/// unchanged ("007" is 7, "x007" stays text, "1.5" is a float, "True" stays text).
Value ChooseForm(std::string cleaned);

/// A value as text again: integers in decimal, floats in their shortest form that reads back
/// to the same float, text as it is.
std::string ToText(const Value& value);

}  // namespace game::csv

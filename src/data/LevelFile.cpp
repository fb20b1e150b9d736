/*
 * Turns the first record of a table into a LevelFile, or into one line saying what was wrong with
 * it. ParseLevel reads the columns in turn through a single RecordFields, which keeps the first
 * failure, so reading carries on with default values and the result is judged at the end. The
 * board size has to be read before the cells, because the codes are counted against it and a bad
 * one is located by its width.
 */
#include "data/LevelFile.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "data/RecordFields.h"

namespace game {
namespace {

bool IsDigit(char c) {
  // isdigit is undefined for negative values, and a plain char may be negative for bytes above
  // 127, hence the cast.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A kind as two characters: "-1" or "00".."99".
std::optional<int> ParseKind(std::string_view text) {
  if (text == "-1") return -1;
  // Two characters are read without a length check, so the caller must pass exactly two; Decode
  // cuts them from a code whose length it has checked. "07" gives 7, while "-5" is refused because
  // '-' is no digit.
  if (!IsDigit(text[0]) || !IsDigit(text[1])) return std::nullopt;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

std::string KindText(int kind) {
  return kind < 0 ? "-1" : fmt::format("{:02}", kind);
}

// The digits after the leading 'x' of the column; count them when count is set.
std::vector<int> XDigits(RecordFields& fields, std::string_view column,
                         std::optional<size_t> count) {
  const std::string text = fields.Text(column);
  std::vector<int> digits;
  // starts_with is tested first, so an empty text never reaches begin() + 1. Without a count, a
  // lone "x" passes and gives no digits.
  const bool ok = text.starts_with('x') && (!count || text.size() == *count + 1) &&
                  std::all_of(text.begin() + 1, text.end(), IsDigit);
  if (!ok) {
    fields.Fail(column, count ? fmt::format("'{}' is not 'x' followed by {} digits", text, *count)
                              : fmt::format("'{}' is not 'x' followed by digits", text));
    return digits;
  }
  for (size_t i = 1; i < text.size(); ++i) digits.push_back(text[i] - '0');
  return digits;
}

// ITEM: one 'O' (usable) or 'X' per item button.
std::array<bool, 5> ItemFlags(RecordFields& fields) {
  const std::string text = fields.Text("ITEM");
  std::array<bool, 5> usable{};
  const bool ok = text.size() == usable.size() && text.find_first_not_of("OX") == std::string::npos;
  if (!ok) fields.Fail("ITEM", fmt::format("'{}' is not 5 characters of 'O' or 'X'", text));
  for (size_t k = 0; ok && k < usable.size(); ++k) usable[k] = text[k] == 'O';
  return usable;
}

// GRID_X and GRID_Y, or the standard 11 x 64 board when GRID_X is absent.
void GridSize(RecordFields& fields, LevelFile& level) {
  if (!fields.Has("GRID_X")) return;
  for (const auto& [column, size] :
       {std::pair{"GRID_X", &level.gridSizeX}, std::pair{"GRID_Y", &level.gridSizeY}}) {
    *size = fields.Int(column);
    // A column that could not be read arrives here as 0 and fails again, but the earlier, more
    // exact message is the one kept.
    if (*size < 1) fields.Fail(column, fmt::format("'{}' is not a board size", *size));
  }
  level.isPixelLevel = level.gridSizeX > 11;
}

// CELL split at ';' and decoded; the first bad code names its index, row and column.
void Cells(RecordFields& fields, LevelFile& level) {
  const std::string text = fields.Text("CELL");
  // Any earlier failure ends the work here; a board width of 0 would otherwise be a divisor when a
  // bad code is located below.
  if (fields.Failed()) return;
  for (size_t start = 0;;) {
    const size_t end = text.find(';', start);
    // For the last code end is npos, and the huge length makes substr take the rest. An empty text
    // or a trailing ';' yields an empty code, which Decode refuses.
    level.cellData.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Widened before multiplying, so large sizes do not overflow int. Fewer codes than slots are
  // accepted.
  const size_t slots = static_cast<size_t>(level.gridSizeX) * level.gridSizeY;
  if (level.cellData.size() > slots)
    return fields.Fail("CELL", fmt::format("{} codes for a {} x {} board", level.cellData.size(),
                                           level.gridSizeX, level.gridSizeY));
  for (size_t k = 0; k < level.cellData.size(); ++k) {
    std::string why;
    const std::optional<CellCode> cell = CellCode::Decode(level.cellData[k], &why);
    if (!cell)
      return fields.Fail("CELL",
                         fmt::format("code {} (row {}, column {}) '{}': {}", k, k / level.gridSizeX,
                                     k % level.gridSizeX, level.cellData[k], why));
    level.cells.push_back(*cell);
  }
}

}  // namespace

std::optional<CellCode> CellCode::Decode(std::string_view code, std::string* why) {
  const auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  if (code.size() != 7) return fail(fmt::format("{} characters, not 7", code.size()));
  if (code[0] != 'O' && code[0] != 'X') return fail(fmt::format("'{}' is not 'O' or 'X'", code[0]));
  CellCode cell;
  cell.bubbleOn = code[0] == 'O';
  for (int layer = 0; layer < 2; ++layer) {
    // Layer 0 takes characters 1 and 2, layer 1 characters 3 and 4: "O-1-13x" gives -1 and -1,
    // then colour 3 and no second colour.
    const std::string_view text = code.substr(1 + 2 * layer, 2);
    const std::optional<int> kind = ParseKind(text);
    if (!kind) return fail(fmt::format("layer-{} kind '{}' is not -1..99", layer, text));
    cell.specialBubbleNumber[layer] = *kind;
  }
  if (!IsDigit(code[5])) return fail(fmt::format("colour '{}' is not a digit", code[5]));
  cell.colorNumber[0] = code[5] - '0';
  if (code[6] != 'x' && !IsDigit(code[6]))
    return fail(fmt::format("second colour '{}' is not a digit or 'x'", code[6]));
  cell.colorNumber[1] = code[6] == 'x' ? -1 : code[6] - '0';
  return cell;
}

// The text decodes back to the same cell as long as the kinds lie in -1..99, the first colour in
// 0..9 and the second in -1..9; larger numbers would make it longer than seven characters.
std::string CellCode::Encode() const {
  return fmt::format("{}{}{}{}{}", bubbleOn ? 'O' : 'X', KindText(specialBubbleNumber[0]),
                     KindText(specialBubbleNumber[1]), colorNumber[0],
                     colorNumber[1] < 0 ? std::string("x") : std::to_string(colorNumber[1]));
}

LevelLoad ParseLevel(const Table& table, std::string_view file) {
  if (table.empty()) return LevelLoad::Failed(fmt::format("{}: no data line", file));
  RecordFields fields(table.front(), file);
  LevelFile level;
  level.level = fields.Int("LEVEL");
  GridSize(fields, level);
  Cells(fields, level);
  level.bubbleCount = fields.Int("BUBBLE_COUNT");
  level.levelBubbleColorNum = XDigits(fields, "BUBBLE_COLOR", std::nullopt);
  level.levelDifficulty = fields.Int("LEVEL_DIFFICULTY");
  for (size_t k = 0; k < level.starScore.size(); ++k)
    level.starScore[k] = fields.Int(fmt::format("STAR_SCORE_{}", k));
  level.maxScore = fields.Int("STAR_MAX");
  level.rewardCoin = fields.Int("REWARD_COIN");
  const std::vector<int> rewardItem = XDigits(fields, "REWARD_ITEM", level.rewardItem.size());
  // After a failure the vector is empty and nothing is copied; otherwise it has exactly as many
  // digits as the array has places.
  std::copy(rewardItem.begin(), rewardItem.end(), level.rewardItem.begin());
  level.itemUseAble = ItemFlags(fields);
  level.groupColor = fields.Int("GROUP_COLOR");
  level.matchRate = fields.Number("MATCH_RATE");
  if (fields.Failed()) return LevelLoad::Failed(fields.Error());
  return {std::move(level), {}};
}

}  // namespace game

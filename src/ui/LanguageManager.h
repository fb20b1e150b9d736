#pragma once
// The display language of the game scene: the text table "StringData" has one column per
// language, and every localised label of the scene takes one row of it. Labels built from
// layouts carry their row's key (the English text in the KEY column, engine::LocalizeKey) and
// are found in the scene each time a language is applied, so every window relabels at once;
// labels sharing a key share the row. The first start
// follows the device's language; from then on the stored choice ("language") holds. The
// table's first row, which no label takes (adjustLine), names each language in itself, for the
// language popup.
//
// Fonts: the engine's text renderer picks a label's font from the label's language, so a
// label's "font" here is its language code. The Thai font is every label set to "th" (Thai
// needs its own face and line breaking); any other language gives each label back the
// language it had at start-up, and the renderer falls back per script for the rest.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/Table.h"
#include "engine/Component.h"
#include "engine/ui/UiEvent.h"
#include "session/SessionUi.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class CSVReader;

class LanguageManager : public engine::Component, public TextCatalog {
 public:
  static constexpr int kLanguageCount = 18;
  static constexpr int kEnglish = 1;
  static constexpr int kThai = 10;
  /// Column names of the text table, by language index.
  static constexpr std::array<std::string_view, kLanguageCount> oLanguages{
      "한국어",   "영어",         "중국어(번체)", "일본어",     "이탈리아어", "중국어(간체)",
      "독일어",   "러시아어",     "말레이어",     "포르투갈어", "태국어",     "아랍어",
      "스페인어", "인도네시아어", "터키어",       "프랑스어",   "베트남어",   "힌디어"};
  /// The device language code of each index, as DeviceFacts::language gives it.
  static constexpr std::array<std::string_view, kLanguageCount> kSystemLanguages{
      "ko", "en", "zh-Hant", "ja", "it", "zh-Hans", "de", "ru", "ms",
      "pt", "th", "ar",      "es", "id", "tr",      "fr", "vi", "hi"};

  /// The column name in use (empty before the first LanguageSet).
  std::string language;
  /// The language index in use (-1 before the first LanguageSet).
  int currentLanguage = -1;
  /// False while a language is being applied.
  bool languageReady = false;
  /// Label i takes table row i + adjustLine.
  int adjustLine = 1;
  /// The text table, one record per row.
  Table data;
  /// The localised labels of the scene, in table order; a null entry is skipped.
  std::vector<engine::Text*> gameText;
  /// The texts last applied, in label order.
  std::vector<std::string> gameString;
  /// Each label's own language, remembered by Initialize (none for a missing label).
  std::vector<std::optional<std::string>> m_oOriginFontList;
  /// The label language used for every label while Thai is chosen.
  std::string m_oThaiFont = "th";
  /// The language popup's mark on each language's button, by language index (a missing one is
  /// skipped): only the language in use shows its mark.
  std::vector<engine::Node*> languageMarks;

  /// Reads "StringData" (no log line), remembers every label's language and applies the stored
  /// "language" (default -1: the device's language). A missing table is logged and leaves the
  /// labels as they are.
  void Initialize(CSVReader& reader) override;
  /// Applies language num to every label that has a table row and stores it as "language";
  /// -1, an index outside 0..17 (logged) or no choice made yet (IS_SET_LANGUAGE false) takes
  /// the device's language and stores IS_SET_LANGUAGE = true. A row without the column is
  /// logged and leaves its label alone.
  void LanguageSet(int num);
  /// The language index for the device's language (LanguageFor).
  int GetLanguageNum() const;
  /// The index for a device language code: its own row, or English for every code without one
  /// (generic "zh" included); Malay and Hindi are never chosen this way.
  static int LanguageFor(std::string_view systemLanguage);
  /// The text of the row whose KEY is key in the language in use, for labels made in code; the
  /// key itself (logged) when no row has it, or before a language is applied.
  std::string Text(std::string_view key) const override;
  /// Text(key) with its "{0}" replaced by the number ("Level {0}" → "Level 7", "第7關").
  std::string Format(std::string_view key, int number) const override;

 private:
  /// Relabels every live text of the scene that has a LocalizeKey with its key's row.
  void ApplyToKeyedLabels(int num);
  /// Shows the mark of language num and hides the others.
  void ShowLanguageMark(int num);
  /// The text of the row in the column in use; none (logged) when the row lacks it.
  std::optional<std::string> TextAt(size_t row) const;
  /// The row of a key; none when the table has no such key.
  std::optional<size_t> RowOfKey(std::string_view key) const;
  /// The label's language for language num: Thai's for Thai, else its own; a label left at
  /// the default language takes num's, so Han characters get the face of the chosen language
  /// and Arabic its direction.
  std::string LabelLanguage(int num, const std::string& own) const;
  /// The table row of label i (a negative adjustLine counts as 0).
  size_t RowOf(size_t label) const { return label + static_cast<size_t>(std::max(adjustLine, 0)); }
  /// The text of label i's row in the column in use; none (logged) when the row lacks it.
  std::optional<std::string> RowText(size_t label) const;
  /// Label i's remembered language; none when Initialize saw no such label.
  std::optional<std::string> OwnLanguage(size_t label) const;

  /// Row by KEY, filled when the table is read.
  std::unordered_map<std::string, size_t> keyRows_;
};

}  // namespace game

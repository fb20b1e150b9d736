/*
 * Loads the string table and puts the chosen language's texts on the labels. Initialize indexes
 * the rows by key and notes the labels' own languages, then calls LanguageSet, which settles on a
 * language and relabels two groups: gameText by row position, and nodes with a LocalizeKey by key.
 * Text and Format answer code that asks by key, from the same language column. Listeners are
 * called last, when labels and state agree.
 */
#include "ui/LanguageManager.h"

#include <algorithm>

#include "common/LogPrefix.h"
#include "data/CSVReader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "progress/PlayerPrefsKeys.h"

namespace game {

namespace {

constexpr const char* kTable = "StringData";
constexpr const char* kKeyColumn = "KEY";

/// Rides on a keyed label from the first time it is relabelled: the language it had then.
class OwnLabelLanguage : public engine::Component {
 public:
  explicit OwnLabelLanguage(std::string own) : language(std::move(own)) {}
  std::string language;
};

}  // namespace

void LanguageManager::Initialize(CSVReader& reader) {
  TableLoad table = reader.Read(kTable, true);
  if (!table) engine::log::Error("{}{}", LogPrefix(), table.error);
  // A failed read leaves an empty table, so the rest still runs and the labels keep their texts.
  data = std::move(table.value).value_or(Table{});
  keyRows_.clear();
  for (size_t row = 0; row < data.size(); ++row)
    if (std::optional<std::string> key = FieldText(data[row], kKeyColumn))
      keyRows_.emplace(*key, row);

  m_oOriginFontList.clear();
  // Null labels get an entry too, so the indices match gameText. This must come before
  // LanguageSet, which overwrites label->language.
  for (const engine::Text* label : gameText)
    m_oOriginFontList.push_back(label ? std::optional(label->language) : std::nullopt);
  LanguageSet(keys::Read(engine().Prefs(), keys::kLanguage));
}

void LanguageManager::LanguageSet(int num) {
  languageReady = false;
  engine::PrefsStore& prefs = engine().Prefs();
  if (num < -1 || num >= kLanguageCount) {
    engine::log::Error("{}\"language\" {} is no language: the device's is used", LogPrefix(), num);
    num = -1;
  }
  // Until the flag is set, the device's language wins over num. Initialize makes that first call,
  // so a later choice in the popup counts.
  if (num == -1 || !keys::Read(prefs, keys::kIsSetLanguage)) {
    num = GetLanguageNum();
    keys::Write(prefs, keys::kIsSetLanguage, true);
  }
  language = oLanguages[num];
  keys::Write(prefs, keys::kLanguage, num);
  gameString.clear();

  // Guards the unsigned subtraction against wrapping: if RowOf(0) were 2, ten rows would serve 8
  // labels and one row none.
  const size_t rows = data.size() > RowOf(0) ? data.size() - RowOf(0) : 0;
  const size_t labels = std::min(gameText.size(), rows);
  if (labels < gameText.size())
    engine::log::Warning("{}{}.csv has rows for {} of {} labels", LogPrefix(), kTable, labels,
                         gameText.size());
  for (size_t i = 0; i < labels; ++i) {
    std::optional<std::string> text = RowText(i);
    engine::Text* label = gameText[i];
    if (label && text) {
      label->language = LabelLanguage(num, OwnLanguage(i).value_or(label->language));
      label->SetText(*text);
    }
    // Added even for a null label or a missing text, so gameString keeps gameText's indices.
    gameString.push_back(text.value_or(""));
  }
  ApplyToKeyedLabels(num);
  ShowLanguageMark(num);
  currentLanguage = num;
  languageReady = true;
  onLanguageChanged.Invoke();
}

void LanguageManager::ApplyToKeyedLabels(int num) {
  std::vector<engine::LocalizeKey*> keys;
  scene().Root().GetComponentsInChildren(keys, true);
  for (const engine::LocalizeKey* key : keys) {
    engine::Node& node = key->node();
    auto* label = node.GetComponent<engine::Text>();
    if (!label || node.IsDestroyed()) continue;
    std::optional<size_t> row = RowOfKey(key->key);
    if (!row) {
      engine::log::Error("{}{}.csv: no row for the key \"{}\" of {}", LogPrefix(), kTable, key->key,
                         node.Path());
      continue;
    }
    std::optional<std::string> text = TextAt(*row);
    if (!text) continue;
    auto* own = node.GetComponent<OwnLabelLanguage>();
    // Recorded before the next line overwrites it; otherwise a label changed from "en" once would
    // not follow the next choice.
    if (!own) own = &node.AddComponent<OwnLabelLanguage>(label->language);
    label->language = LabelLanguage(num, own->language);
    label->SetText(*text);
  }
}

void LanguageManager::ShowLanguageMark(int num) {
  for (size_t i = 0; i < languageMarks.size(); ++i)
    if (engine::Node* mark = languageMarks[i]) mark->SetActive(static_cast<int>(i) == num);
}

std::string LanguageManager::Text(std::string_view key) const {
  std::optional<size_t> row = RowOfKey(key);
  // Before the first LanguageSet there is no column to read, so the key itself is returned.
  std::optional<std::string> text = row && !language.empty() ? TextAt(*row) : std::nullopt;
  if (text) return *text;
  engine::log::Error("{}{}.csv: no text for the key \"{}\"", LogPrefix(), kTable, key);
  return std::string(key);
}

std::string LanguageManager::Format(std::string_view key, int number) const {
  std::string text = Text(key);
  // Only the first "{0}" is replaced; a text without one comes back unchanged.
  if (size_t at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, std::to_string(number));
  return text;
}

std::string LanguageManager::LabelLanguage(int num, const std::string& own) const {
  if (num == kThai) return m_oThaiFont;
  constexpr std::string_view kDefaultLabelLanguage = "en";
  bool chosen = num >= 0 && num < kLanguageCount;
  // Labels whose own language is "en" follow the choice, others keep theirs. Judging by own, not
  // by the current value, also undoes the Thai font on the next change.
  return own == kDefaultLabelLanguage && chosen ? std::string(kSystemLanguages[num]) : own;
}

std::optional<size_t> LanguageManager::RowOfKey(std::string_view key) const {
  auto found = keyRows_.find(std::string(key));
  return found == keyRows_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> LanguageManager::RowText(size_t label) const {
  return TextAt(RowOf(label));
}

std::optional<std::string> LanguageManager::TextAt(size_t row) const {
  // The row is not checked here: callers pass one from keyRows_ or below LanguageSet's limit.
  std::optional<std::string> text = FieldText(data[row], language);
  if (!text)
    engine::log::Error("{}{}.csv row {}: no column \"{}\"", LogPrefix(), kTable, row, language);
  return text;
}

std::optional<std::string> LanguageManager::OwnLanguage(size_t label) const {
  return label < m_oOriginFontList.size() ? m_oOriginFontList[label] : std::nullopt;
}

int LanguageManager::GetLanguageNum() const {
  return LanguageFor(engine().Services().device->Facts().language);
}

int LanguageManager::LanguageFor(std::string_view systemLanguage) {
  // Malay and Hindi are only ever chosen in the language popup.
  constexpr int kMalay = 8;
  // Both are positions in kSystemLanguages and must move with its order.
  constexpr int kHindi = 17;
  // The comparison is exact; a device language with no equal entry gives English.
  for (int i = 0; i < kLanguageCount; ++i)
    if (i != kMalay && i != kHindi && kSystemLanguages[i] == systemLanguage) return i;
  return kEnglish;
}

}  // namespace game

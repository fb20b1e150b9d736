#include "ui/LanguageManager.h"

#include <algorithm>

#include "common/LogPrefix.h"
#include "data/CSVReader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "session/GameManager.h"

namespace game {

namespace {

constexpr const char* kTable = "StringData";

}  // namespace

void LanguageManager::Initialize() {
  if (!csvReader) {
    if (auto* gm = scene().FindObjectOfType<GameManager>(true)) csvReader = &gm->csvReader;
  }
  if (csvReader)
    data = csvReader->Read(kTable, true);
  else
    engine::log::Error("{}no table reader: {} is not read", LogPrefix(), kTable);

  m_oOriginFontList.clear();
  for (const engine::Text* label : gameText)
    m_oOriginFontList.push_back(label ? std::optional(label->language) : std::nullopt);
  LanguageSet(engine().Prefs().GetInt("language", -1));
}

void LanguageManager::LanguageSet(int num) {
  languageReady = false;
  engine::PrefsStore& prefs = engine().Prefs();
  if (num < -1 || num >= kLanguageCount) {
    engine::log::Error("{}\"language\" {} is no language: the device's is used", LogPrefix(), num);
    num = -1;
  }
  if (num == -1 || !prefs.GetBool("IS_SET_LANGUAGE", false)) {
    num = GetLanguageNum();
    prefs.SetBool("IS_SET_LANGUAGE", true);
  }
  language = oLanguages[num];
  prefs.SetInt("language", num);
  gameString.clear();

  const size_t rows = data.size() > RowOf(0) ? data.size() - RowOf(0) : 0;
  const size_t labels = std::min(gameText.size(), rows);
  if (labels < gameText.size())
    engine::log::Warning("{}{}.csv has rows for {} of {} labels", LogPrefix(), kTable, labels,
                         gameText.size());
  for (size_t i = 0; i < labels; ++i) {
    std::optional<std::string> text = RowText(i);
    engine::Text* label = gameText[i];
    if (label && text) {
      label->language = num == kThai ? m_oThaiFont : OwnLanguage(i).value_or(label->language);
      label->SetText(*text);
    }
    gameString.push_back(text.value_or(""));
  }
  currentLanguage = num;
  languageReady = true;
}

std::optional<std::string> LanguageManager::RowText(size_t label) const {
  const size_t row = RowOf(label);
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
  constexpr int kHindi = 17;
  for (int i = 0; i < kLanguageCount; ++i)
    if (i != kMalay && i != kHindi && kSystemLanguages[i] == systemLanguage) return i;
  return kEnglish;
}

}  // namespace game

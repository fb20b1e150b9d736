// The display language: the first start follows the device, the choice persists across
// restarts, Thai switches every label's font and back, and the shipped text table is whole.

#include "ui/LanguageManager.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "data/CSVReader.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Scratch.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace {

using game::LanguageManager;

/// A game scene with the language manager and three labels taking the table rows "Level",
/// "Tap to start" and "Few shots left!", the second in Korean script, the third missing.
struct LanguageScene {
  // Sets up the engine, the scene, the manager and its labels but does not call Initialize. A test
  // can therefore still change the stored prefs, the labels' texts or the reader's directory, and
  // then start the manager itself. With a null prefs the engine keeps the store it came with.
  explicit LanguageScene(std::unique_ptr<engine::PrefsStore> prefs = nullptr,
                         const std::string& deviceLanguage = "en") {
    // The store is swapped before the scene is loaded and the manager exists, so nothing in the
    // scene works with the earlier one.
    if (prefs) engine.SetPrefs(std::move(prefs));
    Device().language = deviceLanguage;
    engine.Scenes().Register("02.GameScene", [](engine::Scene&) {});
    engine::Node& root = engine.Scenes().LoadScene("02.GameScene")->Root();
    languages = &root.AddChild("LanguageManager").AddComponent<LanguageManager>();
    // The two labels stand for two cases: "en" is the default, which follows the chosen language,
    // while "ko" is a language of the label's own, which it keeps except under Thai.
    for (const char* own : {"en", "ko"}) {
      engine::Text& label = root.AddChild("Label").AddComponent<engine::Text>();
      label.language = own;
      labels.push_back(&label);
    }
    // Labels and table rows are matched by position, so the null keeps the third row's place.
    languages->gameText = {labels[0], labels[1], nullptr};
  }

  /// A label built from a layout: its text names its row by key.
  engine::Text& Keyed(engine::Node& parent, const std::string& key, const std::string& own) {
    // The key and the text sit on the same node, and the label is not entered in gameText. It can
    // get its text only through the key, not through a position in the table.
    engine::Node& node = parent.AddChild(key);
    node.AddComponent<engine::LocalizeKey>().key = key;
    engine::Text& label = node.AddComponent<engine::Text>();
    label.language = own;
    return label;
  }

  engine::DeviceFacts& Device() {
    // The cast is not checked at run time: it relies on the engine's device service being a
    // TestDeviceInfo. The result is a reference, so an assignment changes what the manager will
    // read.
    return static_cast<engine::TestDeviceInfo&>(*engine.Services().device).facts;
  }
  std::vector<std::string> LabelLanguages() const {
    return {labels[0]->language, labels[1]->language};
  }
  std::vector<std::string> LabelTexts() const {
    return {labels[0]->GetText(), labels[1]->GetText()};
  }

  // Declared first, so it is built before the constructor's body uses it and destroyed after the
  // other members. The pointers below refer to components in its scene and do not own them.
  engine::Engine engine;
  // Reads the project's own data directory, so the texts expected in these tests are those of the
  // shipped table and change with it.
  game::CSVReader reader{PLINKWHIRL_SOURCE_DATA_DIR};
  LanguageManager* languages = nullptr;
  std::vector<engine::Text*> labels;
};

// Codes are matched whole and with their case: "zh-Hant" gives 2 and "zh-Hans" 5, but a bare "zh"
// falls back to 1, and so does "KO" although "ko" gives 0. The expected indices are positions in
// the table's order of languages, the same numbers that LanguageSet takes and the prefs store.
TEST(LanguageManager, DeviceLanguageMapsToItsRowOrEnglish) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"ko", 0},
      {"en", 1},
      {"zh-Hant", 2},
      {"ja", 3},
      {"it", 4},
      {"zh-Hans", 5},
      {"de", 6},
      {"ru", 7},
      {"pt", 9},
      {"th", 10},
      {"ar", 11},
      {"es", 12},
      {"id", 13},
      {"tr", 14},
      {"fr", 15},
      {"vi", 16},
      // No row of their own, or never chosen from the device: English.
      {"zh", 1},
      {"ms", 1},
      {"hi", 1},
      {"sw", 1},
      {"", 1},
      {"KO", 1}};
  for (const auto& [code, index] : cases)
    EXPECT_EQ(LanguageManager::LanguageFor(code), index) << '"' << code << '"';
}

TEST(LanguageManager, FirstStartWithoutARowOfItsOwnChoosesEnglish) {
  for (const char* device : {"zh", "hi", "sw"}) {
    LanguageScene game(nullptr, device);
    game.languages->Initialize(game.reader);
    EXPECT_EQ(game.languages->currentLanguage, LanguageManager::kEnglish) << device;
    // The language is named by its column header in the table, and "영어" is the column of the
    // English texts.
    EXPECT_EQ(game.languages->language, "영어");
    EXPECT_TRUE(game.languages->languageReady);
    // The flag and the index are both needed for the next start to keep this choice. The fallbacks
    // false and -1 differ from the expected values, so the checks pass only if something was
    // really stored.
    EXPECT_TRUE(game.engine.Prefs().GetBool("IS_SET_LANGUAGE", false));
    EXPECT_EQ(game.engine.Prefs().GetInt("language", -1), LanguageManager::kEnglish);
    EXPECT_EQ(game.LabelTexts(), (std::vector<std::string>{"Level", "Tap to start"}));
    // The missing label still counts: its row's text is kept in order.
    EXPECT_EQ(game.languages->gameString,
              (std::vector<std::string>{"Level", "Tap to start", "Few shots left!"}));
  }
}

// Under Thai even the label with its own Korean setting turns to "th", so the manager has to
// remember what each label had before. The languages go from en, ko to th, th, then ko, ko, and at
// last ja, ko.
TEST(LanguageManager, ThaiSetsEveryLabelToThaiAndAnotherLanguageRestoresEach) {
  LanguageScene game(nullptr, "th");
  game.languages->Initialize(game.reader);
  EXPECT_EQ(game.languages->currentLanguage, LanguageManager::kThai);
  EXPECT_EQ(game.LabelLanguages(), (std::vector<std::string>{"th", "th"}));
  EXPECT_EQ(game.LabelTexts(), (std::vector<std::string>{"ด่าน", "แตะเพื่อเริ่ม"}));

  // Labels left at the default take the chosen language (so Han characters get its face);
  // a label set to a language of its own keeps it.
  game.languages->LanguageSet(0);
  EXPECT_EQ(game.LabelLanguages(), (std::vector<std::string>{"ko", "ko"}));
  EXPECT_EQ(game.LabelTexts(), (std::vector<std::string>{"레벨", "터치하여 시작"}));
  // After index 0 both labels read "ko" for different reasons: one follows the choice, the other
  // has its own setting back. Japanese tells them apart, as only the first label moves on to "ja".
  game.languages->LanguageSet(3);
  EXPECT_EQ(game.LabelLanguages(), (std::vector<std::string>{"ja", "ko"}));
  game.languages->LanguageSet(0);
  EXPECT_EQ(game.engine.Prefs().GetInt("language", -1), 0);
}

// The language popup marks the language in use from the start and right after every change;
// a missing mark is skipped and keeps the others in their places.
TEST(LanguageManager, OnlyTheLanguageInUseShowsItsMark) {
  LanguageScene game(nullptr, "de");
  engine::Node& popup = game.engine.Scenes().GetActiveScene()->Root().AddChild("Languages");
  // The marks are filled through this reference before Initialize runs, because Initialize already
  // has to show the first one. A mark's position in the list is the index of its language.
  std::vector<engine::Node*>& marks = game.languages->languageMarks;
  for (int i = 0; i < LanguageManager::kLanguageCount; ++i)
    marks.push_back(i == 4 ? nullptr : &popup.AddChild("Chosen_" + std::to_string(i)));
  // Collects the indices of all shown marks, so a mark left on from the previous choice fails the
  // comparison just as a wrong one does.
  auto shown = [&marks] {
    std::vector<int> on;
    for (size_t i = 0; i < marks.size(); ++i)
      if (marks[i] && marks[i]->ActiveSelf()) on.push_back(static_cast<int>(i));
    return on;
  };
  game.languages->Initialize(game.reader);
  EXPECT_EQ(shown(), std::vector<int>{6});
  // Choosing 4, whose mark is null, must still hide the mark of 1 and leave none shown. Choosing 0
  // afterwards shows that the gap did no lasting harm.
  for (int chosen : {11, 1, 4, 0}) {
    game.languages->LanguageSet(chosen);
    EXPECT_EQ(shown(), chosen == 4 ? std::vector<int>{} : std::vector<int>{chosen}) << chosen;
  }
}

// A stored index counts only when the flag is set and the index names a language; otherwise the
// device decides, here Japanese with index 3. So 12 with the flag stays 12, and 12 without it
// becomes 3.
TEST(LanguageManager, StoredChoiceNeedsTheChosenFlagAndAValidIndex) {
  struct Case {
    int stored;
    bool chosen;
    int expected;  // on a Japanese device
  };
  for (const Case& c : {Case{12, true, 12}, Case{12, false, 3}, Case{-1, true, 3},
                        Case{18, true, 3}, Case{-7, true, 3}}) {
    LanguageScene game(nullptr, "ja");
    // Both prefs are written before Initialize, as if an earlier run had left them.
    game.engine.Prefs().SetInt("language", c.stored);
    game.engine.Prefs().SetBool("IS_SET_LANGUAGE", c.chosen);
    LogLines logs;
    game.languages->Initialize(game.reader);
    EXPECT_EQ(game.languages->currentLanguage, c.expected) << c.stored << ' ' << c.chosen;
    // The fallback is also written back: a stored 18 has become 3 in the prefs, so the next start
    // finds a valid index.
    EXPECT_EQ(game.engine.Prefs().GetInt("language", -1), c.expected);
    // The -1 means that nothing was chosen and passes without an error, while 18 and -7 are no
    // possible choice and log one each. The last valid index is 17.
    EXPECT_EQ(logs.Count(engine::log::Level::Error), c.stored < -1 || c.stored > 17 ? 1 : 0);
  }
}

// Two engines use the same file one after the other. The device is Korean both times and would
// give 0, so the 15 at the second start can only come from the file.
TEST(LanguageManager, ChoiceSurvivesARestart) {
  enginetest::ScratchDir dir;
  const auto file = dir / "prefs.db";
  {
    // The inner block ends the first engine, and with it the store it was given, before the file
    // is opened again.
    LanguageScene first(engine::PrefsStore::Open(file), "ko");
    first.languages->Initialize(first.reader);
    EXPECT_EQ(first.languages->currentLanguage, 0);
    first.languages->LanguageSet(15);  // the player picks French
  }
  LanguageScene second(engine::PrefsStore::Open(file), "ko");
  second.languages->Initialize(second.reader);
  EXPECT_EQ(second.languages->currentLanguage, 15);
  EXPECT_EQ(second.LabelTexts(), (std::vector<std::string>{"Niveau", "Touchez pour commencer"}));
}

TEST(LanguageManager, RowsWithoutTheLanguageOrBeyondTheTableLeaveLabelsAlone) {
  LanguageScene game;
  game.labels[0]->SetText("old");
  game.labels[1]->SetText("older");
  // The table is set directly and Initialize is not called. Row 0 holds the language's name, so
  // the labels start at row 1, and "Level" there has no second field. One row is left for three
  // labels: the first finds no text and keeps "old", the second has no row and keeps "older".
  game.languages->data = game::CSVReader::Parse("KEY,영어\nLanguageName,English\nLevel\n");
  LogLines logs;
  game.languages->LanguageSet(1);
  EXPECT_EQ(game.LabelTexts(), (std::vector<std::string>{"old", "older"}));
  // The row without a text still takes its place in the list as an empty string; labels without a
  // row add nothing.
  EXPECT_EQ(game.languages->gameString, std::vector<std::string>{""});
  EXPECT_TRUE(logs.Contains(engine::log::Level::Error, "StringData.csv row 1: no column \"영어\""));
  EXPECT_TRUE(logs.Contains(engine::log::Level::Warning, "rows for 1 of 3 labels"));
  // The manager counts as ready despite the gaps, so whatever waits for the flag is not held up by
  // a faulty table.
  EXPECT_TRUE(game.languages->languageReady);
}

TEST(LanguageManager, MissingTableLeavesLabelsAndStillChoosesALanguage) {
  LanguageScene game;
  // Changed before Initialize, which is what reads the table.
  game.reader.dataDir = "/nonexistent";
  game.labels[0]->SetText("old");
  LogLines logs;
  game.languages->Initialize(game.reader);
  EXPECT_EQ(game.labels[0]->GetText(), "old");
  // The choice depends on the device and the prefs, not on the table, so it is made even when no
  // text can be shown.
  EXPECT_EQ(game.languages->currentLanguage, LanguageManager::kEnglish);
  EXPECT_TRUE(logs.Contains(engine::log::Level::Error, "StringData.csv: file is missing"));
}

// The first session starts in Thai and changes to French, the second opens the same store. The
// restarted labels must show the texts of the first session although the device is still Thai.
TEST(LanguageManager, KeyedLabelsOfEveryWindowRelabelAtOnceAndKeepTheirOwnLanguage) {
  enginetest::ScratchDir dir;
  const auto file = dir / "prefs.db";
  std::vector<std::string> texts;
  {
    LanguageScene game(engine::PrefsStore::Open(file), "th");
    // A sibling of the manager's node, so the manager must reach labels that are not below it.
    engine::Node& root = game.languages->node().Parent()->AddChild("Windows");
    engine::Node& hidden = root.AddChild("HiddenPopup");
    // The popup is inactive while the language changes. Its labels must be relabelled all the
    // same, or it would open with the old texts.
    hidden.SetActive(false);
    engine::Text* labels[] = {&game.Keyed(root, "Level", "en"), &game.Keyed(hidden, "Level", "ko"),
                              &game.Keyed(hidden, "Settings", "en")};
    // A key without a row leaves the label's text as it was and is logged, while a direct call of
    // Text returns the key itself.
    engine::Text& unknown = game.Keyed(root, "No such key", "en");
    unknown.SetText("kept");
    LogLines logs;
    game.languages->Initialize(game.reader);
    EXPECT_EQ(labels[0]->language, "th");
    // Both labels carry the key "Level", so they get the same text although their own languages
    // differ.
    EXPECT_EQ(labels[0]->GetText(), labels[1]->GetText());
    EXPECT_EQ(game.languages->Text("Level"), labels[0]->GetText());
    game.languages->LanguageSet(15);  // the player picks French in the language popup
    EXPECT_EQ(labels[0]->GetText(), "Niveau");
    EXPECT_EQ(labels[1]->GetText(), "Niveau");
    // A label left at the default takes French; one set to Korean keeps it.
    EXPECT_EQ((std::vector<std::string>{labels[0]->language, labels[1]->language}),
              (std::vector<std::string>{"fr", "ko"}));
    EXPECT_EQ(unknown.GetText(), "kept");
    EXPECT_TRUE(logs.Contains(engine::log::Level::Error, "no row for the key \"No such key\""));
    EXPECT_EQ(game.languages->Text("No such key"), "No such key");
    // The texts are copied out as strings, since the labels go away with the scene at the end of
    // the block.
    for (engine::Text* label : labels) texts.push_back(label->GetText());
  }
  LanguageScene again(engine::PrefsStore::Open(file), "th");
  engine::Node& root = again.languages->node().Parent()->AddChild("Windows");
  engine::Text* labels[] = {&again.Keyed(root, "Level", "en"), &again.Keyed(root, "Level", "ko"),
                            &again.Keyed(root, "Settings", "en")};
  again.languages->Initialize(again.reader);
  std::vector<std::string> restarted;
  for (engine::Text* label : labels) restarted.push_back(label->GetText());
  EXPECT_EQ(restarted, texts);
}

TEST(StringData, HasEveryLanguageColumnAndNoEmptyText) {
  // The header is read as plain text and not through the CSVReader, so the exact order of the
  // columns is compared. A byte order mark or a carriage return in the file would show up as a
  // difference too.
  std::ifstream in(std::string(PLINKWHIRL_SOURCE_DATA_DIR) + "/StringData.csv");
  std::string header;
  std::getline(in, header);
  std::string expected = "KEY";
  for (std::string_view column : LanguageManager::oLanguages) expected += "," + std::string(column);
  EXPECT_EQ(header, expected);

  LogLines logs;
  // If the read fails, the empty table stands in for it and the size check below ends the test.
  const game::Table table = game::CSVReader(PLINKWHIRL_SOURCE_DATA_DIR)
                                .Read("StringData", true)
                                .value.value_or(game::Table{});
  EXPECT_TRUE(logs.Lines().empty());  // read without its log line
  // Without a minimum, an empty table would pass the loop below without a single check.
  ASSERT_GE(table.size(), 12u);
  for (const game::Record& row : table) {
    const std::string key = game::FieldText(row, "KEY").value_or("?");
    // One field for the key and one for each language, so a row with a comma too few or too many
    // is caught here.
    EXPECT_EQ(row.size(), 1u + LanguageManager::kLanguageCount) << key;
    // A field that is absent and one that is empty are treated alike: both become "" and fail.
    for (std::string_view column : LanguageManager::oLanguages)
      EXPECT_NE(game::FieldText(row, column).value_or(""), "") << key << " / " << column;
  }
}

}  // namespace

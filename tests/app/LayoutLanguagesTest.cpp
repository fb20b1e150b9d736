// Every window, the lobby pages, the title and the level HUD in all 18 languages, reached as a
// player reaches them: no label's text spills out of its rect at the smallest size it may take,
// and no line holds only closing punctuation. Pictures of every screen are kept under
// build/artifacts/layouts/<language>/ for anyone to look at.

#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/TitleScene.h"
#include "common/TutorialTables.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/FontLayout.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/LanguageManager.h"
#include "ui/PPIcon.h"
#include "ui/PPPopup.h"
#include "ui/UIManager.h"
#include "ui/VideoStandIn.h"

namespace {

namespace fs = std::filesystem;
using game::LanguageManager;

const fs::path kDataDir = PLINKWHIRL_SOURCE_DATA_DIR;
const fs::path kPictures = fs::path(PLINKWHIRL_BINARY_DIR) / "artifacts" / "layouts";
// A small phone's screen keeps the pictures quick to draw; labels are checked on it and on the
// 720 units wide screen the layouts are made for.
const engine::Screen kScreen{540, 960, {0, 0, 540, 960}};
constexpr float kReferenceWidth = 720;

// The layout file of each window, by the name of its root node.
std::map<std::string, std::string> LayoutFilesByRoot() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(kDataDir / "ui")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    files[nlohmann::json::parse(in).at("name").get<std::string>()] =
        entry.path().filename().string();
  }
  return files;
}

// Where a label comes from: the layout file of its nearest window, or the code of its scene.
std::string SourceOf(const engine::Node& label) {
  static const std::map<std::string, std::string> files = LayoutFilesByRoot();
  for (const engine::Node* node = &label; node; node = node->Parent())
    if (auto file = files.find(node->name); file != files.end()) return file->second;
  return "(built in code)";
}

bool OnlyClosingPunctuation(const std::string& line) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(line);
  bool closing = false;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (u_isWhitespace(c)) continue;
    if (!engine::IsClosingPunctuation(static_cast<char32_t>(c))) return false;
    closing = true;
  }
  return closing;
}

// What is wrong with a label as it is drawn; nothing when it is clean.
std::optional<std::string> Fault(engine::TextRenderer& fonts, const engine::Text& label,
                                 const engine::Affine2& toScreen) {
  const engine::TextMetrics laid = fonts.Metrics(label.Command(toScreen));
  const engine::Vec2 room = label.Layout().Size();
  if (laid.wordBroken)
    return fmt::format("a word is broken between letters at size {}", laid.fontSize);
  if (!laid.fits)
    return fmt::format("spills out of its rect of {} x {} at size {}: its lines take {} x {}",
                       room.x, room.y, laid.fontSize, laid.size.x, laid.size.y);
  for (size_t i = 0; i < laid.lines.size(); ++i)
    if (OnlyClosingPunctuation(laid.lines[i]))
      return fmt::format("line {} holds only closing punctuation: \"{}\"", i + 1, laid.lines[i]);
  return std::nullopt;
}

// A frame's pixels, rows of RGB from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<png_byte> pixels;
};

Picture Capture(engine::Engine& engine, engine::SdlRenderer& screen) {
  screen.Draw(engine);
  Picture picture;
  SDL_GetRendererOutputSize(screen.Native(), &picture.width, &picture.height);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  if (SDL_RenderReadPixels(screen.Native(), nullptr, SDL_PIXELFORMAT_RGB24, picture.pixels.data(),
                           picture.width * 3) != 0)
    picture.pixels.clear();
  return picture;
}

// libpng reports failures by a long jump back here: nothing on the way may need destroying.
bool WritePng(FILE* out, int width, int height, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, 1);  // quick rather than small: the pictures are many
  png_set_filter(png, 0, PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool Save(const Picture& picture, const fs::path& file) {
  if (picture.pixels.empty()) return false;
  std::vector<png_bytep> rows;
  for (int y = 0; y < picture.height; ++y)
    rows.push_back(
        const_cast<png_bytep>(&picture.pixels[static_cast<size_t>(y) * picture.width * 3]));
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const bool written = WritePng(out, picture.width, picture.height, rows.data());
  return std::fclose(out) == 0 && written;
}

class LayoutLanguages : public ::testing::TestWithParam<int> {
 protected:
  LayoutLanguages()
      : engine(engine::EngineConfig{kScreen, {}}),
        screen(engine, {.headless = true}),
        language(LanguageManager::kSystemLanguages[static_cast<size_t>(GetParam())]),
        pictures(kPictures / language) {
    fs::create_directories(pictures);
    EXPECT_TRUE(engine.LoadAtlases({fs::path(PLINKWHIRL_BINARY_DIR) / "data" / "atlas"}));
    app::AddStandardCommands(script, engine, nullptr);
    app::AddGameCommands(script, engine);
    app::RegisterTitleScene(engine.Scenes(), kDataDir);
    app::GameSceneSettings settings;
    settings.dataDir = kDataDir;
    app::RegisterGameScene(engine.Scenes(), settings);
  }
  ~LayoutLanguages() override {
    for (auto& [name, saved] : saving_) EXPECT_TRUE(saved.get()) << "picture " << name;
    std::cout << "[ pictures ] " << pictures.string() << "\n";
  }

  /// Runs one script line; false (and a failure) when it fails.
  bool Run(std::string_view line) {
    std::optional<std::string> error = script.RunLine(line);
    if (error) ADD_FAILURE() << language << ": " << *error;
    return !error;
  }

  /// Frames until the game scene's window is the named one; false (and a failure) after the
  /// seconds.
  bool UntilWindow(const game::UIManager& ui, game::Window name, double seconds = 10) {
    for (int frame = 0; frame < seconds * 60 && ui.currentWindow != name; ++frame) engine.Step();
    if (ui.currentWindow != name)
      ADD_FAILURE() << language << ": no window '" << name << "' after " << seconds << " s";
    return ui.currentWindow == name;
  }

  /// Checks every label shown and keeps a picture of the screen under the name.
  void Look(const std::string& name) {
    Check();
    // Written meanwhile: the encoding is a good part of a picture's cost.
    saving_.emplace_back(name, std::async(std::launch::async, Save, Capture(engine, screen),
                                          pictures / (name + ".png")));
  }

  /// Checks every label on the screen as it is drawn there, and as it would be on the screen
  /// the layouts are made for; each label once per text and place.
  void Check() {
    const auto reference =
        engine::Affine2::TRS({}, 0, engine::Vec2::One() * (kReferenceWidth / kScreen.width));
    for (const engine::UiItem& item : engine.Events().Gather(engine)) {
      const auto* label = dynamic_cast<const engine::Text*>(item.graphic);
      if (!label || label->GetText().find_first_not_of(" \n") == std::string::npos) continue;
      const std::string path = label->node().Path();
      const engine::Vec2 room = label->Layout().Size();
      const std::string seen = fmt::format("{}\n{}\n{}x{} at {}", path, label->GetText(), room.x,
                                           room.y, item.state.toScreen.d);
      if (!checked_.insert(seen).second) continue;
      for (auto [where, toScreen] : {std::pair{"here", item.state.toScreen},
                                     std::pair{"720 wide", reference * item.state.toScreen}})
        if (std::optional<std::string> fault = Fault(fonts, *label, toScreen)) {
          ADD_FAILURE() << SourceOf(label->node()) << ": " << path << " [" << language << "] \""
                        << label->GetText() << "\": " << *fault << " (" << where << ")";
          break;
        }
    }
  }

  /// Shows a hidden window of the game scene for a look, then hides it again.
  void LookAtHidden(engine::Scene& scene, const char* path, const std::string& name) {
    engine::Node* window = scene.Find(path);
    ASSERT_NE(window, nullptr) << path;
    window->SetActive(true);
    engine.RunFrames(2);
    Look(name);
    window->SetActive(false);
  }

  engine::Engine engine;
  engine::SdlRenderer screen;
  engine::TextRenderer fonts;  // measures as the screen draws
  app::ScriptRunner script;
  const std::string language;
  const fs::path pictures;

 private:
  std::set<std::string> checked_;
  std::vector<std::pair<std::string, std::future<bool>>> saving_;
};

TEST_P(LayoutLanguages, EveryLabelFitsItsRect) {
  // A player who chose this language starts the game for the first time: the title, then
  // straight into level 1.
  ASSERT_TRUE(Run(fmt::format("set-pref language int {}", GetParam())));
  ASSERT_TRUE(Run("set-pref IS_SET_LANGUAGE bool true"));
  engine.Scenes().LoadScene(app::kTitleSceneName);
  engine.RunSeconds(0.8);
  Look("title");
  ASSERT_TRUE(Run("tap 270 480"));
  for (int frame = 0; frame < 600 && !engine.Scenes().GetSceneByName(app::kGameSceneName); ++frame)
    engine.Step();
  engine::Scene* scene = engine.Scenes().GetSceneByName(app::kGameSceneName);
  ASSERT_NE(scene, nullptr);
  engine.RunFrames(2);
  Look("loading");
  auto& gm = *scene->FindObjectOfType<game::GameManager>(true);
  auto& ui = *scene->FindObjectOfType<game::UIManager>(true);
  auto& shooter = *scene->FindObjectOfType<game::BubbleShooter>(true);

  // The level: its top bar, the few-shots warning, a notice and the items.
  ASSERT_TRUE(UntilWindow(ui, game::Window::InGame, 30));
  ASSERT_TRUE(Run("until-ready"));
  shooter.leftBubbleCount = 5;
  shooter.ShowLeftBubbleCount();
  shooter.Check_LeftBubble();
  gm.ShowMove10();
  engine.RunSeconds(0.45);
  Look("level");
  ASSERT_TRUE(Run("click @OnButton_Pause"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Pause));
  engine.RunSeconds(0.4);
  Look("pause");
  ASSERT_TRUE(Run("click LevelPopupCanvas/PauseWindow/Popup/Resume"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::InGame));
  for (int item = 3; item >= 0; --item) {
    ui.ItemPlusWindowOpen(item);
    engine.RunSeconds(0.4);
    Check();
  }
  Look("item");
  ASSERT_TRUE(Run("click @OnButton_Game_Close"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::InGame));
  // The first-play hints and the item tutorials.
  for (const char* hint : {"Hint_0", "Hint_1", "Hint_2"})
    LookAtHidden(*scene, (std::string("LevelCanvas/Hints/") + hint).c_str(),
                 std::string("hint_") + hint[5]);
  for (const char* item : {"Bomb", "Rainbow", "Lightning", "Laser"})
    LookAtHidden(*scene, (std::string("LevelCanvas/ItemTutorials/Tutorial_") + item).c_str(),
                 std::string("tutorial_") + item);

  // The bubble tutorial of every kind: its name on the ribbon, its description below the
  // picture.
  for (int layer : {0, 1}) {
    const auto kinds =
        layer == 0 ? std::span<const game::BubbleTutorialEntry>(game::Tutorial_BubbleDesc_0)
                   : std::span<const game::BubbleTutorialEntry>(game::Tutorial_BubbleDesc_1);
    for (const game::BubbleTutorialEntry& entry : kinds) {
      ASSERT_TRUE(gm.OpenBubbleTutorial(layer, entry.kind)) << layer << " " << entry.kind;
      ASSERT_TRUE(UntilWindow(ui, game::Window::Tutorial));
      engine.RunSeconds(0.4);
      if (layer == 1 && entry.kind == 3) Look("tutorial_bubble");
      Check();
      gm.tutorialBubble->SetActive(false);
    }
  }
  gm.NextTutorialCheck();
  ASSERT_TRUE(UntilWindow(ui, game::Window::InGame));

  // Cleared: the show, skipped, then the clear window and its reward.
  gm.OnTouchLevelClear();
  engine.RunSeconds(0.4);
  Look("clear_show");
  LookAtHidden(*scene, "LevelPopupCanvas/PiggyFxWindow", "piggy_fx");
  ASSERT_TRUE(Run("click @OnButton_Game_Clear_Skip"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Clear));
  engine.RunSeconds(1.5);
  Look("clear");
  // The season pass's icon and EXP badges, as a clear from level 32 on shows them.
  game::PPBadge& badges = *scene->FindObjectOfType<game::PPBadge>(true);
  badges.Play(2, true);
  engine.RunSeconds(0.6);
  LookAtHidden(*scene, "LevelPopupCanvas/ClearWindow/Popup/PassIcon", "clear_pass");
  badges.Reset();
  LookAtHidden(*scene, "LevelPopupCanvas/ClearRewardWindow", "clear_reward");
  ASSERT_TRUE(Run("click @OnButton_Game_Clear_Next"));

  // Level 2 runs out of shots: the continue, ten more shots, the video, then the fail window.
  ASSERT_TRUE(UntilWindow(ui, game::Window::InGame, 30));
  ASSERT_TRUE(Run("until-ready"));
  gm.OnTouchOutOfShots();
  ASSERT_TRUE(UntilWindow(ui, game::Window::OutOfShot));
  engine.RunSeconds(0.4);
  Look("out_of_shots");
  // The offers of the later continues, each in its place.
  engine::Node& offers = *scene->Find("LevelPopupCanvas/OutOfShotsWindow/Popup/Offer");
  for (int shown : {1, 2, 3, 0}) {
    for (int n = 0; n < offers.ChildCount(); ++n) offers.Child(n)->SetActive(n == shown);
    engine.Step();
    Check();
  }
  auto& video = *scene->FindObjectOfType<game::VideoStandIn>(true);
  video.Present([](bool) {});
  engine.RunSeconds(0.4);
  Look("video");
  video.Close();
  ASSERT_TRUE(Run("click @OnButton_Game_MoreBubbles_Open"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::MoreBubble));
  engine.RunSeconds(0.4);
  Look("more_bubble");
  ASSERT_TRUE(Run("click @OnButton_Game_DontGiveUp_Close"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::OutOfShot));
  ASSERT_TRUE(Run("click @OnButton_Game_OutOfShots_Close"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Fail));
  engine.RunSeconds(1);
  Look("fail");
  ASSERT_TRUE(Run("click @OnButton_Game_Fail_Close"));

  // The lobby: the map, the shop, the settings and the popups.
  ASSERT_TRUE(UntilWindow(ui, game::Window::Main, 20));
  engine.RunSeconds(0.5);
  Look("lobby_map");
  ASSERT_TRUE(Run("click @OnButton_Main_Tab:0"));
  engine.RunSeconds(0.6);
  Look("lobby_shop");
  ASSERT_TRUE(Run("click @OnButton_Main_Tab:2"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Setting));
  engine.RunSeconds(0.6);
  Look("settings");
  for (int toggle = 0; toggle < 4; ++toggle)
    ASSERT_TRUE(Run(fmt::format("click @OnButton_Main_Settings_Toggle:{}", toggle)));
  Look("settings_off");
  ASSERT_TRUE(Run("click @OnButton_Main_Language_Open"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Language));
  engine.RunSeconds(0.4);
  Look("language");
  ASSERT_TRUE(Run("click @OnButton_Main_Language_Close"));
  ASSERT_TRUE(Run("click @OnButton_Main_Tab:1"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Main));
  engine.RunSeconds(0.6);
  ASSERT_TRUE(Run("click level:1"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Mission));
  engine.RunSeconds(0.4);
  Look("mission");
  ASSERT_TRUE(Run("click @OnButton_Main_Close:main"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Main));
  ASSERT_TRUE(Run("back"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Quit));
  engine.RunSeconds(0.4);
  Look("quit");
  ASSERT_TRUE(Run("click MainPopupCanvas/QuitWindow/Popup/No"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Main));
  // The piggy bank: the lobby's button once level 21 is cleared, and its window in each look.
  ASSERT_TRUE(Run("set-pref CLEAR_LEVEL int 22"));
  for (auto [fill, look] : {std::pair{120, "piggy_bank"}, std::pair{260, "piggy_bank_normal"},
                            std::pair{500, "piggy_bank_full"}}) {
    ASSERT_TRUE(Run(fmt::format("set-pref COIN_BOX_CHANGES int {}", fill)));
    ui.RefreshPiggyBank();
    ASSERT_TRUE(Run("click @OnButton_PiggyBank"));
    ASSERT_TRUE(UntilWindow(ui, game::Window::PiggyBank));
    engine.RunSeconds(0.4);
    Look(look);
    ASSERT_TRUE(Run("click @OnButton_Main_Close:main"));
    ASSERT_TRUE(UntilWindow(ui, game::Window::Main));
  }
  Look("lobby_piggy");

  // The season pass, open above 30 cleared levels: a climb of two levels, then a reward's
  // description bubble and the hints.
  ASSERT_TRUE(Run("set-pref CLEAR_LEVEL int 40"));
  game::PPManager& pass = *scene->FindObjectOfType<game::PPManager>(true);
  pass.GetEXP(7);
  engine.RunSeconds(1);
  Look("lobby_pass");
  ASSERT_TRUE(Run("click @OnButton_PremiumPass"));
  engine.RunSeconds(2.3);
  Look("premium_pass_levelup");
  ASSERT_TRUE(UntilWindow(ui, game::Window::PremiumPass, 15));
  Look("premium_pass");
  const game::PPItem* row = scene->FindObjectOfType<game::PPPopup>(true)->RowOf(5);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Run("click " + row->golden.desc->Path()));
  engine.RunSeconds(0.2);
  Look("premium_pass_desc");
  ASSERT_TRUE(Run("click @OnButton_PP_Info"));
  engine.RunSeconds(3);
  Look("premium_pass_hints");
  ASSERT_TRUE(Run("click @OnButton_PP_TutorialClose"));
  ASSERT_TRUE(Run("click @OnButton_ClosePremiumPass"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::Main));
  ui.RateWindowOpen();
  engine.RunSeconds(0.4);
  Look("rate");
  ASSERT_TRUE(Run("click @OnButton_Main_RateUs"));
  ASSERT_TRUE(UntilWindow(ui, game::Window::RateThanks));
  LookAtHidden(*scene, "MainPopupCanvas/RateWindow/Popup/ThanksPanel", "rate_thanks");

  // The prize wheels with their reward windows: a paid lucky spin, free bonus spins.
  ui.OpenSpinner(false, 0, std::nullopt);
  ASSERT_TRUE(UntilWindow(ui, game::Window::Spinner));
  Look("spinner_lucky");
  LookAtHidden(*scene, "MainPopupCanvas/LuckySpinnerWindow/Reward", "spinner_lucky_reward");
  ui.OpenBonusSpinner(true, 2, game::Window::PremiumPass);
  ASSERT_TRUE(UntilWindow(ui, game::Window::Spinner));
  Look("spinner_bonus");
  LookAtHidden(*scene, "MainPopupCanvas/BonusSpinnerWindow/Reward", "spinner_bonus_reward");
  // A paid bonus spin while the lucky countdown runs offers its time skip.
  ui.fortuneWheelTimeCount = 3662;
  ui.OpenBonusSpinner(false, 0, std::nullopt);
  engine.RunSeconds(0.4);
  Look("spinner_bonus_paid");
  // The lobby's wheel buttons of a player past level 25: the free spin, then the countdown.
  for (engine::Node* window : {ui.luckySpinner.window, ui.bonusSpinner.window, ui.rateWindow})
    window->SetActive(false);
  game::keys::Write(engine.Prefs(), game::keys::kClearLevel, 26);
  for (auto [counter, name] :
       {std::pair{0, "lobby_lucky_spin"}, std::pair{3662, "lobby_bonus_spin"}}) {
    ui.fortuneWheelTimeCount = counter;
    ui.RefreshSpinnerButtons();
    engine.Step();
    Look(name);
  }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LayoutLanguages,
                         ::testing::Range(0, LanguageManager::kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name(
                               LanguageManager::kSystemLanguages[static_cast<size_t>(info.param)]);
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace

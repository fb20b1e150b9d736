/*
 * Loads the title scene into an engine with a chosen screen, runs it for some frames and checks
 * what the player would see. Most tests go through one small fixture that registers the scene,
 * loads it by name and turns node paths into screen rectangles; the language and layout tests
 * build their own engine, because prefs, data folder or log capture must be in place before the
 * load. Rectangles are read after at least one frame. Screen y grows downwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/TitleScene.h"
#include "common/LogLines.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scratch.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

struct Title {
  Engine engine;
  Scene* scene = nullptr;

  explicit Title(Screen screen) : engine(EngineConfig{screen, {}}) {
    app::RegisterTitleScene(engine.Scenes());
    scene = engine.Scenes().LoadScene(app::kTitleSceneName);
  }
  // The path must exist in the layout, as the found node is dereferenced unchecked.
  Rect OnScreen(const char* path) {
    return engine.Events().ScreenRectOf(engine, *scene->Find(path));
  }
};

TEST(TitleScene, TheSkyCoversEveryScreenShape) {
  for (Screen screen :
       {Screen{720, 1280, {0, 0, 720, 1280}}, Screen{1080, 2400, {0, 0, 1080, 2400}},
        Screen{1536, 2048, {0, 0, 1536, 2048}}}) {
    Title t(screen);
    t.engine.RunFrames(1);
    Rect sky = t.OnScreen("Canvas/Background");
    // Covering may mean hanging over the edges, so x and y can be negative. On 1080 x 2400 a 9:16
    // picture that fills the height is 1350 wide, 270 more than the screen.
    EXPECT_LE(sky.x, 0.5f) << screen.width;
    EXPECT_LE(sky.y, 0.5f) << screen.width;
    EXPECT_GE(sky.x + sky.width, screen.width - 0.5f) << screen.width;
    EXPECT_GE(sky.y + sky.height, screen.height - 0.5f) << screen.width;
    // Not stretched: the picture keeps its 9:16 shape.
    EXPECT_NEAR(sky.width / sky.height, 720.f / 1280.f, 1e-3) << screen.width;
  }
}

TEST(TitleScene, TapToStartPulsesAndTheLogoSettles) {
  Title t({720, 1280, {0, 0, 720, 1280}});
  Node& start = *t.scene->Find("Canvas/SafeArea/Content/TapToStart");
  EXPECT_EQ(
      t.scene->Find("Canvas/SafeArea/Content/TapToStart/Label")->GetComponent<Text>()->GetText(),
      "Tap to start");
  // Both start outside the scales expected, so the first frame sampled replaces them.
  float smallest = 10, largest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    t.engine.RunFrames(1);
    smallest = std::min(smallest, start.LocalScale().x);
    largest = std::max(largest, start.LocalScale().x);
  }
  EXPECT_LT(smallest, 1.01f);
  EXPECT_GT(largest, 1.06f);
  // After its pop-in the logo only breathes around its full size.
  float logo = t.scene->Find("Canvas/SafeArea/Content/Logo")->LocalScale().x;
  EXPECT_GE(logo, 0.99f);
  EXPECT_LE(logo, 1.05f);
}

// A tap whose press and release fall within one frame still cuts the splash: the fade begins
// at once instead of after the 1.5 s splash.
TEST(TitleScene, AQuickTapCutsTheSplashShort) {
  // The run without a tap is the control: its canvas is still fully opaque at the same moment, so
  // the fade in the other run comes from the tap.
  for (bool tap : {false, true}) {
    Title t({720, 1280, {0, 0, 720, 1280}});
    t.engine.RunFrames(10);
    if (tap) {
      // Both events are queued with no frame in between, so the next frame receives the press and
      // the release together.
      t.engine.GetInput().Push(PointerEvent{PointerPhase::Down, 0, {360, 900}});
      t.engine.GetInput().Push(PointerEvent{PointerPhase::Up, 0, {360, 900}});
    }
    t.engine.RunSeconds(0.5);
    float alpha = t.scene->Find("Canvas")->GetComponent<CanvasGroup>()->alpha;
    if (tap)
      EXPECT_LT(alpha, 0.5f);
    else
      EXPECT_EQ(alpha, 1.f);
  }
}

TEST(TitleScene, TheCallToStartStaysAboveTheBottomInset) {
  auto pillBottom = [](int inset) {
    // Shortening the safe area from below models the inset. The cast is needed because braces do
    // not allow an int variable to narrow to float.
    Title t({1080, 2400, {0, 0, 1080, static_cast<float>(2400 - inset)}});
    t.engine.RunFrames(1);
    Rect pill = t.OnScreen("Canvas/SafeArea/Content/TapToStart");
    return pill.y + pill.height;
  };
  // Comparing two insets leaves the pill's own place in the layout out of it: 120 pixels of inset
  // must raise it by 120.
  EXPECT_NEAR(pillBottom(0) - pillBottom(120), 120, 1);
}

TEST(TitleScene, TapToStartSpeaksTheStoredLanguage) {
  Engine engine(EngineConfig{{720, 1280, {0, 0, 720, 1280}}, {}});
  // The language is stored before the scene loads, since the label is expected in it after the
  // first frame.
  engine.Prefs().SetInt("language", 0);
  engine.Prefs().SetBool("IS_SET_LANGUAGE", true);
  app::RegisterTitleScene(engine.Scenes(), PLINKWHIRL_SOURCE_DATA_DIR);
  Scene* scene = engine.Scenes().LoadScene(app::kTitleSceneName);
  engine.RunFrames(1);
  const Text* label = scene->Find("Canvas/SafeArea/Content/TapToStart/Label")->GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "터치하여 시작");
  EXPECT_EQ(label->language, "ko");
}

// The title reads its nodes from title.json by name: one the layout lacks is named in the log
// (the title still shows what it has), and the shipped layout has every one.
TEST(TitleScene, ALayoutWithoutANodeTheTitleReadsIsReported) {
  std::ifstream shipped(std::filesystem::path(PLINKWHIRL_SOURCE_DATA_DIR) / "ui" / "title.json");
  const std::string text{std::istreambuf_iterator<char>(shipped), {}};
  const std::string version = R"("name": "Version")";
  // replace throws when given npos as its position, so the layout must contain the text before the
  // cases are built.
  ASSERT_NE(text.find(version), std::string::npos);
  struct Case {
    std::string layout;
    const char* error;  // nullptr: none
  } cases[] = {
      {text, nullptr},
      {std::string(text).replace(text.find(version), version.size(), R"("name": "Release")"),
       "[TitleScene] layout 'Canvas' has no node 'SafeArea/Version/Label'"},
  };
  for (const Case& c : cases) {
    enginetest::ScratchDir data;
    std::filesystem::create_directories(data / "ui");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene reads it.
    std::ofstream(data / "ui" / "title.json") << c.layout;
    LogLines log;
    Engine engine(EngineConfig{{720, 1280, {0, 0, 720, 1280}}, {}});
    app::RegisterTitleScene(engine.Scenes(), data.Path());
    // A missing node must not stop the scene from loading; it only adds a line to the log.
    ASSERT_NE(engine.Scenes().LoadScene(app::kTitleSceneName), nullptr);
    if (c.error)
      EXPECT_TRUE(log.Contains(c.error)) << c.error;
    else
      EXPECT_FALSE(log.Contains("[TitleScene]"));
  }
}

}  // namespace

#include "app/TitleScene.h"

#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/UiNodes.h"
#include "data/CSVReader.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Ui.h"
#include "session/ScreenAdaptation.h"
#include "ui/LanguageManager.h"

namespace app {

namespace {

using engine::Vec2;

constexpr Vec2 kMiddle{0.5f, 0.5f};

// Keeps the node's rectangle covering its parent at the picture's aspect (cropping what
// sticks out), so the sky fills any screen shape without stretching.
class CoverParent : public engine::Component {
 public:
  explicit CoverParent(Vec2 pictureSize) : pictureSize_(pictureSize) {}

 protected:
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    engine::Node* parent = node().Parent();
    if (!parent || !parent->Rect() || !node().Rect()) return;
    Vec2 room = parent->Rect()->Size();
    float scale = std::max(room.x / pictureSize_.x, room.y / pictureSize_.y);
    node().Rect()->SetSizeDelta(pictureSize_ * scale);
  }

  Vec2 pictureSize_;
};

engine::Image& Picture(engine::Node& parent, const char* name, const std::string& sprite,
                       Vec2 anchor, Vec2 position, Vec2 size) {
  auto& image = Place(parent, name, anchor, position, size).AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.raycastTarget = false;
  return image;
}

engine::Text& Label(engine::Node& parent, const char* name, const std::string& text, float fontSize,
                    engine::Color color, Vec2 offset = {}) {
  engine::Node& node = parent.AddChild(name);
  node.AddComponent<engine::RectTransform>().Set({0, 0}, {1, 1}, kMiddle, offset, {0, 0});
  auto& label = node.AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = engine::TextAlign::MiddleCenter;
  label.wrap = false;
  label.raycastTarget = false;
  return FitToRect(label);
}

// Glossy bubbles drifting up and down behind the logo, each at its own pace.
void AddBubbles(engine::Node& canvas, engine::TweenManager& tweens) {
  struct Bubble {
    const char* colour;
    Vec2 anchor;  // fraction of the canvas, from the bottom left
    float size;
    float period;  // seconds for one drift up
  };
  const Bubble bubbles[] = {
      {"red", {0.13f, 0.80f}, 112, 2.1f},   {"yellow", {0.87f, 0.90f}, 88, 1.7f},
      {"green", {0.84f, 0.55f}, 132, 2.6f}, {"sky", {0.14f, 0.45f}, 98, 2.3f},
      {"blue", {0.72f, 0.30f}, 84, 1.9f},   {"pink", {0.30f, 0.63f}, 66, 1.6f},
      {"pink", {0.91f, 0.62f}, 52, 1.8f},   {"yellow", {0.10f, 0.21f}, 60, 2.0f},
      {"sky", {0.58f, 0.66f}, 44, 1.5f},
  };
  engine::Node& layer = canvas.AddChild("Bubbles");
  layer.AddComponent<engine::RectTransform>().Set({0, 0}, {1, 1}, kMiddle, {}, {});
  for (const Bubble& b : bubbles) {
    std::string name = std::string("Bubble_") + b.colour;
    engine::Node& node =
        Picture(layer, name.c_str(), "Title_" + name, b.anchor, {}, {b.size, b.size}).node();
    engine::RectTransform* rect = node.Rect();
    tweens
        .To(
            &node, [rect] { return rect->AnchoredPosition(); },
            [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, Vec2{0, 26}, b.period)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// Notes a press anywhere on the splash, however short: the press event itself, not whether the
// pointer is still held when someone looks.
class SplashTap : public engine::PointerHandler {
 public:
  bool tapped = false;
  int HandledEvents() const override { return kPress; }
  void OnPointerDown(const engine::UiPointer&) override { tapped = true; }
};

// The title's start: fits the screen, shows the splash for splashTime (a tap cuts it short),
// fades it out and hands over to the game scene.
class TitleManager : public engine::Component {
 public:
  float splashTime = 1.5f;   // seconds
  float fadeOutTime = 0.5f;  // seconds from the start of the fade to the game scene's load
  bool isAsync = true;
  /// Scaled for the screen's shape; the background covers any screen by itself.
  std::vector<engine::Node*> scaleObject;
  /// Raised above the bottom inset (the home indicator's strip).
  std::vector<engine::RectTransform*> notchBottomOffsetArray;
  /// Takes the tap that cuts the splash short.
  const SplashTap* tapArea = nullptr;

 protected:
  void Start() override {
    auto* canvas = node().GetComponent<engine::Canvas>();
    game::AdaptTitleScreen(engine().GetScreen(), canvas ? canvas->matchWidthOrHeight : 0, nullptr,
                           scaleObject, notchBottomOffsetArray);
    StartCoroutine(Co_Start(), "TitleStart");
  }

 private:
  static constexpr float kFadeTime = 0.4f;

  engine::Routine Co_Start() {
    float shown = 0;
    co_await engine::WaitUntil{[this, &shown] {
      shown += engine().GetTime().UnscaledDeltaTime();
      return shown >= splashTime || (tapArea && tapArea->tapped);
    }};
    engine().Tweens().Fade(node(), 0, kFadeTime);
    co_await engine::WaitRealSeconds{fadeOutTime};
    if (!engine().Scenes().IsRegistered(kGameSceneName)) {
      engine::log::Error("[TitleScene] no scene '{}' to start", kGameSceneName);
      co_return;
    }
    if (!isAsync) {
      engine().Scenes().LoadScene(kGameSceneName);
      co_return;
    }
    auto load = engine().Scenes().LoadSceneAsync(kGameSceneName);
    while (!load->isDone) co_await engine::NextFrame{};
  }
};

}  // namespace

// The title speaks the player's language: the game scene's text table and stored choice.
class TitleStrings : public engine::Component {
 public:
  explicit TitleStrings(const std::filesystem::path& dataDir) : reader_(dataDir) {}

 protected:
  void Start() override {
    auto& languages = node().AddComponent<game::LanguageManager>();
    languages.Initialize(reader_);
  }

 private:
  game::CSVReader reader_;
};

void BuildTitleScene(engine::Scene& scene, const std::filesystem::path& dataDir) {
  engine::TweenManager& tweens = scene.GetEngine().Tweens();
  auto& camera = scene.Root().AddChild("Main Camera").AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color::FromBytes(0x9f, 0xb4, 0xff);

  engine::Node& canvas = scene.Root().AddChild("Canvas");
  // Matched to the screen's height; the title manager scales the content back to fit the width
  // of taller screens.
  canvas.AddComponent<engine::Canvas>().matchWidthOrHeight = 1;
  canvas.AddComponent<engine::CanvasGroup>();  // the splash fades out as a whole
  auto& title = canvas.AddComponent<TitleManager>();

  engine::Image& sky = Picture(canvas, "Background", "Title_Background", kMiddle, {}, {720, 1280});
  sky.node().AddComponent<CoverParent>(Vec2{720, 1280});
  sky.raycastTarget = true;  // the whole screen takes the tap
  title.tapArea = &sky.node().AddComponent<SplashTap>();
  AddBubbles(canvas, tweens);
  engine::Node& safeArea = Stretch(canvas, "SafeArea");
  engine::Node& content = Stretch(safeArea, "Content");
  content.Rect()->SetPivot({0.5f, 0});  // scaled about the safe area's bottom edge
  title.notchBottomOffsetArray = {safeArea.Rect()};
  title.scaleObject = {&content};

  // The logo pops in, then breathes.
  engine::Node& logo =
      Picture(content, "Logo", "Title_Logo", {0.5f, 1}, {0, -320}, {648, 240}).node();
  logo.SetLocalScale(0.6f);
  // Both tweens are bound to the logo from the start, so they end with it when the game
  // scene replaces the title in the middle of the pop.
  constexpr float kPopTime = 0.6f;
  tweens.Scale(logo, {1, 1}, kPopTime).SetEase(engine::Ease::OutBack);
  tweens.Scale(logo, {1.04f, 1.04f}, 1.4f)
      .SetDelay(kPopTime)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);

  // "Tap to start" on a glossy pill, pulsing gently.
  engine::Node& start =
      Picture(content, "TapToStart", "Title_Pill", {0.5f, 0}, {0, 300}, {440, 120}).node();
  for (engine::Text* label :
       {&Label(start, "Shadow", "Tap to start", 52, engine::Color::FromBytes(0xa8, 0x3a, 0x0c),
               {2, -1}),
        &Label(start, "Label", "Tap to start", 52, engine::Color::White(), {0, 3})}) {
    label->node().AddComponent<engine::LocalizeKey>().key = "Tap to start";
    // Inside the pill's round ends; the call to start may shrink a little further than most
    // labels rather than leave its pill.
    label->node().Rect()->SetSizeDelta({-60, 0});
    label->minFontSize = 28;
  }
  tweens.Scale(start, {1.08f, 1.08f}, 0.8f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);

  engine::Node& version = Place(safeArea, "Version", {1, 0}, {-24, 20}, {300, 40});
  version.Rect()->SetPivot({1, 0});
  Label(version, "Label", "v" PLINKWHIRL_VERSION, 26, engine::Color::FromBytes(0x7a, 0x52, 0xc4))
      .alignment = engine::TextAlign::LowerRight;

  if (!dataDir.empty()) scene.Root().AddChild("Strings").AddComponent<TitleStrings>(dataDir);
}

void RegisterTitleScene(engine::SceneManager& scenes, std::filesystem::path dataDir) {
  scenes.Register(kTitleSceneName,
                  [dataDir](engine::Scene& scene) { BuildTitleScene(scene, dataDir); });
}

}  // namespace app

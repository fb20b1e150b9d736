#include "app/TitleScene.h"

#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/Layouts.h"
#include "data/CSVReader.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Ui.h"
#include "session/ScreenAdaptation.h"
#include "ui/LanguageManager.h"
#include "ui/SceneContext.h"

namespace app {

namespace {

using engine::Vec2;

constexpr Vec2 kMiddle{0.5f, 0.5f};

// Keeps the node's rectangle covering its parent at the picture's aspect (cropping what
// sticks out), so the sky fills any screen shape without stretching. The picture's size is the
// one the layout gives the node.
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

// Each bubble of the layout's "Bubbles" drifts up and down at its own pace: seconds for one
// drift up, in the layout's order.
constexpr float kDriftPeriods[] = {2.1f, 1.7f, 2.6f, 2.3f, 1.9f, 1.6f, 1.8f, 2.0f, 1.5f};
constexpr Vec2 kDrift{0, 26};

void Drift(engine::Node& bubbles, engine::TweenManager& tweens) {
  if (bubbles.ChildCount() != static_cast<int>(std::size(kDriftPeriods)))
    engine::log::Error("[TitleScene] {} bubbles for {} drift periods", bubbles.ChildCount(),
                       std::size(kDriftPeriods));
  for (int i = 0; i < bubbles.ChildCount() && i < static_cast<int>(std::size(kDriftPeriods)); ++i) {
    engine::RectTransform* rect = bubbles.Child(i)->Rect();
    tweens
        .To(
            bubbles.Child(i), [rect] { return rect->AnchoredPosition(); },
            [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, kDrift, kDriftPeriods[i])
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
  engine::Engine& engine = scene.GetEngine();
  engine::TweenManager& tweens = engine.Tweens();
  auto& camera = scene.Root().AddChild("Main Camera").AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color::FromBytes(0x9f, 0xb4, 0xff);

  // The canvas matches the screen's height; the title manager scales the content back to fit
  // the width of taller screens. The splash fades out as a whole (its canvas group).
  const Layouts layouts(engine::paths::DataDir(dataDir) / "ui", engine.Sprites(),
                        game::kNoManagers);
  engine::Node* canvas = layouts.Load("title.json", scene.Root());
  if (!canvas) return;
  auto& title = canvas->AddComponent<TitleManager>();
  auto part = [canvas](std::string_view path) { return LayoutPart("TitleScene", canvas, path); };
  if (engine::Node* sky = part("Background")) {
    sky->AddComponent<CoverParent>(sky->Rect()->SizeDelta());
    title.tapArea = &sky->AddComponent<SplashTap>();  // the whole screen takes the tap
  }
  if (engine::Node* bubbles = part("Bubbles")) Drift(*bubbles, tweens);
  if (engine::Node* safeArea = part("SafeArea")) title.notchBottomOffsetArray = {safeArea->Rect()};
  if (auto* version = LayoutPartOf<engine::Text>("TitleScene", canvas, "SafeArea/Version/Label"))
    version->SetText("v" PLINKWHIRL_VERSION);
  // The content is scaled about the safe area's bottom edge.
  if (engine::Node* content = part("SafeArea/Content")) title.scaleObject = {content};

  // The logo pops in, then breathes. Both tweens are bound to the logo from the start, so they
  // end with it when the game scene replaces the title in the middle of the pop.
  if (engine::Node* logo = part("SafeArea/Content/Logo")) {
    constexpr float kPopTime = 0.6f;
    logo->SetLocalScale(0.6f);
    tweens.Scale(*logo, {1, 1}, kPopTime).SetEase(engine::Ease::OutBack);
    tweens.Scale(*logo, {1.04f, 1.04f}, 1.4f)
        .SetDelay(kPopTime)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  // "Tap to start" pulses gently on its pill.
  if (engine::Node* start = part("SafeArea/Content/TapToStart"))
    tweens.Scale(*start, {1.08f, 1.08f}, 0.8f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);

  if (!dataDir.empty()) scene.Root().AddChild("Strings").AddComponent<TitleStrings>(dataDir);
}

void RegisterTitleScene(engine::SceneManager& scenes, std::filesystem::path dataDir) {
  scenes.Register(kTitleSceneName,
                  [dataDir](engine::Scene& scene) { BuildTitleScene(scene, dataDir); });
}

}  // namespace app

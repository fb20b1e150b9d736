#include "app/GameScene.h"
#include "app/UiNodes.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "app/Lobby.h"
#include "board/BoardLayers.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "common/CSlider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"
#include "shooter/BubbleControl.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"
#include "ui/LanguageManager.h"
#include "ui/MainButtonManager.h"
#include "ui/NotchScreen.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace app {

namespace {

using engine::Vec2;

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kTopBarHeight = 150;   // reference pixels
constexpr float kShooterHeight = 230;  // reference pixels above the bottom of the screen
const engine::Color kInk = engine::Color::FromBytes(0x5a, 0x2d, 0x8c);
const engine::Color kGold = engine::Color::FromBytes(0xff, 0xd8, 0x4a);
const engine::Color kDeepRed = engine::Color::FromBytes(0x6a, 0x08, 0x1e);
// A label on a notice panel keeps inside the panel's rim.
constexpr Vec2 kInsidePanel{-48, -16};

// --- UI building ---

engine::Image& Picture(engine::Node& node, const char* sprite, bool sliced = false) {
  auto& image = node.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.type = sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
  image.raycastTarget = false;
  return image;
}

engine::Text& Label(engine::Node& parent, const char* name, const std::string& text, float fontSize,
                    engine::Color color) {
  auto& label = Stretch(parent, name).AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = engine::TextAlign::MiddleCenter;
  label.wrap = false;
  label.raycastTarget = false;
  return FitToRect(label);
}

// The language manager relabels the label from the string table row of its English text.
engine::Text& Keyed(engine::Text& label) {
  label.node().AddComponent<engine::LocalizeKey>().key = label.GetText();
  return label;
}

// Keeps dark copies under a label in step with its text and alpha: an outline that reads on
// any background (the text renderer draws no outlines of its own).
class TextOutline : public engine::Component {
 public:
  static constexpr int kCopies = 8;
  TextOutline(engine::Text& label, const std::array<engine::Text*, kCopies>& copies)
      : label_(label), copies_(copies) {}

 protected:
  void OnEnable() override { Update(); }
  void Update() override {
    for (engine::Text* copy : copies_) {
      if (copy->GetText() != label_.GetText()) copy->SetText(label_.GetText());
      copy->SetAlpha(label_.Alpha());
    }
  }

 private:
  engine::Text& label_;
  std::array<engine::Text*, kCopies> copies_;
};

// A label over an outline of width (reference pixels) in the outline colour.
engine::Text& OutlinedLabel(engine::Node& parent, const char* name, const std::string& text,
                            float fontSize, engine::Color color, engine::Color outline,
                            float width) {
  std::array<engine::Text*, TextOutline::kCopies> copies{};
  for (int i = 0; i < TextOutline::kCopies; ++i) {
    const Vec2 offset = Vec2::Right().Rotated(45.f * static_cast<float>(i)) * width;
    copies[i] = &Label(parent, "Outline", text, fontSize, outline);
    copies[i]->node().Rect()->Set({0, 0}, {1, 1}, kMiddle, offset, {});
  }
  engine::Text& label = Label(parent, name, text, fontSize, color);
  parent.AddComponent<TextOutline>(label, copies);
  return label;
}

// A small scripted flourish for HUD pieces: on every showing it grows from one scale to
// another, optionally back and forth, fades out over the end of its lifetime, and may hide.
class Flourish : public engine::Component {
 public:
  struct Look {
    float growTime = 0.25f;  // game seconds from fromScale to toScale
    float fromScale = 1, toScale = 1;
    engine::Ease ease = engine::Ease::OutBack;
    bool yoyo = false;   // grow back and forth for as long as it shows
    float lifetime = 0;  // game seconds; 0 = for as long as it shows
    float fadeTime = 0;  // the last part of the lifetime, fading out
    bool hideAtEnd = false;
  };
  explicit Flourish(Look look) : look_(look) {}

 protected:
  void Awake() override {
    if (look_.fadeTime > 0) group_ = &node().AddComponent<engine::CanvasGroup>();
  }
  void OnEnable() override {
    age_ = 0;
    Pose();
  }
  void Update() override {
    age_ += engine().GetTime().DeltaTime();
    if (look_.lifetime > 0 && age_ >= look_.lifetime) {
      if (look_.hideAtEnd) node().SetActive(false);
      return;
    }
    Pose();
  }

 private:
  void Pose() {
    float t = age_ / look_.growTime;
    if (look_.yoyo) t = std::abs(std::fmod(t + 1, 2.f) - 1);  // 0 → 1 → 0 → …
    const float eased = engine::Evaluate(look_.ease, t);
    node().SetLocalScale(look_.fromScale + (look_.toScale - look_.fromScale) * eased);
    if (group_) group_->SetAlpha((look_.lifetime - age_) / look_.fadeTime);
  }

  Look look_;
  engine::CanvasGroup* group_ = nullptr;
  float age_ = 0;
};

// Shows the low-shot warning while the shooter says five shots or fewer are left.
class LowShotWarning : public engine::Component {
 public:
  LowShotWarning(game::BubbleShooter& shooter, engine::Node& warning)
      : shooter_(shooter), warning_(warning) {}

 protected:
  void Update() override {
    if (warning_.ActiveSelf() != shooter_.is5Move) warning_.SetActive(shooter_.is5Move);
  }

 private:
  game::BubbleShooter& shooter_;
  engine::Node& warning_;
};

// The top bar: level, score with its gauge and star marks, the three stars, bubbles left.
// On a notched screen the backdrop grows into the notch and the bar's contents move below it.
void BuildTopBar(engine::Node& canvas, game::GameManager& gm, game::NotchScreen& notch) {
  engine::Node& back = canvas.AddChild("TopBarBack");
  back.AddComponent<engine::RectTransform>().Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                                 {0, kTopBarHeight});
  Picture(back, "UI_TopBar", true);
  notch.notchTopSpanArray.push_back(back.Rect());
  engine::Node& bar = canvas.AddChild("TopBar");
  bar.AddComponent<engine::RectTransform>().Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                                {0, kTopBarHeight});
  notch.notchTopDownArray.push_back(bar.Rect());

  // Right of the pause button.
  engine::Node& levelBox = Place(bar, "Level", {0, 0.5f}, {168, 8}, {136, 60});
  gm.levelLabel = &Label(levelBox, "Label", "Level", 32, engine::Color::White());

  engine::Node& gauge = Place(bar, "ScoreGauge", {0.5f, 0.5f}, {10, -28}, {300, 30});
  Picture(gauge, "UI_Gauge_Frame", true);
  auto makeFillBar = [](engine::Node& parent, const char* name, const char* fillSprite) {
    engine::Node& slider = Stretch(parent, name);
    engine::Node& fill = Stretch(slider, "Fill");
    if (fillSprite) Picture(fill, fillSprite, true);
    return &slider.AddComponent<game::CSlider>();
  };
  gm.scoreGauge = makeFillBar(gauge, "Gauge", "UI_Gauge_Fill");
  // Inside the frame's rim, so the fill never pokes out of its rounded ends.
  gm.scoreGauge->node().Rect()->Set({0, 0}, {1, 1}, kMiddle, {}, {-8, -8});
  gm.scoreGauge->node().AddComponent<engine::RectMask>();  // the fill slides in from the left
  for (int k = 0; k < 3; ++k) {
    std::string name = "StarMark_" + std::to_string(k);
    game::CSlider* mark = makeFillBar(gauge, name.c_str(), nullptr);
    // The mark rides on the right end of the moving part: at the star's share of the bar.
    Picture(Place(*mark->node().Find("Fill"), "Mark", {1, 0.5f}, {0, 0}, {30, 30}),
            "UI_Gauge_StarMark");
    gm.starSlider[k] = mark;
  }
  engine::Node& scoreBox = Place(bar, "Score", {0.5f, 0.5f}, {10, 24}, {220, 52});
  Picture(scoreBox, "UI_ScoreBack", true);
  gm.scoreLabel = &Label(scoreBox, "Label", "0", 34, engine::Color::White());

  for (int k = 0; k < 3; ++k) {
    std::string name = "TopStar_" + std::to_string(k);
    engine::Node& star = Place(bar, name.c_str(), {1, 0.5f}, {-190 + 62.f * k, 20}, {58, 58});
    gm.topStarImage[k] = &Picture(star, "UI_Img_Star_bg");
    gm.starIntroTarget[k] = &star;
  }
  // The bubbles still to clear, with a bubble icon to say what the number counts.
  engine::Node& left = Place(bar, "BubblesLeft", {1, 0.5f}, {-128, -30}, {132, 40});
  Picture(left, "UI_ScoreBack", true);
  Picture(Place(left, "Icon", {0, 0.5f}, {22, 0}, {36, 36}), "UI_Icon_BubblesLeft");
  engine::Node& count = Stretch(left, "Count");
  count.Rect()->Set({0, 0}, {1, 1}, kMiddle, {20, 0}, {-40, 0});
  gm.missionLabel = &Label(count, "Label", "", 28, engine::Color::White());
}

// Stars that fly in from the middle in a pulsing glow, and their landing flashes.
void BuildStarEffects(engine::Node& canvas, game::GameManager& gm) {
  engine::Node& layer = Stretch(canvas, "StarEffects");
  for (int k = 0; k < 3; ++k) {
    std::string name = "StarIntro_" + std::to_string(k);
    engine::Node& effect = Place(layer, name.c_str(), kMiddle, {}, {12, 12});
    engine::Node& glow = Place(effect, "Glow", kMiddle, {}, {30, 30});
    Picture(glow, "Particle_Glow").color = kGold;
    glow.AddComponent<Flourish>(Flourish::Look{.growTime = 0.3f,
                                               .fromScale = 0.8f,
                                               .toScale = 1.15f,
                                               .ease = engine::Ease::InOutSine,
                                               .yoyo = true});
    Picture(Stretch(effect, "Star"), "UI_Img_Star");
    effect.SetActive(false);
    gm.starIntroEffect[k] = &effect;
    name = "StarEnd_" + std::to_string(k);
    engine::Node& end = Place(*gm.starIntroTarget[k], name.c_str(), kMiddle, {}, {96, 96});
    Picture(Stretch(end, "Glow"), "Particle_Glow").color = kGold;
    Picture(Stretch(end, "Ring"), "Particle_Ring").color = kGold;
    end.AddComponent<Flourish>(Flourish::Look{.growTime = 0.5f,
                                              .fromScale = 0.5f,
                                              .toScale = 1.9f,
                                              .ease = engine::Ease::OutCubic,
                                              .lifetime = 0.5f,
                                              .fadeTime = 0.4f});
    end.SetActive(false);
    gm.starEndEffect[k] = &end;
  }
}

engine::Node& Notice(engine::Node& canvas, const char* name, const std::string& text, Vec2 position,
                     Vec2 size, float fontSize) {
  engine::Node& notice = Place(canvas, name, kMiddle, position, size);
  engine::Node& inner = Stretch(notice, "Inner");
  Picture(inner, "UI_Notice_Panel", true);
  engine::Text& label = Keyed(Label(inner, "Label", text, fontSize, kInk));
  label.richText = true;
  label.node().Rect()->SetSizeDelta(kInsidePanel);
  notice.SetActive(false);
  return notice;
}

// Shots left beside the shooter, the notices over the board (the swap control is in hud.json).
void BuildPlayArea(engine::Node& canvas, game::GameManager& gm, game::BubbleShooter& shooter) {
  engine::Node& shots = Place(canvas, "ShotsLeft", {0.5f, 0}, {170, kShooterHeight}, {96, 96});
  Picture(shots, "UI_ShotBadge");
  shooter.leftBubbleCountLabel = &Label(shots, "Label", "0", 40, engine::Color::White());
  // A red pill over the badge that beats while five shots or fewer are left; wide enough for the
  // longest language at a size that still reads, and short of the screen's edge as it beats.
  engine::Node& warning = Place(shots, "LowShotWarning", {0.5f, 1}, {0, 34}, {300, 50});
  Picture(warning, "UI_Warning_Pill", true);
  engine::Node& warningText = Stretch(warning, "Text");
  warningText.Rect()->SetSizeDelta({-24, 0});  // inside the pill's round ends
  Keyed(OutlinedLabel(warningText, "Label", "Few shots left!", 28, engine::Color::White(), kDeepRed,
                      2.5f));
  warning.AddComponent<Flourish>(Flourish::Look{.growTime = 0.45f,
                                                .fromScale = 1,
                                                .toScale = 1.1f,
                                                .ease = engine::Ease::InOutSine,
                                                .yoyo = true});
  warning.SetActive(false);
  shots.AddComponent<LowShotWarning>(shooter, warning);

  gm.move10 = &Notice(canvas, "Move10", "10 shots left!", {0, 80}, {420, 130}, 44);
  gm.clearNotice = &Notice(canvas, "LevelClear", "Level clear!", {0, 80}, {520, 170}, 60);

  // The combo pops in as large gold letters, stays a moment and fades; every new combo
  // replays it.
  engine::Node& combo = Place(canvas, "Combo", kMiddle, {0, -120}, {280, 96});
  engine::Node& comboInner = Stretch(combo, "Inner");
  gm.comboCountLabel = &OutlinedLabel(comboInner, "Label", "", 56, kGold, kInk, 4);
  combo.AddComponent<Flourish>(Flourish::Look{.growTime = 0.25f,
                                              .fromScale = 0.4f,
                                              .toScale = 1,
                                              .ease = engine::Ease::OutBack,
                                              .lifetime = 1.1f,
                                              .fadeTime = 0.3f,
                                              .hideAtEnd = true});
  combo.SetActive(false);
  gm.comboCountObject = &combo;

  engine::Node& start = Stretch(canvas, "StartPopUp");
  engine::Node& panel = Place(start, "PopUp", kMiddle, {-720, 40}, {460, 180});
  Picture(panel, "UI_Notice_Panel", true);
  gm.startPopupLabel = &Label(panel, "Label", "Level", 56, kInk);
  gm.startPopupLabel->node().Rect()->SetSizeDelta(kInsidePanel);
  start.SetActive(false);
  gm.startPopUp = &start;
}

// The camera and, on it, the background that fills whatever the camera sees.
engine::Camera& BuildCamera(engine::Scene& scene) {
  engine::Node& node = scene.Root().AddChild("Main Camera");
  auto& camera = node.AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color::FromBytes(0x2b, 0x1d, 0x5c);
  engine::Node& background = node.AddChild("Background");
  auto& sprite = background.AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite("Game_Background");
  sprite.sortingLayer = -100;
  return camera;
}

// Keeps the background covering the camera's view as its size changes.
class CoverCamera : public engine::Component {
 public:
  explicit CoverCamera(engine::Camera& camera) : camera_(camera) {}

 protected:
  void Update() override {
    auto* sprite = node().GetComponent<engine::SpriteRenderer>();
    Vec2 size = sprite ? sprite->LocalSize() : Vec2{};
    if (size.x <= 0 || size.y <= 0) return;
    const engine::Screen& screen = engine().GetScreen();
    float height = 2 * camera_.orthographicSize;
    float width = height * screen.width / std::max(screen.height, 1);
    node().SetLocalScale(std::max(width / size.x, height / size.y));
  }

 private:
  engine::Camera& camera_;
};

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameSceneSettings& settings) {
  game::SetupBoardPhysics(scene.Physics());
  engine::Camera& camera = BuildCamera(scene);
  camera.node().Find("Background")->AddComponent<CoverCamera>(camera);

  engine::Node& managers = scene.Root().AddChild("Managers");
  // Filled as the managers are built; they and the UI's handlers keep it.
  game::SceneContext& context = managers.AddComponent<game::SceneWiring>().context;
  auto& audio = managers.AddChild("AudioManager").AddComponent<game::AudioManager>();
  context.audio = &audio;
  context.camera = &camera;
  auto& resources = managers.AddChild("ResourceManager").AddComponent<game::ResourceManager>();
  context.resources = &resources;
  auto& pools = managers.AddChild("PoolManager").AddComponent<game::PoolManager>();
  context.pools = &pools;
  auto& cellManager = managers.AddChild("CellManager").AddComponent<game::CellManager>();
  context.cellManager = &cellManager;
  cellManager.UseDefaultTemplates();
  // Before the board builder wakes: the floor it builds rides on the camera.
  cellManager.cameraTransform = &camera.node();
  // One shot flies at a time; a few spare bodies cover a shot ending as the next is fired.
  cellManager.templateList[game::CellManager::kBubbleRigidbody] = {
      [](engine::Node& n) { game::BubbleControl::Create(n); }, 4};
  auto& cellMaker = managers.AddChild("CellMaker").AddComponent<game::CellMaker>();
  context.cellMaker = &cellMaker;
  game::BubbleShooter& shooter = game::BuildBubbleShooter(scene.Root());
  context.shooter = &shooter;

  // The window stack, the language and the safe area.
  auto& ui = managers.AddChild("UIManager").AddComponent<game::UIManager>(context);
  context.Add(ui);
  context.Add(managers.AddChild("LanguageManager").AddComponent<game::LanguageManager>());
  auto& notch = managers.AddChild("NotchScreen").AddComponent<game::NotchScreen>();
  context.Add(notch);
  auto& buttons =
      managers.AddChild("MainButtonManager").AddComponent<game::MainButtonManager>(context);
  context.buttons = &buttons;

  // The game manager comes last: its scene start (Start) reads every other one from the context.
  auto& gm = managers.AddChild("GameManager").AddComponent<game::GameManager>(context);
  context.gameManager = &gm;
  gm.csvReader.dataDir = settings.dataDir;
  gm.level = settings.level;
  gm.levelFile = settings.levelFile;
  gm.playOnStart = settings.level > 0 || settings.levelFile.has_value();
  gm.onLevelRefused = settings.onLevelRefused;
  gm.showDebugUI = settings.showDebugUI;
  scene.GetEngine().SetGameRandomSalt(settings.randomSeed);
  gm.shooterHeight = kShooterHeight;
  gm.topBarHeightCanvas = kTopBarHeight;
  gm.adjustLandscapeShooter = 0;  // the shooter's origin is its centre
  gm.starScale = {6, 6, 6};       // the fly-in star starts large and shrinks as it nears its place

  cellMaker.gameManager = &gm;
  cellMaker.poolManager = &pools;
  cellMaker.cellManager = &cellManager;
  cellMaker.bubbleShooter = &shooter;
  cellMaker.FindReference();
  // Collected bubbles fly to the lower left, where the bomb item charges, just off screen:
  // bubbles resting on the floor still have a way to go.
  cellManager.bubbleCollecter = &cellMaker.floor->AddChild("BubbleCollecter");
  cellManager.bubbleCollecter->SetLocalPosition({-4, -1.5f});
  gm.roof = cellMaker.roofColliderBox;
  cellManager.gameManager = &gm;
  cellManager.poolManager = &pools;
  cellManager.resourceManager = &resources;
  cellManager.cellMaker = &cellMaker;
  cellManager.audioManager = &audio;
  cellManager.bubbleShooter = &shooter;
  // Rides on the camera at the lower edge of the top bar: rows above it are out of view.
  cellManager.borderPointDown = &camera.node().AddChild("BorderPointDown");
  cellManager.bubbleShooterTransform = &shooter.node();
  shooter.gameManager = &gm;
  shooter.cellManager = &cellManager;
  shooter.poolManager = &pools;
  shooter.resourceManager = &resources;
  shooter.audioManager = &audio;
  cellMaker.createGuideDots = [&shooter] { shooter.CreateGuideLineDot(); };

  // The touch area takes every pointer the HUD does not: the whole board.
  auto& touch = scene.Root().AddChild("TouchArea").AddComponent<engine::WorldPointerTarget>();
  shooter.BindTouchArea(touch);

  const UiLayers layers = AddUiLayers(scene);
  BuildTopBar(*layers.levelCanvas, gm, notch);
  BuildPlayArea(*layers.levelCanvas, gm, shooter);
  BuildStarEffects(*layers.levelCanvas, gm);
  BuildLobby(layers, settings.dataDir / "ui", context);
}

void RegisterGameScene(engine::SceneManager& scenes, GameSceneSettings settings) {
  scenes.Register(kGameSceneName,
                  [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
}

engine::Node* FindSwapButton(engine::Scene& scene) {
  return scene.Find("LevelCanvas/Hud/SwapButton");
}

}  // namespace app

#include "app/GameScene.h"

#include <algorithm>

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "app/Lobby.h"
#include "board/BoardLayers.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "shooter/BubbleControl.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"
#include "ui/LanguageManager.h"
#include "ui/MainButtonManager.h"
#include "ui/NotchScreen.h"
#include "ui/PopupManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace app {

namespace {

using engine::Vec2;

constexpr float kShooterHeight = 230;  // reference pixels above the bottom of the screen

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

// The UI of a scene without windows: empty layers (the screen set-up reads the lobby's canvas)
// and the item window's bare popup.
void BuildHeadlessUi(engine::Scene& scene, game::SceneContext& context) {
  const UiLayers layers = AddUiLayers(scene);
  BindUiLayers(layers, context);
  engine::Node& item = layers.levelPopupCanvas->AddChild("ItemWindow");
  item.AddChild("Popup").AddComponent<game::PopupManager>(context);
  item.SetActive(false);
  context.ui->itemPlusWindow = &item;
}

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
  auto& cellManager = managers.AddChild("CellManager").AddComponent<game::CellManager>(context);
  context.cellManager = &cellManager;
  cellManager.UseDefaultTemplates();
  // Before the board builder wakes: the floor it builds rides on the camera.
  cellManager.cameraTransform = &camera.node();
  // One shot flies at a time; a few spare bodies cover a shot ending as the next is fired.
  cellManager.templateList[game::CellManager::kBubbleRigidbody] = {
      [](engine::Node& n) { game::BubbleControl::Create(n); }, 4};
  auto& cellMaker = managers.AddChild("CellMaker").AddComponent<game::CellMaker>(context);
  context.cellMaker = &cellMaker;
  cellMaker.cellColliders = !settings.headless;
  game::BubbleShooter& shooter = game::BuildBubbleShooter(scene.Root(), context);
  context.Add(shooter);
  cellMaker.createGuideDots = [&shooter] { shooter.CreateGuideLineDot(); };
  // Collected bubbles fly to the lower left, where the bomb item charges, just off screen:
  // bubbles resting on the floor still have a way to go.
  cellManager.bubbleCollecter = &cellMaker.floor->AddChild("BubbleCollecter");
  cellManager.bubbleCollecter->SetLocalPosition({-4, -1.5f});
  // Rides on the camera at the lower edge of the top bar: rows above it are out of view.
  cellManager.borderPointDown = &camera.node().AddChild("BorderPointDown");
  cellManager.bubbleShooterTransform = &shooter.node();

  // The window stack, the language and the safe area.
  auto& ui = managers.AddChild("UIManager").AddComponent<game::UIManager>(context);
  context.Add(ui);
  shooter.itemWindow = &ui;
  context.Add(managers.AddChild("LanguageManager").AddComponent<game::LanguageManager>());
  auto& notch = managers.AddChild("NotchScreen").AddComponent<game::NotchScreen>();
  context.Add(notch);
  auto& buttons =
      managers.AddChild("MainButtonManager").AddComponent<game::MainButtonManager>(context);
  context.buttons = &buttons;

  // The game manager comes last: its scene start (Start) reads every other one from the context,
  // as the board's and the shooter's starts read it.
  auto& gm = managers.AddChild("GameManager").AddComponent<game::GameManager>(context);
  context.Add(gm);
  context.passManager = &managers.AddChild("PPManager").AddComponent<game::PPManager>(gm);
  gm.csvReader.dataDir = settings.dataDir;
  gm.level = settings.level;
  gm.levelFile = settings.levelFile;
  gm.dailyMissionOnStart = settings.dailyMission;
  gm.playOnStart =
      settings.level > 0 || settings.levelFile.has_value() || settings.dailyMission > 0;
  gm.onLevelRefused = settings.onLevelRefused;
  gm.showDebugUI = settings.showDebugUI;
  gm.activateABTest = settings.activateABTest;
  scene.GetEngine().SetGameRandomSalt(settings.randomSeed);
  gm.shooterHeight = kShooterHeight;
  gm.adjustLandscapeShooter = 0;  // the shooter's origin is its centre
  gm.starScale = {6, 6, 6};       // the fly-in star starts large and shrinks as it nears its place
  gm.roof = cellMaker.roofColliderBox;

  // The touch area takes every pointer the HUD does not: the whole board.
  auto& touch = scene.Root().AddChild("TouchArea").AddComponent<engine::WorldPointerTarget>();
  shooter.BindTouchArea(touch);

  if (settings.headless) return BuildHeadlessUi(scene, context);
  BuildLobby(AddUiLayers(scene), settings.dataDir / "ui", context);
}

void RegisterGameScene(engine::SceneManager& scenes, GameSceneSettings settings) {
  scenes.Register(kGameSceneName,
                  [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
}

engine::Node* FindSwapButton(engine::Scene& scene) {
  return scene.Find("LevelCanvas/Hud/SwapButton");
}

}  // namespace app

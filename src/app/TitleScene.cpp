#include "app/TitleScene.h"

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace app {

void BuildTitleScene(engine::Scene& scene) {
  auto& camera = scene.Root().AddChild("Main Camera").AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color::FromBytes(0x9f, 0xb4, 0xff);
}

void RegisterTitleScene(engine::SceneManager& scenes) {
  scenes.Register(kTitleSceneName, BuildTitleScene);
}

}  // namespace app

#pragma once
// The title scene "01.Title": the splash with the logo over a glossy sky, floating bubbles, a
// pulsing "Tap to start" and the version.

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace app {

inline constexpr const char* kTitleSceneName = "01.Title";

/// Builds the title scene's camera and canvas into an empty scene.
void BuildTitleScene(engine::Scene& scene);

/// Registers "01.Title" with the scene manager.
void RegisterTitleScene(engine::SceneManager& scenes);

}  // namespace app

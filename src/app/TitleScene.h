#pragma once
// The title scene "01.Title": the splash with the logo over a glossy sky, floating bubbles, a
// pulsing "Tap to start" and the version.

#include <filesystem>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace app {

inline constexpr const char* kTitleSceneName = "01.Title";

/// Builds the title scene's camera and canvas into an empty scene; its labels speak the
/// player's language from dataDir's text table (English without one).
void BuildTitleScene(engine::Scene& scene, const std::filesystem::path& dataDir = {});

/// Registers "01.Title" with the scene manager.
void RegisterTitleScene(engine::SceneManager& scenes, std::filesystem::path dataDir = {});

}  // namespace app

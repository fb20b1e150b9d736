#pragma once
// The game scene "02.GameScene": the board camera, the board with its managers, the shooter
// with its touch area, the level HUD (top bar with level, score gauge and stars, shots left,
// the swap control and the level's notices), and over them the lobby and the popups built
// from the layout files (app/Lobby.h).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
class Node;
class Scene;
class SceneManager;
}  // namespace engine

namespace app {

inline constexpr const char* kGameSceneName = "02.GameScene";

struct GameSceneSettings {
  /// The game data folder (level files, LevelCount, the summary table, the layouts in "ui").
  std::filesystem::path dataDir;
  /// Level played as soon as the scene stands, with the lobby hidden (0: the lobby opens).
  int level = 0;
  /// Today's daily mission of this type (1..4) played as soon as the scene stands, the daily
  /// reset run first (0: none).
  int dailyMission = 0;
  /// A level file played instead of a numbered level.
  std::optional<std::filesystem::path> levelFile;
  /// Told when the level cannot be used; none: logged, and the level does not start.
  std::function<void(const std::string& error)> onLevelRefused;
  /// Mixed into the seeds the level takes from the clock.
  uint32_t randomSeed = 0;
  /// The developer's debug panel is shown (plinkwhirl --debug).
  bool showDebugUI = false;
  /// The test group picks the level set ("LevelData/<group>"); off in a release.
  bool activateABTest = false;
  /// Builds the board, the shooter and the managers without the lobby, the HUD, the windows and
  /// the cells' colliders (a sim run): the window stack keeps its names and timings, and the item
  /// window is a bare popup that closes as the real one does.
  bool headless = false;
};

/// Builds the scene's objects into an empty scene and wires the managers to each other.
void BuildGameScene(engine::Scene& scene, const GameSceneSettings& settings);

/// Registers "02.GameScene" with the settings it is built with.
void RegisterGameScene(engine::SceneManager& scenes, GameSceneSettings settings);

/// The swap control's node in a built game scene; null when there is none.
engine::Node* FindSwapButton(engine::Scene& scene);

}  // namespace app

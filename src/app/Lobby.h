#pragma once
// The game scene's UI shell, assembled from the layout files of data/ui: the lobby (top bar,
// the shop | level map | settings pager and its tabs), the popups of the lobby and of the
// level, the level's pause button, the debug panel and the black overlay, each in its own
// canvas layer. The managers of the session get their references to it here.

#include <filesystem>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {
struct SceneContext;
}  // namespace game

namespace app {

/// The canvas layers of the game scene's UI, bottom to top.
struct UiLayers {
  engine::Node* levelCanvas = nullptr;
  engine::Node* levelPopupCanvas = nullptr;
  engine::Node* lobbyCanvas = nullptr;
  engine::Node* lobbyPopupCanvas = nullptr;
  engine::Node* globalPopupCanvas = nullptr;
  engine::Node* blackCanvas = nullptr;
};

/// Adds the UI layers to the scene root, the level's layer first; every layer is a 720 x 1280
/// reference canvas drawn above the one before.
UiLayers AddUiLayers(engine::Scene& scene);

/// Hands the layers to the managers that show windows on them; the lobby's canvas is the one
/// whose size the screen set-up reads.
void BindUiLayers(const UiLayers& layers, game::SceneContext& context);

/// Loads every layout file of uiDir into its layer and binds the references of the context's
/// managers (the game, UI, button and notch managers, which the scene has built) to what they
/// hold, the notch lists included; the shell's handlers act on the context and the managers
/// the shell builds (the pager, the level map, the video stand-in) join it. A missing or refused
/// file is logged by the loader and its part of the UI is missing; the references into it stay null
/// and the game goes on.
void BuildLobby(const UiLayers& layers, const std::filesystem::path& uiDir,
                game::SceneContext& context);

}  // namespace app

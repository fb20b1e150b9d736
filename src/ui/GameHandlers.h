#pragma once
// The handlers the game's layouts name on their buttons. Each acts on the pressed node's popup
// (the PopupManager on the popup's body) or on a manager of the scene's context.

namespace engine {
class LayoutHandlers;
}

namespace game {

struct SceneContext;

/// Registers every handler name of the game's layouts: the popups', the lobby buttons', the
/// level bar's and the debug panel's. A pressed node outside any popup, or a scene without
/// the manager, is logged and nothing happens; buttons of features not in this build log a
/// warning. The handlers act on the context's managers; it must outlive them (the scene keeps
/// it).
void RegisterGameHandlers(engine::LayoutHandlers& handlers, const SceneContext& context);

}  // namespace game

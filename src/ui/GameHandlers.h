#pragma once
// The handlers the game's layouts name on their buttons. Each finds what it acts on from the
// pressed node: its popup (the PopupManager on the popup's body) or the scene's manager.

namespace engine {
class LayoutHandlers;
}

namespace game {

/// Registers every handler name of the game's layouts: the popups', the lobby buttons', the
/// level bar's and the debug panel's. A pressed node outside any popup, or a scene without
/// the manager, is logged and nothing happens; buttons of features not in this build log a
/// warning.
void RegisterGameHandlers(engine::LayoutHandlers& handlers);

}  // namespace game

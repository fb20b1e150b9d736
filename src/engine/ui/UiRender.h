#pragma once

namespace engine {

class Engine;
class DrawList;

/// Records every active canvas of the loaded scenes into the frame's draw list, in screen
/// pixels: canvases by sortingOrder, graphics in hierarchy order. Overlay canvases carry the
/// sort layer EventSystem::kOverlaySortLayer (above the world) and their sortingOrder as order.
void RecordUi(Engine& engine, DrawList& list);

}  // namespace engine

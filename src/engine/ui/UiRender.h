#pragma once

namespace engine {

class Engine;
class DrawList;

/// Records every active canvas of the loaded scenes into the frame's draw list.
void RecordUi(Engine& engine, DrawList& list);

}  // namespace engine

/*
 * Records graphics in the order Gather returns them, each with its gathered state.
 */
#include "engine/ui/UiRender.h"

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void RecordUi(Engine& engine, DrawList& list) {
  for (const UiItem& item : engine.Events().Gather(engine)) item.graphic->Record(item.state, list);
}

}  // namespace engine

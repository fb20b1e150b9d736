#include "engine/ui/UiRender.h"

namespace engine {

// Placeholder until the UI model draws itself.
void RecordUi(Engine&, DrawList&) {}

}  // namespace engine

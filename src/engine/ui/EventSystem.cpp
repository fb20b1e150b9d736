#include "engine/ui/EventSystem.h"

namespace engine {

void EventSystem::Dispatch(Engine&) {}

}  // namespace engine

#include "engine/Routine.h"

#include "engine/Component.h"

namespace engine {

void Scheduler::Resume(const Time&) {}
void Scheduler::StopAll(const Component*) {}

RoutineHandle Component::StartCoroutine(Routine, std::string_view) {
  return {};
}
void Component::StopCoroutine(const RoutineHandle&) {}
void Component::StopAllCoroutines() {}

}  // namespace engine

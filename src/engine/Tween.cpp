#include "engine/Tween.h"

namespace engine {

void TweenManager::Advance(const Time&) {}
void TweenManager::KillTarget(const Node*) {}

}  // namespace engine

#include "engine/Physics.h"

namespace engine {

void PhysicsWorld::Step(float) {}

}  // namespace engine

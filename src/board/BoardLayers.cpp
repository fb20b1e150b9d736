/*
 * Sets up the collision table by clearing the level's layer pairs first and then allowing the few
 * that touch.
 */
#include "board/BoardLayers.h"

#include <utility>

namespace game {

void SetupBoardPhysics(engine::PhysicsWorld& world) {
  using namespace layer;
  world.SetLayerName(kCellOn, kCellOnName);
  world.SetLayerName(kCellOff, kCellOffName);
  world.SetLayerName(kLineReflectWall, kLineReflectWallName);
  world.SetLayerName(kBallReflectWall, kBallReflectWallName);
  world.SetLayerName(kDropBubble, kDropBubbleName);
  world.SetLayerName(kFloor, kFloorName);

  // Runs over 8 to 14, so the unnamed layer 12 is cut off too; done after the pairs below, it
  // would undo them.
  for (int a = kCellOn; a <= kFloor; ++a)
    for (int b = kCellOn; b <= kFloor; ++b) world.SetLayersCollide(a, b, false);
  constexpr std::pair<int, int> kTouching[] = {{kDropBubble, kBallReflectWall},
                                               {kDropBubble, kFloor}};
  for (auto [a, b] : kTouching) world.SetLayersCollide(a, b, true);
}

}  // namespace game

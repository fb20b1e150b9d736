#pragma once
// Physics layers and collider tags of the level, shared by the board, the shooter and the
// session. Layer numbers are fixed so layer masks can be built at compile time.

#include "engine/Physics.h"

namespace game {

namespace layer {
/// A cell holding a bubble (and the roof's virtual row above row 0).
constexpr int kCellOn = 8;
/// An empty cell.
constexpr int kCellOff = 9;
/// Side walls seen by the aiming guide ray.
constexpr int kLineReflectWall = 10;
/// Side walls that bounce falling bubbles.
constexpr int kBallReflectWall = 11;
/// Falling bubbles.
constexpr int kDropBubble = 13;
/// The floor falling bubbles bounce on.
constexpr int kFloor = 14;

constexpr const char* kCellOnName = "CellOn";
constexpr const char* kCellOffName = "CellOff";
constexpr const char* kLineReflectWallName = "LineReflectWall";
constexpr const char* kBallReflectWallName = "BallReflectWall";
constexpr const char* kDropBubbleName = "DropBubble";
constexpr const char* kFloorName = "Floor";

constexpr engine::LayerMask Bit(int layerIndex) {
  return engine::LayerMask{1} << layerIndex;
}
/// Both cell layers: explosions and the target search look for cells with it.
constexpr engine::LayerMask kCellMask = Bit(kCellOn) | Bit(kCellOff);
}  // namespace layer

namespace tag {
/// Collider::userTag of cells and roof colliders.
constexpr int kCell = 1;
/// Collider::userTag of the side walls.
constexpr int kWall = 2;

constexpr const char* kCellName = "Cell";
constexpr const char* kWallName = "Wall";
}  // namespace tag

/// Names the level's layers in the world and sets which of them touch: falling bubbles meet the
/// ball walls and the floor (they pass through cells and each other); cells and walls are static
/// and meet nothing else. Pairs with the other layers (0..7, 15..31) are left as they were.
void SetupBoardPhysics(engine::PhysicsWorld& world);

}  // namespace game

#pragma once
// The shot's path over the board, worked out by plain geometry: from the shooter it bounces off
// the two side walls and stops against the first bubble (or the roof) it meets; the target is
// the empty cell it then settles in. The guide line draws this path and the aim keeps its
// target; the flying shot bounces off the same walls, passing bubbles, until it reaches that cell.
//
// The shot's centre is traced as a point against bubbles of radius 0.5: that is where a shot of
// a bubble's size first touches one. It can settle only in a cell it touches on its way.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace game {

/// What the shot meets, in world units. The board fills it; cells are by pool index.
struct ShotBoard {
  enum class Cell : uint8_t { kAbsent, kEmpty, kOccupied };
  /// Inner faces of the two side walls.
  float leftWall = -1e9f;
  float rightWall = 1e9f;
  std::vector<engine::Vec2> centres;
  std::vector<Cell> cells;
  /// Centres of the roof's virtual row of bubbles above row 0.
  std::vector<engine::Vec2> roof;
};

/// One straight piece of the path: it starts at the shooter or where the piece before met a
/// wall, and runs along direction until it meets a wall or a bubble.
struct ShotSegment {
  engine::Vec2 start;
  engine::Vec2 direction;
  /// Distance to the first wall or bubble ahead; none when nothing lies within reach.
  std::optional<float> length;
  /// The piece ends against a bubble (or the roof), not a wall.
  bool stops = false;
};

struct ShotPath {
  /// Stands for the roof in stopCell.
  static constexpr int kRoof = -2;
  std::vector<ShotSegment> segments;
  /// The bubble the shot stops against (pool index, or kRoof); -1 when it stops nowhere.
  int stopCell = -1;
  engine::Vec2 stopPoint;
  /// The empty cell the shot settles in (pool index); -1 when there is none.
  int target = -1;

  /// The distance along the path at which the shot first touches a cell at centre (centres
  /// closer than a bubble's size); none when it never does. upTo limits the search.
  std::optional<float> FirstTouch(engine::Vec2 centre, float upTo = 1e9f) const;
  /// Path length to the stop point (from the start of the path).
  float StopDistance() const;

  struct Place {
    engine::Vec2 point;
    engine::Vec2 direction;
  };
  /// Where the shot is after distance along the path, and its heading there; past the last
  /// piece it goes straight on. The origin heading up for an empty path.
  Place At(float distance) const;
};

/// Traces a shot from origin along a unit direction with at most segmentCount straight pieces
/// (one bounce fewer).
ShotPath TraceShot(const ShotBoard& board, engine::Vec2 origin, engine::Vec2 direction,
                   int segmentCount);
/// The same into path, reusing its storage.
void TraceShot(const ShotBoard& board, engine::Vec2 origin, engine::Vec2 direction,
               int segmentCount, ShotPath& path);

}  // namespace game

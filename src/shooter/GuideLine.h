#pragma once
// Rules the shooter's guide line and the tutorial's guide line share.

#include "engine/Math.h"

namespace engine {
class Node;
}

namespace game {

/// Spacing of guide dots on a screen of ratio height / width with the board camera's half-height
/// cameraSize: 0.6 scaled with the camera, never below 0.6 on screens up to 9:16.
float GuideDotDistance(float ratio, float cameraSize);
/// Dots that fit on a segment of the given length: length x (10.4 / cameraSize) / (magnitude x
/// 0.6), truncated (negative counts as 0).
int GuideDotCount(float length, float cameraSize, float magnitude);
/// The node's up axis in world space, normalised: the direction of a guide segment.
engine::Vec2 UpAxis(const engine::Node& node);
// Both setters leave a node that already stands so untouched.
/// Turns the node so its up axis in world space points along direction.
void SetUpAxis(engine::Node& node, engine::Vec2 direction);
/// Puts the node at the world position.
void MoveTo(engine::Node& node, engine::Vec2 world);
/// direction normalised, or as it is when no longer than 0.00001.
engine::Vec2 NormalizeKeepTiny(engine::Vec2 direction);

}  // namespace game

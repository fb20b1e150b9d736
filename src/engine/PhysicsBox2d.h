#pragma once
// Conversions between engine and Box2D types, for the physics sources only.

#include <box2d/box2d.h>

#include "engine/Math.h"
#include "engine/Rigidbody.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

inline b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

}  // namespace engine

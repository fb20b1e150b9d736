#pragma once
// The two ways the scenes built in code place a UI node.

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace app {

/// A UI node of the given size at an anchor point of its parent, centred on it.
inline engine::Node& Place(engine::Node& parent, const char* name, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size) {
  engine::Node& node = parent.AddChild(name);
  node.AddComponent<engine::RectTransform>().Set(anchor, anchor, {0.5f, 0.5f}, position, size);
  return node;
}

/// A UI node covering its parent.
inline engine::Node& Stretch(engine::Node& parent, const char* name) {
  engine::Node& node = parent.AddChild(name);
  node.AddComponent<engine::RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  return node;
}

}  // namespace app

#pragma once
// How the scenes built in code place a UI node, and let a label fit its rect.

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/Graphic.h"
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

/// Lets a label shrink until its text fits its rect, as the layout files' labels do: down to
/// two thirds of its size, never below 16, where text stays easy to read.
inline engine::Text& FitToRect(engine::Text& label) {
  label.bestFit = true;
  label.minFontSize = std::max(16.f, std::round(label.fontSize * 2 / 3));
  return label;
}

}  // namespace app

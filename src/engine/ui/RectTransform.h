#pragma once
// UI layout rectangle of a node. (Placeholder: the UI model replaces this.)

#include "engine/Component.h"

namespace engine {

class RectTransform : public Component {
 public:
  /// The node's local position was set directly; keep the layout in step.
  void OnNodeMoved() {}
};

}  // namespace engine

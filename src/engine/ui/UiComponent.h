#pragma once
// Base of the components the UI walk looks at, tagged with their role. A node lists the ones
// whose role matters to the walk (Node::UiParts), so the walk, which visits every UI node every
// frame, neither casts nor touches the node's other components.

#include "engine/Component.h"

namespace engine {

class UiComponent : public Component {
 public:
  enum class Role { Canvas, Group, Mask, Scroll, Graphic, Other };
  const Role uiRole;

 protected:
  explicit UiComponent(Role role) : uiRole(role) {}
};

}  // namespace engine

#pragma once
// Base of the components the UI walk looks at, tagged with their role so that the walk, which
// visits every UI node every frame, needs one cast per component instead of one per role.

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

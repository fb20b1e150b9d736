#pragma once
// Keeps its node (with its subtree) alive across scene changes.

#include "engine/Component.h"

namespace game {

class DontDestroyObject : public engine::Component {
 protected:
  /// Moves the node to the keep-alive scene.
  void Awake() override;
  /// Logs "Destroy : [" + node name + "]".
  void OnDestroy() override;
};

}  // namespace game

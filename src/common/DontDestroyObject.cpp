/*
 * On Awake, a node that is in a scene is handed to the scene manager's keep-alive; its destruction
 * is logged.
 */
#include "common/DontDestroyObject.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace game {

void DontDestroyObject::Awake() {
  if (node().GetScene()) engine().Scenes().DontDestroyOnLoad(node());
}

void DontDestroyObject::OnDestroy() {
  engine::log::Info("Destroy : [" + node().name + "]");
}

}  // namespace game

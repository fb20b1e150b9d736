/*
 * Sets one time scale when its object is enabled and, if asked, another when it is disabled;
 * enabling also hides the other game popups. The scale in force before is not remembered, so
 * hiding applies the fixed timeScaleOnHide.
 */
#include "ui/SetTimeScale.h"

#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "session/GameManager.h"

namespace game {

void SetTimeScale::OnEnable() {
  if (setOnShow) engine().GetTime().SetTimeScale(timeScaleOnShow);
  auto* gm = scene().FindObjectOfType<GameManager>(true);
  if (!gm || !gm->gamePopupCanvas) return;
  // Not the popup that holds this object: it is the one showing.
  for (const auto& child : gm->gamePopupCanvas->Children())
    if (!node().IsDescendantOf(*child) && child.get() != &node()) child->SetActive(false);
}

void SetTimeScale::OnDisable() {
  // With setOnHide off, the scale set on showing stays in force after the object has gone.
  if (!setOnHide) return;
  engine().GetTime().SetTimeScale(timeScaleOnHide);
  engine::log::Info("{}Time Scale : {}", LogPrefix(), engine().GetTime().TimeScale());
}

}  // namespace game

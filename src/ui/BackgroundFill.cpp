/*
 * Resizes the node's RectTransform to the size BackgroundFillSize works out from the screen, the
 * artwork and its layout; Start does this once, so a later screen change needs another
 * SetResolution call.
 */
#include "ui/BackgroundFill.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "session/ScreenAdaptation.h"

namespace game {

void BackgroundFill::SetResolution() {
  auto* rect = node().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Screen& screen = engine().GetScreen();
  engine::Vec2 size =
      BackgroundFillSize({static_cast<float>(screen.width), static_cast<float>(screen.height)},
                         {resourceWidth, resourceHeight}, {respectedWidth, respectedHeight});
  rect->SetSizeDelta(size);
}

}  // namespace game

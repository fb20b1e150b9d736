#pragma once
// Sizes a background image so it covers the screen without distorting it.

#include "engine/Component.h"

namespace game {

/// On a node with a RectTransform: at the start, sizes it for engine().GetScreen().
class BackgroundFill : public engine::Component {
 public:
  /// The artwork's full size.
  float resourceWidth = 720;
  float resourceHeight = 1600;
  /// The layout the artwork was made for.
  float respectedWidth = 720;
  float respectedHeight = 1280;

  /// On a screen wider than the respected ratio, the screen's size at the respected height's
  /// scale; otherwise the resource size. Does nothing without a RectTransform.
  void SetResolution();

 protected:
  void Start() override { SetResolution(); }
};

}  // namespace game

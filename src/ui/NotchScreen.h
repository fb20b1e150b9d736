#pragma once
// Keeps the game scene's UI clear of notches and home indicators: measures the screen's safe
// area once and moves the rectangles listed for it down from the top inset or up from the
// bottom one.

#include <vector>

#include "engine/Component.h"
#include "session/SessionUi.h"

namespace engine {
class RectTransform;
}

namespace game {

class NotchScreen : public engine::Component, public NotchInsets {
 public:
  /// Use manualNotchSize as the top inset instead of the measured one (a notch still must be
  /// measured for anything to move).
  bool useManualNotchSize = false;
  float manualNotchSize = 50;

  bool isNotchScreen = false;
  bool isInitialized = false;

  // Measured, in screen pixels.
  float screenHeightDevice = 0;
  float safeHeightDevice = 0;
  float notchSizeTopDevice = 0;
  float notchSizeBottomDevice = 0;
  // The same in canvas units (the insets are NotchInsets').
  float screenHeightCanvas = 0;
  float safeHeightCanvas = 0;

  // Rectangles to adjust by the top inset T or the bottom inset B; null entries are skipped.
  std::vector<engine::RectTransform*> notchTopDownArray;       // anchored y - T
  std::vector<engine::RectTransform*> notchTopSpanArray;       // height + T
  std::vector<engine::RectTransform*> notchTopReduceArray;     // height - T
  std::vector<engine::RectTransform*> notchTopOffsetArray;     // maximum offset y - T
  std::vector<engine::RectTransform*> notchBottomUpArray;      // anchored y + B
  std::vector<engine::RectTransform*> notchBottomSpanArray;    // height + B
  std::vector<engine::RectTransform*> notchBottomReduceArray;  // height - B
  std::vector<engine::RectTransform*> notchBottomOffsetArray;  // minimum offset y + B
  // Rectangles moved by their own value, only when the two lists match in a non-zero length.
  std::vector<engine::RectTransform*> notchManualOffsetBottom;  // minimum offset y - value
  std::vector<float> notchManualOffsetBottomValue;
  std::vector<engine::RectTransform*> notchManualOffsetTop;  // maximum offset y + value
  std::vector<float> notchManualOffsetTopValue;

  /// Measures engine().GetScreen()'s safe area in pixels and in units of a canvas canvasHeight
  /// high, then, when the safe area is shorter than the screen, moves every listed rectangle.
  /// Each call measures again and moves again.
  void Initialize(float canvasHeight) override;
};

}  // namespace game

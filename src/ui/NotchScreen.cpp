/*
 * Measures the safe area, converts it to canvas units and shifts or resizes the listed rectangles
 * by the insets. Initialize does it all in one pass: each list is paired with one small move
 * function and a signed distance. The moves add to a rectangle's current values, so repeated calls
 * accumulate.
 */
#include "ui/NotchScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "session/ScreenAdaptation.h"

namespace game {

namespace {

using Rects = std::vector<engine::RectTransform*>;

// Equal up to float rounding, relative to the larger magnitude.
bool Approximately(float a, float b) {
  // For heights near 2400 the tolerance is about 0.0024 pixels; the epsilon term takes over near
  // zero, where a relative tolerance would vanish.
  constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kEpsilon * 8);
}

using Move = void (*)(engine::RectTransform&, float);

// The four moves share one signature so that MoveAll and MoveByValues can take any of them; dy is
// in canvas units and positive means up or taller.
void AnchoredY(engine::RectTransform& rect, float dy) {
  rect.SetAnchoredPosition(rect.AnchoredPosition() + engine::Vec2{0, dy});
}
void Height(engine::RectTransform& rect, float dy) {
  rect.SetSizeDelta(rect.SizeDelta() + engine::Vec2{0, dy});
}
void OffsetMinY(engine::RectTransform& rect, float dy) {
  rect.SetOffsetMin(rect.OffsetMin() + engine::Vec2{0, dy});
}
void OffsetMaxY(engine::RectTransform& rect, float dy) {
  rect.SetOffsetMax(rect.OffsetMax() + engine::Vec2{0, dy});
}

void MoveAll(const Rects& rects, Move move, float dy) {
  for (engine::RectTransform* rect : rects)
    if (rect) move(*rect, dy);
}

// Each rectangle by its own value; the whole list is left alone when the lengths differ.
void MoveByValues(const Rects& rects, const std::vector<float>& values, Move move, float sign) {
  // Matching lengths guarantee that values[i] exists for each rectangle.
  if (rects.empty() || rects.size() != values.size()) return;
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i]) move(*rects[i], sign * values[i]);
}

}  // namespace

void NotchScreen::Initialize(float canvasHeight) {
  SafeInsets insets = SafeInsetsOf(engine().GetScreen());
  screenHeightDevice = insets.screenHeight;
  notchSizeBottomDevice = insets.bottom;
  safeHeightDevice = insets.safeHeight;
  notchSizeTopDevice = insets.top;

  // With a canvas 1600 high on a 2400 pixel screen, the factor is 2/3 and a 120 pixel inset
  // becomes 80 units. A screen height of 0 gives factor 0 instead of a division by zero.
  float toCanvas = screenHeightDevice > 0 ? canvasHeight / screenHeightDevice : 0;
  screenHeightCanvas = screenHeightDevice * toCanvas;
  safeHeightCanvas = safeHeightDevice * toCanvas;
  notchSizeTopCanvas = useManualNotchSize ? manualNotchSize : notchSizeTopDevice * toCanvas;
  notchSizeBottomCanvas = notchSizeBottomDevice * toCanvas;

  // Set before the early return, so a screen without insets also counts as initialized, with its
  // sizes filled in.
  isInitialized = true;
  if (Approximately(safeHeightDevice, screenHeightDevice)) return;
  isNotchScreen = true;

  float top = notchSizeTopCanvas, bottom = notchSizeBottomCanvas;
  MoveAll(notchTopDownArray, AnchoredY, -top);
  MoveAll(notchTopSpanArray, Height, top);
  MoveAll(notchTopReduceArray, Height, -top);
  MoveAll(notchTopOffsetArray, OffsetMaxY, -top);
  MoveAll(notchBottomUpArray, AnchoredY, bottom);
  MoveAll(notchBottomSpanArray, Height, bottom);
  MoveAll(notchBottomReduceArray, Height, -bottom);
  MoveAll(notchBottomOffsetArray, OffsetMinY, bottom);
  // The sign makes a positive value extend the rectangle outward: 10 lowers the minimum offset by
  // 10 here and raises the maximum offset by 10 below.
  MoveByValues(notchManualOffsetBottom, notchManualOffsetBottomValue, OffsetMinY, -1);
  MoveByValues(notchManualOffsetTop, notchManualOffsetTopValue, OffsetMaxY, 1);
}

}  // namespace game

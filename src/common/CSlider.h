#pragma once
// A fill bar: the percent (0 to 1) slides a fill image along the bar, so a masked bar shows
// its share. The gauges of the clear reward, piggy bank, premium pass, loading and free coins.
//
// Placement, with size the bar's width (its height on the y axis):
//   normal:  min(size x p - size + offset, 0)
//   reverse: min(size + (1 - size x p) + offset, size)
// goes to the fill's anchored x (y on the y axis); the other coordinate stays.

#include <functional>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace engine {
class RectTransform;
}

namespace game {

class CSlider : public engine::Component {
 public:
  /// The moving part; filled from the child "Fill" when created. Unused with matchWithFrame.
  engine::RectTransform* fill = nullptr;
  /// The bar moves itself (inside its frame) instead of a child fill.
  bool matchWithFrame = false;
  /// Fills from the far end: the reverse placement above.
  bool isReverseGage = false;
  /// Slides along y, sized by the bar's height.
  bool isYAxis = false;
  /// Added to the placement before it is capped.
  float offset = 0;

  /// The shown share; above 1 only after AddPercent took it there.
  float Percent() const { return percent_; }
  /// Shows p clamped to 0..1. A running IncreaseGage goes on and overwrites it.
  void SetPercent(float p);
  /// Adds d clamped to 0..1; the sum itself is not clamped (the placement caps what shows).
  void AddPercent(float d);
  /// Slides from the current percent to `to` (clamped to 0..1) over `time` game seconds after
  /// `delay`, then calls back once. Replaces a running one, whose callback then never runs.
  /// The returned tween may be eased; setting its OnComplete drops the callback.
  engine::Tween IncreaseGage(float to, float time, float delay = 0,
                             std::function<void()> callback = {});

 protected:
  void Awake() override { FindReference(); }
  void OnDestroy() override { gage_.Kill(); }

 private:
  /// Fills a missing fill from the child "Fill".
  void FindReference();
  /// Places the moving part for the current percent.
  void Draw();
  /// The node that moves: the bar itself with matchWithFrame, else the fill.
  engine::RectTransform* Moving();

  float percent_ = 0;
  engine::Tween gage_;
  bool reported_ = false;  // a missing rect is logged once, not every frame of a slide
};

}  // namespace game

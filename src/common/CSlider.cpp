/*
 * Draws a gauge by sliding a rectangle along one axis of the bar. Setting, adding or animating the
 * share changes percent_ and ends in Draw, which works out the position afresh from the bar's
 * current size.
 */
#include "common/CSlider.h"

#include <algorithm>

#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CSlider::FindReference() {
  // A fill that is already set wins over the child lookup.
  if (fill) return;
  if (engine::Node* child = node().Find("Fill")) fill = child->Rect();
}

void CSlider::SetPercent(float p) {
  percent_ = engine::Clamp01(p);
  Draw();
}

void CSlider::AddPercent(float d) {
  percent_ += engine::Clamp01(d);
  Draw();
}

engine::Tween CSlider::IncreaseGage(float to, float time, float delay,
                                    std::function<void()> callback) {
  // The previous run is stopped first, or two tweens would write percent_ in turn and the bar
  // would jump between them.
  gage_.Kill();
  gage_ = engine()
              .Tweens()
              .To(
                  &node(), [this] { return percent_; }, [this](float p) { SetPercent(p); },
                  engine::Clamp01(to), time)
              .SetDelay(delay);
  if (callback) gage_.OnComplete(std::move(callback));
  return gage_;
}

engine::RectTransform* CSlider::Moving() {
  if (matchWithFrame) return node().Rect();
  FindReference();  // the fill may have been added after the slider
  return fill;
}

void CSlider::Draw() {
  engine::RectTransform* bar = node().Rect();
  engine::RectTransform* moving = Moving();
  if (!bar || !moving) {
    // Draw can run on every step of a tween, so the error is logged once per slider.
    if (!reported_)
      engine::log::Error("{}'{}' has no {}: the gauge is not drawn", LogPrefix(), node().Path(),
                         bar ? "fill (field `fill` or child \"Fill\")" : "RectTransform");
    reported_ = true;
    return;
  }
  const float size = isYAxis ? bar->Size().y : bar->Size().x;
  // The reverse form is kept as the reverse bars were laid out for: 1 - size x p, not
  // size x (1 - p).
  const float at = isReverseGage ? std::min(size + (1 - size * percent_) + offset, size)
                                 : std::min(size * percent_ - size + offset, 0.f);
  engine::Vec2 position = moving->AnchoredPosition();
  (isYAxis ? position.y : position.x) = at;
  moving->SetAnchoredPosition(position);
}

}  // namespace game

/*
 * Two scalers poll the screen adaptation and write only when the target has changed. One compares
 * with its node's actual scale, so a scale changed elsewhere is put back; the other compares with
 * the scale it last applied, because offsets alone do not tell their scale.
 */
#include "ui/TransformScaler.h"

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "session/ScreenAdaptation.h"

namespace game {

namespace {

// Below this squared distance two scales count as the same.
constexpr float kScaleTolerance = 1e-10f;

bool Differs(engine::Vec2 a, engine::Vec2 b) {
  // Compares squared lengths and so needs no root: 1e-10 stands for a distance of 0.00001.
  return (a - b).SqrLength() >= kScaleTolerance;
}

}  // namespace

void TransformScaler::CheckScale() {
  if (!useScaler || !adaptation) return;
  engine::Vec2 target = adaptation->ScaleTarget(isBackground, useTabletWidth);
  if (Differs(node().LocalScale(), target)) SetScale(target);
}

void TransformScaler::SetScale(engine::Vec2 scale) {
  node().SetLocalScale(scale);
  // These nodes are not compared themselves: CheckScale writes to them only when this component's
  // own node is off target.
  for (engine::Node* other : scalerOthers)
    if (other) other->SetLocalScale(scale);
}

void RectTransformOffsetScaler::Start() {
  rect_ = node().GetComponent<engine::RectTransform>();
  if (rect_) {
    defaultOffsetMin_ = rect_->OffsetMin();
    defaultOffsetMax_ = rect_->OffsetMax();
  }
  // Must follow the capture above, since the padding is computed from the remembered offsets.
  CheckPadding();
}

void RectTransformOffsetScaler::CheckPadding() {
  if (!useScaler || !adaptation) return;
  engine::Vec2 target = adaptation->ScaleTarget(false, useTabletWidth);
  if (Differs(appliedScale_, target)) SetRectPadding(target);
}

void RectTransformOffsetScaler::SetRectPadding(engine::Vec2 scale) {
  appliedScale_ = scale;
  if (!rect_) return;
  // Scaled from the remembered offsets, not the current ones, so changes do not pile up: an offset
  // of 20 becomes 30 at scale 1.5 and 40 at a later scale 2, not 60.
  rect_->SetOffsetMin(defaultOffsetMin_.Scaled(scale));
  rect_->SetOffsetMax(defaultOffsetMax_.Scaled(scale));
}

}  // namespace game

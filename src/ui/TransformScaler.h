#pragma once
// Keeps scaled UI at the screen's scale: each frame a scaler compares its object with the scale
// the screen adaptation asks for and follows it, so a new set-up reaches all scaled UI on the
// next frame.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class ScreenAdaptation;

/// Scales its node (and the nodes in scalerOthers) to the adaptation's target vector.
class TransformScaler : public engine::Component {
 public:
  /// The values to follow; nothing happens while it is null.
  const ScreenAdaptation* adaptation = nullptr;
  bool useScaler = true;
  /// Follow the background vector.
  bool isBackground = false;
  /// Follow the tablet vector on a tablet.
  bool useTabletWidth = false;
  /// Further nodes given the same scale; null entries are skipped.
  std::vector<engine::Node*> scalerOthers;

  /// Applies the target when useScaler is set and the node's scale differs from it.
  void CheckScale();
  /// Gives the node and every present scalerOthers entry this scale.
  void SetScale(engine::Vec2 scale);

 protected:
  void Start() override { CheckScale(); }
  void Update() override { CheckScale(); }
};

/// Scales its rectangle's offsets from the ones it had at the start to the adaptation's target.
class RectTransformOffsetScaler : public engine::Component {
 public:
  /// The values to follow; nothing happens while it is null.
  const ScreenAdaptation* adaptation = nullptr;
  bool useScaler = true;
  /// Follow the tablet vector on a tablet.
  bool useTabletWidth = false;

  /// Applies the target when useScaler is set and it differs from the scale last applied.
  void CheckPadding();
  /// Minimum and maximum offsets = the remembered ones scaled by this vector.
  void SetRectPadding(engine::Vec2 scale);

  engine::Vec2 DefaultOffsetMin() const { return defaultOffsetMin_; }
  engine::Vec2 DefaultOffsetMax() const { return defaultOffsetMax_; }
  engine::Vec2 AppliedScale() const { return appliedScale_; }

 protected:
  /// Remembers the offsets (the node needs a RectTransform by then), then applies.
  void Start() override;
  void Update() override { CheckPadding(); }

 private:
  engine::RectTransform* rect_ = nullptr;
  engine::Vec2 defaultOffsetMin_{};
  engine::Vec2 defaultOffsetMax_{};
  engine::Vec2 appliedScale_{1, 1};
};

}  // namespace game

#pragma once

namespace engine {

/// Something whose opacity a fade tween can drive: UI graphics, sprites, canvas groups.
/// A fade tween on a node drives the node's first component that is an AlphaTarget.
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine

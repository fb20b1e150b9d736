#pragma once
// A picture on a world node, sized by the sprite's pixels per unit and the node's transform.

#include <string_view>

#include "engine/AlphaTarget.h"
#include "engine/Math.h"
#include "engine/render/WorldRender.h"

namespace engine {

struct Sprite;

class SpriteRenderer : public WorldGraphic, public AlphaTarget {
 public:
  const Sprite* sprite = nullptr;  // null or the empty picture: draws nothing
  Color color = Color::White();    // tint; its alpha is the fade
  bool flipX = false, flipY = false;
  int sortingLayer = 0;
  int orderInLayer = 0;

  /// Takes the sprite of that name from the engine's library (the empty picture, with one
  /// warning, when it has none).
  void SetSprite(std::string_view name);
  /// Size in the node's local units: sprite pixels / pixelsPerUnit; zero without a picture.
  Vec2 LocalSize() const;
  /// The picture's rectangle in local units, placed by the sprite's pivot (y up).
  Rect LocalBounds() const;

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

  /// Records the quad through worldToScreen; nothing without a picture or when fully faded.
  void Record(const Affine2& worldToScreen, DrawList& list) const override;
};

}  // namespace engine

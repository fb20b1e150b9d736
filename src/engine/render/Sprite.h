#pragma once
// A picture in an atlas page, found by the name the game uses ("Bubble_Default_red").

#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {

struct Sprite {
  std::string name;
  int page = -1;  // atlas page; -1 = the empty picture (draws nothing)
  Rect source;    // pixel rectangle in the page
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.f;
  /// Nine-slice borders in pixels: left, bottom, right, top.
  float border[4] = {0, 0, 0, 0};
  /// Every pixel of the picture is fully opaque, or fully transparent, or of this one colour
  /// (as its page says).
  bool opaque = false;
  bool blank = false;
  std::optional<Color> solid;

  bool Empty() const { return page < 0; }
  Vec2 Size() const { return source.Size(); }
  bool HasBorder() const { return border[0] + border[1] + border[2] + border[3] > 0; }
};

}  // namespace engine

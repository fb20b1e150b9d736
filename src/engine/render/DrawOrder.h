#pragma once
// The order in which a draw list's quads and texts are drawn, and what of it can show.

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

/// One command of a draw list: exactly one of quad and text is set.
struct DrawItem {
  const QuadCommand* quad = nullptr;
  const TextCommand* text = nullptr;
  SortKey key;
  uint32_t sequence = 0;
};

/// Appends to out the list's quads and texts interleaved in drawing order: by layer, then
/// order, then recording sequence (so equal keys keep the order they were recorded in).
void SortDrawList(const DrawList& list, std::vector<DrawItem>& out);

/// Drops from a drawing order what cannot show on a screen of the given size: fully
/// transparent quads and texts, quads of blank pictures, quads outside the screen or their clip,
/// texts whose clip lies off the screen, and everything drawn before the last opaque upright
/// quad that covers the whole screen (it hides them, and the background).
void CullHidden(std::vector<DrawItem>& order, Vec2 screenSize);

/// Whether the item hides everything drawn before it on a screen of the given size.
bool CoversScreen(const DrawItem& item, Vec2 screenSize);

}  // namespace engine

#pragma once
// The order in which a draw list's quads and texts are drawn.

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

/// One command of a draw list: exactly one of quad and text is set.
struct DrawItem {
  const QuadCommand* quad = nullptr;
  const TextCommand* text = nullptr;
  SortKey key;
  uint32_t sequence = 0;
};

/// Fills out with the list's quads and texts interleaved in drawing order: by layer, then
/// order, then recording sequence (so equal keys keep the order they were recorded in).
void SortDrawList(const DrawList& list, std::vector<DrawItem>& out);

}  // namespace engine

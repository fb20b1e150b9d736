#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <tuple>

namespace engine {

void SortDrawList(const DrawList& list, std::vector<DrawItem>& out) {
  out.clear();
  for (const auto& e : list.Quads())
    out.push_back({&e.command, nullptr, e.command.key, e.sequence});
  for (const auto& e : list.Texts())
    out.push_back({nullptr, &e.command, e.command.key, e.sequence});
  // Sequences are unique, so this total order is the stable one.
  std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::tie(a.key.layer, a.key.order, a.sequence) <
           std::tie(b.key.layer, b.key.order, b.sequence);
  });
}

}  // namespace engine

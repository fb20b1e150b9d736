#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/Sprite.h"

namespace engine {

namespace {

bool Empty(const Rect& r) {
  return r.width <= 0 || r.height <= 0;
}

// The part of the screen a command may draw on: the screen, within its clip.
Rect Visible(bool hasClip, const Rect& clip, Vec2 screenSize) {
  Rect screen{0, 0, screenSize.x, screenSize.y};
  return hasClip ? Intersect(screen, clip) : screen;
}

bool Hidden(const DrawItem& item, Vec2 screenSize) {
  if (const TextCommand* t = item.text) {
    bool faded = t->alpha <= 0 || std::none_of(t->runs.begin(), t->runs.end(),
                                               [](const TextRun& r) { return r.color.a > 0; });
    // Without laying it out, a text's extent is unknown: only its clip can rule it out.
    return faded || Empty(Visible(t->hasClip, t->clip, screenSize));
  }
  const QuadCommand& q = *item.quad;
  if (q.tint.a <= 0 || (q.sprite && q.sprite->blank)) return true;
  return Empty(Intersect(BoundsOf(q.corners), Visible(q.hasClip, q.clip, screenSize)));
}

}  // namespace

void SortDrawList(const DrawList& list, std::vector<DrawItem>& out) {
  auto first = static_cast<std::ptrdiff_t>(out.size());
  // Quads and texts interleaved as recorded: both lists run in sequence order.
  auto quad = list.Quads().begin(), quadsEnd = list.Quads().end();
  auto text = list.Texts().begin(), textsEnd = list.Texts().end();
  while (quad != quadsEnd || text != textsEnd) {
    if (text == textsEnd || (quad != quadsEnd && quad->sequence < text->sequence)) {
      out.push_back({&quad->command, nullptr, quad->command.key, quad->sequence});
      ++quad;
    } else {
      out.push_back({nullptr, &text->command, text->command.key, text->sequence});
      ++text;
    }
  }
  // Sequences are unique, so this total order is the stable one. The UI comes in order already.
  auto before = [](const DrawItem& a, const DrawItem& b) {
    return std::tie(a.key.layer, a.key.order, a.sequence) <
           std::tie(b.key.layer, b.key.order, b.sequence);
  };
  if (!std::is_sorted(out.begin() + first, out.end(), before))
    std::sort(out.begin() + first, out.end(), before);
}

bool CoversScreen(const DrawItem& item, Vec2 screenSize) {
  const QuadCommand* q = item.quad;
  if (!q || q->tint.a < 1 || (q->sprite && !q->sprite->opaque)) return false;
  Rect screen{0, 0, screenSize.x, screenSize.y};
  if (q->hasClip && !(Intersect(screen, q->clip) == screen)) return false;
  Rect bounds = BoundsOf(q->corners);
  // Upright: a turned or skewed quad covers less than its bounds.
  Vec2 top = q->corners[1] - q->corners[0], side = q->corners[3] - q->corners[0];
  float area = std::abs(top.x * side.y - top.y * side.x);
  if (area < bounds.width * bounds.height - 0.5f) return false;
  return Intersect(bounds, screen) == screen;
}

void CullHidden(std::vector<DrawItem>& order, Vec2 screenSize) {
  auto cover = std::find_if(order.rbegin(), order.rend(),
                            [&](const DrawItem& item) { return CoversScreen(item, screenSize); });
  if (cover != order.rend()) order.erase(order.begin(), std::prev(cover.base()));
  std::erase_if(order, [&](const DrawItem& item) { return Hidden(item, screenSize); });
}

}  // namespace engine

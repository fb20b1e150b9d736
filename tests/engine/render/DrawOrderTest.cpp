/*
 * Checks the two steps that turn recorded commands into what is drawn: sorting them, and dropping
 * those that cannot be seen. Quads and texts share one order, in which each item points to exactly
 * one command of either kind. The culling tests build that order by hand and compare the positions
 * that remain.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawOrder.h"
#include "engine/render/Sprite.h"

// Quads and texts draw their sequence numbers from one counter, so equal keys keep the order of
// recording across both kinds. Here layer -1 gives 5, layer 0 gives 3 and then 1, 2, 4, and layer
// 1 gives 0.
TEST(DrawOrder, SortsByLayerThenOrderThenSequence) {
  engine::DrawList list;
  auto quad = [&](int layer, int order) {
    engine::QuadCommand q;
    q.key = {layer, order};
    list.Add(q);
  };
  auto text = [&](int layer, int order) {
    engine::TextCommand t;
    t.key = {layer, order};
    list.Add(t);
  };
  quad(1, 0);   // 0
  quad(0, 5);   // 1
  text(0, 5);   // 2: same key as 1, recorded after it
  quad(0, -2);  // 3
  quad(0, 5);   // 4
  text(-1, 9);  // 5
  std::vector<engine::DrawItem> order;
  engine::SortDrawList(list, order);
  std::vector<uint32_t> sequences;
  for (const auto& item : order) {
    // Comparing the two null tests for inequality means exactly one pointer is set.
    EXPECT_NE(item.quad == nullptr, item.text == nullptr);
    sequences.push_back(item.sequence);
  }
  EXPECT_EQ(sequences, (std::vector<uint32_t>{5, 3, 1, 2, 4, 0}));
  EXPECT_NE(order[3].text, nullptr);
}

namespace {

using engine::DrawItem;
using engine::QuadCommand;
using engine::TextCommand;
using engine::Vec2;

constexpr Vec2 kScreen{100, 200};

// An upright quad over the rectangle, in screen pixels.
QuadCommand Quad(float x, float y, float w, float h, const engine::Sprite* sprite = nullptr) {
  // The corners go round the edge in order, starting at (x, y).
  QuadCommand q;
  q.sprite = sprite;
  q.corners[0] = {x, y};
  q.corners[1] = {x + w, y};
  q.corners[2] = {x + w, y + h};
  q.corners[3] = {x, y + h};
  return q;
}

// Which of the commands (by their place in the list) are left to draw.
std::vector<int> Left(const std::vector<QuadCommand>& quads,
                      const std::vector<TextCommand>& texts) {
  // The items point into the argument vectors, which stay unchanged during the call, so the
  // pointers can identify the survivors afterwards. Quads are numbered first, then texts.
  std::vector<DrawItem> order;
  for (const auto& q : quads) order.push_back({&q, nullptr, {}, 0});
  for (const auto& t : texts) order.push_back({nullptr, &t, {}, 0});
  const std::vector<DrawItem> all = order;
  engine::CullHidden(order, kScreen);
  std::vector<int> left;
  for (const DrawItem& item : order) {
    auto place = std::find_if(all.begin(), all.end(), [&](const DrawItem& d) {
      return d.quad == item.quad && d.text == item.text;
    });
    left.push_back(static_cast<int>(place - all.begin()));
  }
  return left;
}

}  // namespace

// What cannot show is never drawn; what may show always is.
TEST(DrawOrder, CullingDropsOnlyWhatCannotShow) {
  // The mixed sprite has neither flag set, so it must neither be dropped nor hide anything.
  engine::Sprite opaque, blank, mixed;
  opaque.page = blank.page = mixed.page = 0;
  opaque.opaque = true;
  blank.blank = true;
  // The quad ends at 30 and its clip starts at 50, so nothing is left. The peeking one's clip
  // starts at 25, which leaves a strip of 5 pixels.
  QuadCommand clipped = Quad(10, 10, 20, 20);
  clipped.hasClip = true;
  clipped.clip = {50, 50, 40, 40};
  QuadCommand peeking = clipped;
  peeking.clip = {25, 25, 40, 40};
  QuadCommand faded = Quad(10, 10, 20, 20);
  faded.tint.a = 0;
  // Kept are 1, which overlaps the screen's corner from (90, 190), 4, whose clip leaves a part,
  // and 7. The others are off the screen, clipped away, fully transparent or blank.
  EXPECT_EQ(Left({Quad(-30, 10, 20, 20), Quad(90, 190, 20, 20), Quad(10, 210, 5, 5), clipped,
                  peeking, faded, Quad(10, 10, 20, 20, &blank), Quad(10, 10, 20, 20, &mixed)},
                 {}),
            (std::vector<int>{1, 4, 7}));

  // Texts: their extent is unknown until laid out, so only a clip off the screen or no colour
  // rules them out.
  TextCommand far, offClip, invisible, shown;
  far.runs = offClip.runs = shown.runs = {{"Play", engine::Color::White()}};
  far.toScreen = {1, 0, 0, 1, 500, 500};
  offClip.hasClip = true;
  offClip.clip = {150, 0, 40, 40};
  invisible.runs = {{"Play", engine::Color::Clear()}};
  shown.alpha = 0.5f;
  EXPECT_EQ(Left({}, {far, offClip, invisible, shown}), (std::vector<int>{0, 3}));
}

TEST(DrawOrder, AnOpaqueFullScreenQuadHidesWhatIsDrawnBeforeIt) {
  engine::Sprite opaque, mixed;
  opaque.page = mixed.page = 0;
  opaque.opaque = true;
  // Even skewed, this quad reaches past the screen on all sides, its top edge running from y -50
  // to -40. The case thus shows that size alone is not enough: a cover must be upright.
  QuadCommand turned = Quad(-50, -50, 200, 300, &opaque);
  turned.corners[1].y += 10;  // skewed a little: its corners leave gaps
  turned.corners[2].y += 10;
  QuadCommand translucent = Quad(0, 0, 100, 200, &opaque);
  translucent.tint.a = 0.9f;
  QuadCommand inClip = Quad(0, 0, 100, 200, &opaque);
  inClip.hasClip = true;
  // The clip ends at y 150, so the lowest 50 rows would still show what lies behind.
  inClip.clip = {0, 0, 100, 150};
  struct Case {
    const char* name;
    QuadCommand cover;
    bool hides;
  };
  const Case cases[] = {
      {"an opaque picture", Quad(0, 0, 100, 200, &opaque), true},
      {"a bigger one", Quad(-10, -10, 120, 220, &opaque), true},
      {"a flat colour", Quad(0, 0, 100, 200), true},
      {"a picture with see-through pixels", Quad(0, 0, 100, 200, &mixed), false},
      {"a translucent tint", translucent, false},
      {"short of the screen", Quad(0, 1, 100, 199, &opaque), false},
      {"skewed", turned, false},
      {"clipped", inClip, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One quad before the cover and one after it: only the earlier one may vanish, and the later
    // one stays in each case.
    std::vector<QuadCommand> quads = {Quad(0, 0, 50, 50), c.cover, Quad(10, 10, 20, 20)};
    std::vector<int> shown = c.hides ? std::vector<int>{1, 2} : std::vector<int>{0, 1, 2};
    EXPECT_EQ(Left(quads, {}), shown);
  }
}

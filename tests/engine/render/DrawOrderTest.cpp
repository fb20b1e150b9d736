#include <gtest/gtest.h>

#include "engine/render/DrawOrder.h"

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
    EXPECT_NE(item.quad == nullptr, item.text == nullptr);
    sequences.push_back(item.sequence);
  }
  EXPECT_EQ(sequences, (std::vector<uint32_t>{5, 3, 1, 2, 4, 0}));
  EXPECT_NE(order[3].text, nullptr);
}

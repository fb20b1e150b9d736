/*
 * Puts an item label on a small scene and checks its sprite, its stock text and what it logs. The
 * fixture hangs an icon and a count under one node, adds the label, and stores stocks for items 2
 * and 3 alone. SetItem and Refresh then bring the stock from the engine's prefs into the text.
 */
#include "progress/ItemLabel.h"

#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "common/UiScene.h"
#include "engine/Prefs.h"
#include "engine/ui/Graphic.h"
#include "progress/PlayerPrefsKeys.h"

namespace {

using game::ItemLabel;

class ItemLabelTest : public UiScene {
 protected:
  ItemLabelTest() {
    engine::Node& node = Box(*canvas, "Label", {120, 60});
    icon = &Box(node, "Icon", {50, 50}).AddComponent<engine::Image>();
    count = &Box(node, "Count", {60, 40}).AddComponent<engine::Text>();
    label = &node.AddComponent<ItemLabel>();
    engine.Prefs().SetInt("SPECIAL_BUBBLE_ITEMCOUNT_2", 9);
    engine.Prefs().SetInt("SPECIAL_BUBBLE_ITEMCOUNT_3", 0);
  }
  engine::Image* icon = nullptr;
  engine::Text* count = nullptr;
  ItemLabel* label = nullptr;
};

TEST_F(ItemLabelTest, ShowsIconAndStockAndIgnoresNumbersOutsideTheItems) {
  EXPECT_EQ(label->icon, icon);
  EXPECT_EQ(label->count, count);
  struct Case {
    int item;
    int shownItem;
    const char* sprite;
    const char* stock;
  };
  const Case cases[] = {
      {0, 0, "item_bomb", "1"},  // never stored: 1
      {2, 2, "item_lightning", "9"}, {-1, 2, "item_lightning", "9"},
      {3, 3, "item_laser", "0"},     {4, 3, "item_laser", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    LogLines log;
    // The label keeps its state from row to row, so the order of the rows counts: -1 comes after
    // item 2 and must leave 2 showing, where a clamp to the nearest item would give 0.
    label->SetItem(c.item);
    EXPECT_EQ(label->Item(), c.shownItem);
    EXPECT_EQ(icon->SpriteName(), c.sprite);
    EXPECT_EQ(count->GetText(), c.stock);
    EXPECT_EQ(log.Count(engine::log::Level::Warning), c.item == c.shownItem ? 0 : 1);
  }
}

TEST_F(ItemLabelTest, RefreshReadsTheStockAgain) {
  label->SetItem(2);
  game::keys::Write(engine.Prefs(), game::keys::ItemCount(2), 4);
  // Writing the store does not reach the text by itself: it stays at 9 until Refresh.
  EXPECT_EQ(count->GetText(), "9");
  label->Refresh();
  EXPECT_EQ(count->GetText(), "4");
}

TEST_F(ItemLabelTest, MissingPartsAreLoggedAndTheOtherPartStillShows) {
  engine::Node& bare = Box(*canvas, "Bare", {10, 10});
  auto& lone = bare.AddComponent<ItemLabel>();
  auto& text = Box(bare, "Count", {10, 10}).AddComponent<engine::Text>();  // added later
  LogLines log;
  lone.SetItem(1);
  // The label was added while its node had no children, so SetItem has to look for the count
  // again.
  EXPECT_EQ(lone.count, &text);
  EXPECT_EQ(text.GetText(), "1");
  EXPECT_EQ(
      log.Lines(),
      (std::vector<LoggedLine>{{engine::log::Level::Error,
                                "[ItemLabel.Refresh] 'Canvas/Bare' has no icon (field `icon` or "
                                "child \"Icon\")"}}));
}

}  // namespace

// The recycling list in its four flows over a 300 x 300 view: cells 100 long with 20 between,
// padding left 10, right 30, top 5, bottom 15. Expected places are worked out in canvas units
// from where the view stands along the list, independently of the list's own edge sums.

#include <algorithm>
#include <set>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "support/AllocationCounter.h"
#include "ui/RecycleScroll.h"

namespace recycle_test {
namespace {

using namespace engine;
using game::BaseCell;
using game::BaseController;
using game::RecycleCell;

struct Item {
  int value;
};

class ItemCell : public BaseCell<Item> {
 public:
  int shown = -1;  // value of the item last shown
  void UpdateContent(const Item& item) override { shown = item.value; }
};

// Counts the moves, overriding them as the level map's list does.
class ItemList : public BaseController<Item> {
 public:
  using BaseController::BaseController;
  int firstToLast = 0, lastToFirst = 0;
  void MoveCellFirstToLast() override {
    ++firstToLast;
    BaseController::MoveCellFirstToLast();
  }
  void MoveCellLastToFirst() override {
    ++lastToFirst;
    BaseController::MoveCellLastToFirst();
  }
};

struct Flow {
  const char* name;
  int direction;
  bool reverse;
  float startPadding;  // padding at the list's beginning
};
const Flow kFlows[] = {
    {"down", 0, false, 5}, {"up", 0, true, 15}, {"right", 1, false, 10}, {"left", 1, true, 30}};

std::vector<Item> Items(int count, int first = 0) {
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) items.push_back({first + i});
  return items;
}

class RecycleScrollTest : public ui_test::UiFixture {
 protected:
  ItemList& MakeList(const Flow& f, float activePadding = 0) {
    flow = f;
    Node& view = Box(*canvasNode, "List", {}, {300, 300}, false);
    scroll = &view.AddComponent<ScrollRect>();
    scroll->movementType = MovementType::Clamped;
    scroll->horizontal = f.direction == 1;
    scroll->vertical = f.direction == 0;
    Node& content = Box(view, "Content", {}, {}, false);
    content.Rect()->SetPivot({0, 1});
    scroll->content = content.Rect();
    list = &view.AddComponent<ItemList>(f.direction, f.reverse);
    list->defaultCellSize = 100;
    list->spacing = 20;
    list->contentPadding = {10, 30, 5, 15};
    list->activePadding = activePadding;
    list->cellObject = [](Node& n) -> BaseCell<Item>& {
      // Off-centre pivot and a 60 x 60 template: the list must size and place it anyway.
      n.Rect()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.7f}, {}, {60, 60});
      return n.AddComponent<ItemCell>();
    };
    return *list;
  }

  bool Vertical() const { return flow.direction == 0; }
  float ContentLength() const {
    Vec2 size = scroll->content->Size();
    return Vertical() ? size.y : size.x;
  }
  /// Moves the content so that the view starts u along the list, then lets the scroll view
  /// report it.
  void ScrollTo(float u) {
    float c = ContentLength();
    float p = flow.reverse ? (Vertical() ? c - u : u - c) : (Vertical() ? u : -u);
    scroll->content->SetAnchoredPosition(Vertical() ? Vec2{0, p} : Vec2{p, 0});
    engine.Step();
    at = u;
  }

  /// Where item i belongs, in canvas units, with the view at u along the list.
  Rect Expected(int i, float u) const {
    float d = flow.startPadding + 120.f * i - u;  // its head from the view's first edge
    if (Vertical()) return {-140, flow.reverse ? -150 + d : 50 - d, 260, 100};
    return {flow.reverse ? 50 - d : -150 + d, -135, 100, 280};
  }

  std::vector<int> Indexes() const {
    std::vector<int> out;
    for (auto* c : list->Cells()) out.push_back(c->dataIndex);
    return out;
  }

  /// Consecutive cells, each item in the data shown in its place, and every item the view
  /// touches covered.
  void ExpectListSound(int count) {
    SCOPED_TRACE(testing::Message() << flow.name << " at " << at);
    std::set<int> shown;
    int previous = -2;
    for (RecycleCell* cell : list->Cells()) {
      int i = cell->dataIndex;
      if (previous != -2) {
        EXPECT_EQ(i, previous + 1);
      }
      previous = i;
      bool inData = i >= 0 && i < count;
      EXPECT_EQ(cell->node().ActiveSelf(), inData) << i;
      if (!inData) continue;
      shown.insert(i);
      EXPECT_EQ(static_cast<ItemCell*>(cell)->shown, i);
      ui_test::ExpectRectNear(InCanvas(cell->node()), Expected(i, at));
    }
    for (int i = 0; i < count; ++i) {
      float head = flow.startPadding + 120.f * i;
      if (head < at + 300 && head + 100 > at) {
        EXPECT_TRUE(shown.count(i)) << "item " << i;
      }
    }
  }

  Flow flow{};
  float at = 0;
  ScrollRect* scroll = nullptr;
  ItemList* list = nullptr;
};

TEST_F(RecycleScrollTest, CellsStackFromTheBeginningInEachFlow) {
  for (const Flow& f : kFlows) {
    MakeList(f).SetCellData(Items(10));
    SCOPED_TRACE(f.name);
    at = 0;
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(ContentLength(), 1180 + (Vertical() ? 20 : 40));  // 10 x 100 + 9 x 20
    ExpectListSound(10);
    EXPECT_EQ(list->Cells().front()->node().name, "ScrollCell_0");
    canvasNode->Child(0)->Destroy();
    engine.Step();
  }
}

TEST_F(RecycleScrollTest, ActivePaddingWidensTheCoveredArea) {
  struct Case {
    float activePadding;
    size_t cells;
  } cases[] = {{0, 3}, {100, 4}, {250, 5}};
  for (const Case& c : cases) {
    MakeList(kFlows[0], c.activePadding).SetCellData(Items(100));
    EXPECT_EQ(list->Cells().size(), c.cells) << c.activePadding;
    canvasNode->Child(0)->Destroy();
    engine.Step();
  }
}

TEST_F(RecycleScrollTest, ScrollingBothWaysReusesTheSameCells) {
  for (const Flow& f : kFlows) {
    MakeList(f).SetCellData(Items(30));
    float end = ContentLength() - 300;
    auto pass = [&](float from, float to) {
      // Not a divisor of the 120-unit period: a view edge landing exactly on a cell edge adds
      // a cell (the fill and the reuse both count the touching cell).
      float step = from < to ? 37.3f : -37.3f;
      for (float u = from; step > 0 ? u < to : u > to; u += step) {
        ScrollTo(u);
        ExpectListSound(30);
      }
      ScrollTo(to);
      ExpectListSound(30);
    };
    pass(0, end);
    std::set<RecycleCell*> made(list->Cells().begin(), list->Cells().end());
    int children = scroll->content->node().ChildCount();
    EXPECT_EQ(made.size(), 4u) << f.name;  // a view can touch four items
    pass(end, 0);
    pass(0, end);
    EXPECT_EQ(std::set<RecycleCell*>(list->Cells().begin(), list->Cells().end()), made) << f.name;
    EXPECT_EQ(scroll->content->node().ChildCount(), children) << f.name;
    canvasNode->Child(0)->Destroy();
    engine.Step();
  }
}

TEST_F(RecycleScrollTest, ALargeJumpMovesOneCellPerRowCrossed) {
  // The view at row k + 50 units touches rows k to k + 2.
  const int rows[] = {1, 7, 500, 997, 10, 0};
  for (const Flow& f : kFlows) {
    MakeList(f).SetCellData(Items(1000));
    ScrollTo(50);
    int previous = 0;
    for (int k : rows) {
      int forward = list->firstToLast, backward = list->lastToFirst;
      ScrollTo(120.f * k + 50);
      ExpectListSound(1000);
      EXPECT_EQ(list->firstToLast - forward, std::max(k - previous, 0)) << f.name << " to " << k;
      EXPECT_EQ(list->lastToFirst - backward, std::max(previous - k, 0)) << f.name << " to " << k;
      EXPECT_EQ(list->Cells().size(), 3u);
      previous = k;
    }
    canvasNode->Child(0)->Destroy();
    engine.Step();
  }
}

TEST_F(RecycleScrollTest, MovesKeepTheSlotsAndTheDrawingOrder) {
  for (const Flow& f : kFlows) {
    MakeList(f).SetCellData(Items(10));
    SCOPED_TRACE(f.name);
    Node& content = scroll->content->node();
    RecycleCell* head = list->Cells().front();
    list->CallMoveCellFirstToLast();
    EXPECT_EQ(Indexes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(head->node().SiblingIndex(), f.reverse ? content.ChildCount() - 1 : 0);
    ui_test::ExpectRectNear(InCanvas(head->node()), Expected(3, 0));

    list->CallMoveCellLastToFirst();
    list->CallMoveCellLastToFirst();  // back past the first item
    EXPECT_EQ(Indexes(), (std::vector<int>{-1, 0, 1}));
    RecycleCell* before = list->Cells().front();
    EXPECT_FALSE(before->node().ActiveSelf());
    EXPECT_EQ(before->node().SiblingIndex(), f.reverse ? 0 : content.ChildCount() - 1);
    ui_test::ExpectRectNear(InCanvas(before->node()), Expected(-1, 0));
    canvasNode->Child(0)->Destroy();
    engine.Step();
  }
}

TEST_F(RecycleScrollTest, ShortOrEmptyDataFillsTheViewWithHiddenCells) {
  // Hidden cells keep the template's 60 units: an empty list needs four to cover 300.
  struct Case {
    int count;
    float contentLength;
    std::vector<bool> active;
  } cases[] = {
      {0, 300, {false, false, false, false}},
      {2, 300, {true, true, false}},
      {3, 360, {true, true, true}},
  };
  for (const Case& c : cases) {
    MakeList(kFlows[0]).SetCellData(Items(c.count));
    std::vector<bool> active;
    for (auto* cell : list->Cells()) active.push_back(cell->node().ActiveSelf());
    EXPECT_EQ(active, c.active) << c.count;
    EXPECT_FLOAT_EQ(ContentLength(), c.contentLength) << c.count;
    EXPECT_EQ(list->Cells().front()->dataIndex, 0);
    canvasNode->Child(0)->Destroy();
    engine.Step();
  }
}

TEST_F(RecycleScrollTest, NewDataScrollsBackAndRebuildsFromTheFirstItem) {
  for (const Flow& f : kFlows) {
    MakeList(f).SetCellData(Items(100));
    ScrollTo(120 * 40 + 50);
    std::vector<RecycleCell*> old(list->Cells().begin(), list->Cells().end());
    list->SetCellData(Items(50, 1000));
    at = 0;
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));
    for (auto* cell : old) EXPECT_TRUE(cell->node().IsDestroyed());
    EXPECT_EQ(static_cast<ItemCell*>(list->Cells().front())->shown, 1000);
    Vec2 start = scroll->content->AnchorMin();
    EXPECT_EQ(scroll->NormalizedPosition(), start);
    EXPECT_EQ(list->scrollPosition, start);
    engine.Step();  // the old cells go
    EXPECT_EQ(scroll->content->node().ChildCount(), 3);
    canvasNode->Child(0)->Destroy();
    engine.Step();
  }
}

TEST_F(RecycleScrollTest, ReloadInPlaceKeepsTheCellsAndTheHeadSlot) {
  MakeList(kFlows[0]).SetCellData(Items(1000));
  ScrollTo(120 * 40 + 50);
  std::vector<RecycleCell*> before(list->Cells().begin(), list->Cells().end());
  Vec2 headPosition = before.front()->rectTransform->AnchoredPosition();
  list->defaultCellSize = 150;
  list->ReloadData(false);
  EXPECT_FLOAT_EQ(ContentLength(), 1000 * 150 + 999 * 20 + 20);
  std::vector<RecycleCell*> after(list->Cells().begin(), list->Cells().end());
  ASSERT_GE(after.size(), before.size());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  EXPECT_EQ(after.front()->dataIndex, 40);
  EXPECT_EQ(after.front()->rectTransform->AnchoredPosition(), headPosition);  // not placed again
  for (size_t i = 1; i < after.size(); ++i) {
    EXPECT_FLOAT_EQ(after[i]->Height(), 150);
    EXPECT_FLOAT_EQ(after[i - 1]->Bottom() - after[i]->Top(), 20);
  }
}

TEST_F(RecycleScrollTest, BadSetupIsLoggedAndLaysNothingOut) {
  log::Capture capture;
  MakeList({"sideways", 2, false, 0}).SetCellData(Items(10));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "scrollDirection 2"));
  EXPECT_EQ(Indexes(), (std::vector<int>{0, 1}));  // the first two cells, never more
  EXPECT_EQ(scroll->content->AnchorMin(), (Vec2{0.5f, 0.5f}));

  Node& bare = Box(*canvasNode, "Bare", {}, {300, 300}, false);
  auto& lonely = bare.AddComponent<ItemList>();
  EXPECT_TRUE(capture.Contains(log::Level::Error, "needs a RectTransform and a ScrollRect"));
  lonely.SetCellData(Items(10));
  EXPECT_TRUE(lonely.Cells().empty());

  MakeList(kFlows[0]).cellObject = nullptr;
  list->SetCellData(Items(10));
  list->ReloadData(false);
  EXPECT_TRUE(list->Cells().empty());
  EXPECT_EQ(capture.Count(log::Level::Error), 3);  // the missing template once
}

TEST_F(RecycleScrollTest, ScrollingARunningListAllocatesNothing) {
  MakeList(kFlows[0]).SetCellData(Items(1000));
  // A fling frame by frame and two jumps, each reported by the scroll view.
  auto play = [&] {
    for (float u = 0; u < 3000; u += 23) ScrollTo(u);
    ScrollTo(100000);
    ScrollTo(7);
  };
  play();  // the list grows to the cells the area needs
  EXPECT_EQ(test_support::CountAllocations(play), 0);
}

}  // namespace
}  // namespace recycle_test

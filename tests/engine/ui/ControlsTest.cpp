/*
 * Drives scroll views, a grid, a scrollbar and a world-space canvas through the engine and checks
 * where their rects end up. The scroll tests share a fixture with a 400-tall view over a 2000-tall
 * content, so 1600 units can scroll; it records button clicks and reported positions. Pointer
 * events are pushed first and take effect at the next engine.Step(), while the grid and the linked
 * scrollbar are also checked right after direct calls, with no frame between.
 */
#include "UiFixture.h"
#include "engine/Camera.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace ui_test {

using ControlsTest = UiFixture;

class ScrollRectTest : public UiFixture {
 protected:
  ScrollRectTest() {
    Node& view = Box(*canvasNode, "Scroll View", {}, {200, 400});
    scroll = &view.AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Node& content = Box(view, "Content", {}, {});
    content.Rect()->Set({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 2000});  // top edge, 2000 tall
    scroll->content = content.Rect();
    Node& item = Box(content, "Item", {}, {});
    item.Rect()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {}, {200, 100});  // canvas y 100..200
    button = &item.AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p); });
    engine.Step();
    // Drops whatever the first frame reported, so that positions holds only what a test's own
    // input causes.
    positions.clear();
  }
  float ContentY() const { return scroll->content->AnchoredPosition().y; }

  ScrollRect* scroll = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  std::vector<Vec2> positions;
};

TEST_F(ScrollRectTest, DragScrollsTheContentInsteadOfClickingAndInertiaSlowsIt) {
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);  // at the top
  Pointer(PointerPhase::Down, {0, 150});                     // on the item
  engine.Step();
  for (int i = 1; i <= 4; ++i) {
    Pointer(PointerPhase::Move, {0, 150 + 40.f * i});
    engine.Step();
  }
  EXPECT_FLOAT_EQ(ContentY(), 160);  // follows the finger from where it went down
  ASSERT_FALSE(positions.empty());
  // The normalised position runs from 1 at the top to 0 at the bottom: 1 - 160 / 1600 = 0.9 here.
  EXPECT_LT(positions.back().y, 1);
  Pointer(PointerPhase::Up, {0, 310});
  engine.Step();
  EXPECT_EQ(clicks, 0);  // the drag took the press away from the button

  float speed = scroll->velocity.y;
  EXPECT_GT(speed, 500);  // 40 units a frame, eased in
  float before = ContentY();
  engine.RunSeconds(1);
  // One second of inertia leaves 0.135 of the release speed, within 2% of that speed.
  EXPECT_NEAR(scroll->velocity.y, speed * 0.135f, speed * 0.02f);
  EXPECT_GT(ContentY(), before + 100);
  engine.RunSeconds(5);
  // Decay alone would still leave about 0.135^6 of the speed after six seconds, so an exact zero
  // needs the view to come to rest.
  EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEndsAndElasticSpringsBack) {
  scroll->movementType = MovementType::Clamped;
  Drag({0, 0}, {0, -300});  // pulling down at the top
  EXPECT_FLOAT_EQ(ContentY(), 0);
  EXPECT_EQ(clicks, 0);
  scroll->SetVerticalNormalizedPosition(0);  // the bottom: 2000 - 400 hidden
  EXPECT_FLOAT_EQ(ContentY(), 1600);
  // Unclamped, this would carry the content to 1900. The second that follows would also reveal
  // leftover inertia.
  Drag({0, 0}, {0, 300});
  engine.RunSeconds(1);
  EXPECT_FLOAT_EQ(ContentY(), 1600);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);

  scroll->movementType = MovementType::Elastic;
  scroll->SetVerticalNormalizedPosition(1);
  Drag({0, 0}, {0, -300});
  EXPECT_LT(ContentY(), 0);
  EXPECT_GT(ContentY(), -300);  // stretched with resistance
  engine.RunSeconds(1);
  EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(ScrollRectTest, TapOnAnItemInsideTheListClicksIt) {
  Tap({0, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, GridLayoutPlacesActiveChildrenFromItsStartCorner) {
  Node& grid = Box(*canvasNode, "Grid", {}, {330, 500}, false);
  auto& layout = grid.AddComponent<GridLayout>();
  layout.cellSize = {100, 50};
  layout.spacing = {10, 20};
  layout.padding = {5, 5, 10, 10};
  std::vector<Node*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&Box(grid, "Cell", {}, {1, 1}, false));
  // An inactive child takes up no cell, so cells[4] is the fourth one placed.
  cells[1]->SetActive(false);
  // Grid rect: x -165..165, y -250..250. Three columns fit (5 + 3 x 100 + 2 x 10 + 5 = 330).
  struct Case {
    GridCorner corner;
    GridConstraint constraint;
    Vec2 first, last;  // lower-left corners of the first and the fourth active cell
  };
  // UpperLeft starts at x -165 + 5 = -160 and y 250 - 10 - 50 = 190; the fourth cell wraps to the
  // next row at 190 - 20 - 50 = 120. LowerLeft swaps the two rows but the block stays at the top
  // of the grid. FixedColumnCount runs with the layout's default constraintCount: x -50 is the
  // second column of the second row, so that count is two.
  const Case cases[] = {
      {GridCorner::UpperLeft, GridConstraint::Flexible, {-160, 190}, {-160, 120}},
      {GridCorner::UpperRight, GridConstraint::Flexible, {60, 190}, {60, 120}},
      {GridCorner::LowerLeft, GridConstraint::Flexible, {-160, 120}, {-160, 190}},
      {GridCorner::UpperLeft, GridConstraint::FixedColumnCount, {-160, 190}, {-50, 120}},
  };
  for (const auto& c : cases) {
    layout.startCorner = c.corner;
    layout.constraint = c.constraint;
    layout.Layout();
    Rect first = InCanvas(*cells[0]), last = InCanvas(*cells[4]);
    ExpectRectNear(first, {c.first.x, c.first.y, 100, 50});
    ExpectRectNear(last, {c.last.x, c.last.y, 100, 50});
  }
}

}  // namespace ui_test

namespace ui_test {

TEST_F(ScrollRectTest, ALinkedScrollbarFollowsTheContentAndMovesIt) {
  Node& barNode = Box(*canvasNode, "Scrollbar", {150, 0}, {20, 400});
  auto& bar = barNode.AddComponent<Scrollbar>();
  bar.direction = SlideDirection::BottomToTop;
  Node& handle = Box(barNode, "Handle", {}, {});
  handle.Rect()->SetSizeDelta({});
  bar.handleRect = handle.Rect();
  scroll->SetVerticalScrollbar(&bar);
  EXPECT_FLOAT_EQ(bar.Size(), 0.2f);  // 400 of 2000 in view
  EXPECT_FLOAT_EQ(bar.Value(), 1);
  // The bar spans y -200..200. A handle of 0.2 x 400 = 80 at value 1 touches the top, so it covers
  // 120..200.
  ExpectRectNear(InCanvas(handle), {140, 120, 20, 80});

  scroll->SetVerticalNormalizedPosition(0.5f);
  engine.Step();
  EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
  bar.SetValue(0);  // as a drag on the bar would
  EXPECT_FLOAT_EQ(ContentY(), 1600);
  Drag({150, 0}, {150, 200});  // grab the handle in the middle and pull it to the top
  EXPECT_NEAR(bar.Value(), 1, 1e-4f);
  EXPECT_NEAR(ContentY(), 0, 0.01f);
}

TEST_F(UiFixture, WorldSpaceCanvasIsSeenThroughTheMainCamera) {
  Node& cameraNode = scene->Root().AddChild("Camera");
  cameraNode.AddComponent<Camera>().orthographicSize = 6.4f;  // 100 pixels per unit
  Node& worldNode = scene->Root().AddChild("World UI");
  auto& world = worldNode.AddComponent<Canvas>();
  world.renderMode = RenderMode::WorldSpace;
  worldNode.Rect()->SetSizeDelta({200, 100});
  worldNode.SetLocalScale(0.01f);  // 100 canvas units per world unit
  worldNode.SetLocalPosition({1, 2});
  Node& label = Box(worldNode, "Badge", {}, {100, 100});
  // The screen's centre is (360, 640) and its y grows downwards, so world (1, 2) falls on (360 +
  // 100, 640 - 200) = (460, 440). The badge's 100 canvas units make one world unit, which is 100
  // pixels.
  ExpectRectNear(engine.Events().ScreenRectOf(engine, label), {410, 390, 100, 100});
  EXPECT_EQ(engine.Events().HitTest(engine, {460, 440}), &label);
}

}  // namespace ui_test

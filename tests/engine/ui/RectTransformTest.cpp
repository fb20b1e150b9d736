/*
 * Checks where a RectTransform puts its node: the rectangle that anchors, pivot, anchored position
 * and size give, and how it follows offsets, a parent's resize, direct moves and reparenting. The
 * tests build boxes under the fixture's canvas, then compare the bounds read back through InCanvas
 * or the stored layout values. Expected rectangles hold the lower-left corner, then width and
 * height, with y growing upwards.
 */
#include "UiFixture.h"

namespace ui_test {

using RectTransformTest = UiFixture;

struct Placement {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 scale;
  Rect expected;  // in canvas units; the canvas spans -360..360 x -640..640
};

// The size is the span between the anchors plus sizeDelta: the stretched case gets 720 - 20 = 700
// by 1280 - 40 = 1240. In the top-left case the anchor point (-360, 640) plus (5, -5) puts the
// pivot at (-355, 635), and 60 units down from there is y = 575.
TEST_F(RectTransformTest, PlacesByAnchorsPivotAndScale) {
  const Placement cases[] = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {10, 20},
       {100, 100},
       {1, 1},
       {-40, -30, 100, 100}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 60}, {1, 1}, {-355, 575, 50, 60}},
      {"stretched minus margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -40},
       {1, 1},
       {-350, -620, 700, 1240}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 100}, {1, 1}, {-360, -610, 720, 100}},
      {"scaled about the pivot",
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {100, 50},
       {2, 2},
       {0, 0, 200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node& n = Box(*canvasNode, c.name, {}, {});
    auto& rect = *n.Rect();
    rect.Set(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    n.SetLocalScale(c.scale);
    ExpectRectNear(InCanvas(n), c.expected);
    EXPECT_EQ(rect.AnchoredPosition(), c.anchoredPosition);  // scale does not move the layout
  }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndNestedChildrenFollowTheirParent) {
  Node& parent = Box(*canvasNode, "Parent", {}, {200, 100});
  parent.Rect()->SetPivot({0, 0});
  Node& child = Box(parent, "Child", {}, {20, 10});
  child.Rect()->Set({1, 1}, {1, 1}, {1, 1}, {}, {20, 10});
  Node& fill = Box(parent, "Fill", {}, {});
  auto& f = *fill.Rect();
  f.SetAnchors({0, 0}, {1, 1});
  // Offsets run from an anchor to the matching corner: in a parent spanning 0..200 x 0..100 these
  // two give 10..190 x 5..95.
  f.SetOffsetMin({10, 5});
  f.SetOffsetMax({-10, -5});
  ExpectRectNear(InCanvas(child), {180, 90, 20, 10});
  ExpectRectNear(InCanvas(fill), {10, 5, 180, 90});

  f.SetOffsetMin({0, 0});  // the upper-right corner stays
  ExpectRectNear(InCanvas(fill), {0, 0, 190, 95});
  EXPECT_EQ(f.OffsetMax(), Vec2(-10, -5));

  parent.Rect()->SetSizeDelta({400, 300});  // a parent's resize lays its children out again
  ExpectRectNear(InCanvas(child), {380, 290, 20, 10});
  ExpectRectNear(InCanvas(fill), {0, 0, 390, 295});
}

TEST_F(RectTransformTest, MovingTheNodeDirectlyKeepsAnchoredPositionInStep) {
  Node& parent = Box(*canvasNode, "Parent", {}, {200, 100});
  Node& n = Box(parent, "N", {}, {10, 10});
  n.Rect()->SetAnchors({0, 0}, {0, 0});  // anchor point at the parent's lower-left (-100, -50)
  n.SetLocalPosition({-90, -40});
  EXPECT_EQ(n.Rect()->AnchoredPosition(), Vec2(10, 10));
  n.Rect()->SetAnchoredPosition({30, 0});
  EXPECT_EQ(n.LocalPosition(), Vec2(-70, -50));

  // Reparented without keepWorld, the layout values stay and apply in the new parent.
  Node& other = Box(*canvasNode, "Other", {100, 0}, {50, 50});
  // Other's lower-left corner is (-25, -25) from its pivot, so the kept (30, 0) lands at (5, -25).
  n.SetParent(other);
  EXPECT_EQ(n.Rect()->AnchoredPosition(), Vec2(30, 0));
  EXPECT_EQ(n.LocalPosition(), Vec2(5, -25));
}

}  // namespace ui_test

/*
 * Records the UI into a DrawList without a renderer and checks the commands: position, tint, sort
 * key, clip, sprite source and text runs. The tests build nodes under the fixture's canvas, change
 * a property and call Record, which empties and refills one shared list. Quad corners are in
 * screen pixels with y growing downwards, clockwise from the top-left, so expected values follow
 * from the fixture's mapping (x + 360, 640 - y).
 */
#include <functional>
#include <utility>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRender.h"

namespace ui_test {

class UiRenderTest : public UiFixture {
 protected:
  UiRenderTest() {
    panel.name = "Panel";
    panel.page = 0;
    panel.source = {100, 200, 40, 30};
    panel.border[0] = 10, panel.border[1] = 5, panel.border[2] = 10, panel.border[3] = 5;
    // The lookup knows one name and gives null for the others, which the unknown sprite case
    // relies on. It hands out the address of the member, so commands can be compared with &panel.
    engine.Events().SetSpriteLookup(
        [this](std::string_view name) { return name == "Panel" ? &panel : nullptr; });
  }
  // Returns the same list on each call, so references taken from an earlier recording must not be
  // used after the next one; copy a command that has to outlive it.
  const DrawList& Record() {
    list.Clear();
    RecordUi(engine, list);
    return list;
  }

  Sprite panel;
  DrawList list;
};

TEST_F(UiRenderTest, ImagesAndLabelsLandInScreenPixelsWithTheirCanvasKey) {
  canvas->sortingOrder = 3;
  Node& box = Box(*canvasNode, "Box", {0, 0}, {100, 50});
  box.GetComponent<Image>()->color = {1, 0, 0, 0.5f};
  Node& label = Box(*canvasNode, "Label", {0, 100}, {200, 40}, false);
  auto& text = label.AddComponent<Text>();
  text.SetText("Score <color=yellow>12</color>");
  text.alignment = TextAlign::MiddleCenter;

  const DrawList& l = Record();
  ASSERT_EQ(l.Quads().size(), 1u);
  const QuadCommand& q = l.Quads()[0].command;
  EXPECT_EQ(q.sprite, nullptr);
  // The box spans -50..50 x -25..25 on the canvas, so its top-left (-50, 25) maps to (360 - 50,
  // 640 - 25).
  EXPECT_EQ(q.corners[0], Vec2(310, 615));  // top-left
  EXPECT_EQ(q.corners[2], Vec2(410, 665));  // bottom-right
  EXPECT_EQ(q.tint, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(q.key.layer, EventSystem::kOverlaySortLayer);
  EXPECT_EQ(q.key.order, 3);
  EXPECT_FALSE(q.hasClip);

  ASSERT_EQ(l.Texts().size(), 1u);
  const TextCommand& t = l.Texts()[0].command;
  ASSERT_EQ(t.runs.size(), 2u);
  EXPECT_EQ(t.runs[0].text, "Score ");
  EXPECT_EQ(t.runs[1].color, Color::FromBytes(255, 255, 0));
  // The text rectangle keeps y upwards until toScreen is applied: its minimum is the lower-left
  // (-100, 80) on the canvas, hence 640 - 80 = 560.
  EXPECT_EQ(t.toScreen.Apply(t.rect.Min()), Vec2(260, 560));
  EXPECT_EQ(text.ShownText(), "Score 12");
  // Quads and texts sit in separate lists, so only the sequence number tells which was recorded
  // first.
  EXPECT_GT(l.Texts()[0].sequence, l.Quads()[0].sequence);  // hierarchy order
}

// Recording does not shrink anything; it passes on the lower limit, which is 0 without bestFit and
// otherwise the smaller of minFontSize and fontSize: 18 of 18 and 30, 30 of 40 and 30.
TEST_F(UiRenderTest, BestFitLabelsLetTheRendererShrinkThemDownToTheirMinimum) {
  Node& label = Box(*canvasNode, "Label", {}, {200, 40}, false);
  auto& text = label.AddComponent<Text>();
  text.SetText("Einstellungen");
  text.fontSize = 30;
  EXPECT_EQ(Record().Texts()[0].command.minFontSize, 0);  // off: the size holds
  text.bestFit = true;
  text.minFontSize = 18;
  EXPECT_EQ(Record().Texts()[0].command.minFontSize, 18);
  text.minFontSize = 40;  // never above the size itself
  EXPECT_EQ(Record().Texts()[0].command.minFontSize, 30);
}

TEST_F(UiRenderTest, HiddenThingsDrawNothingAndGroupsFade) {
  Node& box = Box(*canvasNode, "Box", {}, {100, 100});
  auto& image = *box.GetComponent<Image>();
  struct Case {
    const char* name;
    std::function<void(bool)> hide;
  };
  const Case cases[] = {
      {"inactive", [&](bool on) { box.SetActive(!on); }},
      {"disabled", [&](bool on) { image.SetEnabled(!on); }},
      {"transparent", [&](bool on) { image.SetAlpha(on ? 0 : 1); }},
      {"canvas disabled", [&](bool on) { canvas->SetEnabled(!on); }},
      {"unknown sprite", [&](bool on) { image.SetSprite(on ? "Missing" : ""); }},
  };
  // Each case undoes its own change, so the next one starts from a visible box and an empty list
  // can be put down to a single cause.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.hide(true);
    EXPECT_TRUE(Record().Quads().empty());
    c.hide(false);
    EXPECT_EQ(Record().Quads().size(), 1u);
  }
  auto& group = canvasNode->AddComponent<CanvasGroup>();
  box.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  group.SetAlpha(0.5f);
  // Alphas multiply down the hierarchy: 1 for the image, 0.5 for its own group and 0.5 for the
  // canvas's group give 0.25. At 0 the quad is left out, not recorded as transparent.
  EXPECT_FLOAT_EQ(Record().Quads()[0].command.tint.a, 0.25f);
  group.SetAlpha(0);
  EXPECT_TRUE(Record().Quads().empty());
}

TEST_F(UiRenderTest, CanvasesDrawBySortingOrderAndScrollContentIsClipped) {
  Node& top = scene->Root().AddChild("Top");  // first in the hierarchy, drawn last
  top.AddComponent<Canvas>().sortingOrder = 10;
  Box(top, "Popup", {}, {10, 10});
  Node& view = Box(*canvasNode, "View", {}, {200, 200});
  view.AddComponent<ScrollRect>();
  Node& masked = Box(view, "Masked", {}, {100, 100});
  masked.AddComponent<RectMask>();
  Box(masked, "Inner", {}, {300, 300});

  // Quads come in the order View, Masked, Inner, Popup. Inner is 300 units wide, but its clip is
  // the 100 x 100 of the mask, which lies within the 200 x 200 viewport: 360 - 50 = 310 and 640 -
  // 50 = 590.
  const auto& quads = Record().Quads();
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_TRUE(quads[0].command.hasClip);  // the viewport clips itself and what it holds
  ExpectRectNear(quads[0].command.clip, {260, 540, 200, 200});
  ExpectRectNear(quads[2].command.clip, {310, 590, 100, 100});  // both clips intersected
  EXPECT_TRUE(quads[2].command.hasClip);
  EXPECT_EQ(quads[3].command.key.order, 10);
}

// The walk over the canvases is kept between frames, yet every change of what it reads shows in
// the next recording and hit test: transforms and layout, groups, canvases, scroll views and
// the screen.
TEST_F(UiRenderTest, TheKeptWalkSeesEveryChangeItDependsOn) {
  Node& faded = Box(*canvasNode, "Faded", {-200, 0}, {100, 100});
  auto& group = faded.AddComponent<CanvasGroup>();
  Node& view = Box(*canvasNode, "View", {100, 0}, {200, 200});
  auto& scroll = view.AddComponent<ScrollRect>();
  Node& content = Box(view, "Content", {}, {200, 600}, false);
  scroll.content = content.Rect();
  Node& item = Box(content, "Item", {}, {50, 50});
  Node& other = Box(*canvasNode, "OtherView", {100, 300}, {100, 100}, false);
  Node& nested = scene->Root().Find("Canvas")->AddChild("Nested");
  nested.AddComponent<RectTransform>();
  auto& inner = nested.AddComponent<Canvas>();
  inner.sortingOrder = 7;
  Box(nested, "InNested", {0, -300}, {20, 20});
  // Each box is known by its red: Faded 0.1, View 0.2, Item 0.3, InNested 0.4.
  float red = 0.1f;
  for (Node* box : {&faded, &view, &item, nested.Find("InNested")})
    box->GetComponent<Image>()->color.r = std::exchange(red, red + 0.1f);
  // Finds a box by exact float comparison. This works because the repeated additions of 0.1f round
  // to the same floats as the literals 0.2f, 0.3f and 0.4f; other steps may not. The command is
  // returned by value, so a later Record cannot change it.
  auto quadOf = [&](float r) {
    for (const auto& q : Record().Quads())
      if (q.command.tint.r == r) return q.command;
    return QuadCommand{};
  };
  Record();
  engine.Step();

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<bool()> seen;
  };
  // Changes are not undone, so the order of the cases matters: the scaled box reaches (60, 490)
  // only because the case before moved it up to y = 50. Its half size grows to 100, giving 360 -
  // 300 and 640 - 150.
  const Case cases[] = {
      {"a group fades", [&] { group.alpha = 0.5f; }, [&] { return quadOf(0.1f).tint.a == 0.5f; }},
      {"a group lets pointers through", [&] { group.blocksRaycasts = false; },
       [&] {
         return engine.Events().HitTest(engine, ToScreen({-200, 0})) == nullptr;
       }},
      {"a node moves by its layout",
       [&] {
         faded.Rect()->SetAnchoredPosition({-200, 50});
       },
       [&] { return quadOf(0.1f).corners[0] == Vec2(110, 540); }},
      {"a node scales", [&] { faded.SetLocalScale(2); },
       [&] { return quadOf(0.1f).corners[0] == Vec2(60, 490); }},
      {"the content scrolls",
       [&] {
         // Item's top edge goes from 25 to 65 on the canvas, so 640 - 65 = 575.
         content.Rect()->SetAnchoredPosition({0, 40});
       },
       [&] { return quadOf(0.3f).corners[0].y == 575; }},
      {"the viewport moves out of the way", [&] { scroll.viewport = other.Rect(); },
       [&] { return !quadOf(0.3f).hasClip; }},
      {"a nested canvas sorts itself", [&] { inner.overrideSorting = true; },
       [&] { return quadOf(0.4f).key.order == 7; }},
      {"a canvas reorders", [&] { canvas->sortingOrder = 9; },
       [&] { return quadOf(0.1f).key.order == 9; }},
      {"the screen shrinks",
       [&] {
         // Half the screen in both directions halves the canvas scale: the corner (-300, 150) maps
         // to 180 - 150 = 30 and 320 - 75 = 245. This case runs a frame after its change; the
         // others must show without one.
         engine.GetScreen() = Screen{360, 640, {0, 0, 360, 640}};
         engine.Step();
       },
       [&] { return quadOf(0.1f).corners[0] == Vec2(30, 245); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checking for false first proves that the change causes the result. It also records or
    // hit-tests once, so a walk is already kept when the change comes.
    EXPECT_FALSE(c.seen());
    c.change();
    EXPECT_TRUE(c.seen());
  }
}

TEST_F(UiRenderTest, SlicedAndFilledImagesCutTheirSprite) {
  Node& box = Box(*canvasNode, "Box", {}, {200, 100});
  auto& image = *box.GetComponent<Image>();
  image.SetSprite("Panel");
  image.type = ImageType::Sliced;
  const auto& quads = Record().Quads();
  // Three rows of three slices, starting at the bottom. Page coordinates grow downwards, so the
  // lowest 5 of the 30 rows start at 200 + 25 = 225, and the middle is 40 - 20 by 30 - 10 pixels.
  ASSERT_EQ(quads.size(), 9u);
  // Bottom-left slice: 10 x 5 border pixels of the page's lower-left corner.
  const QuadCommand& corner = quads[0].command;
  EXPECT_EQ(corner.sprite, &panel);
  ExpectRectNear(corner.source, {100, 225, 10, 5});
  EXPECT_EQ(corner.corners[3], Vec2(260, 690));
  EXPECT_EQ(corner.corners[1], Vec2(270, 685));
  ExpectRectNear(quads[4].command.source, {110, 205, 20, 20});  // the stretched middle

  image.type = ImageType::Filled;
  image.fillAmount = 0.25f;
  image.fillMethod = FillMethod::Vertical;
  const auto& filled = Record().Quads();
  ASSERT_EQ(filled.size(), 1u);
  // A quarter of 30 rows is 7.5, starting at 200 + 22.5. On screen the box ends at 690 and a
  // quarter of its 100 pixels is 25, so the top edge is 665.
  ExpectRectNear(filled[0].command.source, {100, 222.5f, 40, 7.5f});  // the lower quarter
  EXPECT_EQ(filled[0].command.corners[0], Vec2(260, 665));
}

}  // namespace ui_test

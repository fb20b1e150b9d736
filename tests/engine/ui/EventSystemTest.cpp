/*
 * Checks which node a pointer, key or wheel event reaches and what that node does with it. HitTest
 * is asked directly for the target of a screen point, while clicks, typing and scrolling go
 * through events that are pushed and then handled by engine.Step(). Positions are mostly written
 * in canvas units around the screen's centre and converted by ToScreen. Counters and vectors
 * captured by the listeners record what arrived, so the order of pushes and steps is part of what
 * each of those tests states.
 */
#include "UiFixture.h"
#include "engine/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace ui_test {

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, HitTestFindsTheTopmostTargetThatTakesPointers) {
  Node& back = Box(*canvasNode, "Back", {}, {400, 400});
  Node& front = Box(*canvasNode, "Front", {}, {100, 100});
  Node& over = Box(*canvasNode, "Over", {300, 0}, {100, 100});  // beside, not above
  Vec2 centre = ToScreen({0, 0});
  EXPECT_EQ(engine.Events().HitTest(engine, centre), &front);  // later sibling is on top
  EXPECT_EQ(engine.Events().HitTest(engine, ToScreen({150, 0})), &back);
  EXPECT_EQ(engine.Events().HitTest(engine, ToScreen({300, 0})), &over);
  EXPECT_EQ(engine.Events().HitTest(engine, ToScreen({0, 300})), nullptr);

  struct Case {
    const char* name;
    std::function<void(bool)> passThrough;  // true: the front lets pointers through
  };
  // Every switch acts on the same front node and is undone before the next case, so each shows its
  // own effect alone.
  const Case cases[] = {
      {"inactive", [&](bool on) { front.SetActive(!on); }},
      {"raycastTarget off", [&](bool on) { front.GetComponent<Image>()->raycastTarget = !on; }},
      {"graphic disabled", [&](bool on) { front.GetComponent<Image>()->SetEnabled(!on); }},
      {"scaled to nothing", [&](bool on) { front.SetLocalScale(on ? 0.f : 1.f); }},
      {"canvas group",
       [&](bool on) {
         // The first call adds the group and the second finds it again, so the node does not end
         // up with two.
         if (auto* g = front.GetComponent<CanvasGroup>())
           g->blocksRaycasts = !on;
         else
           front.AddComponent<CanvasGroup>().blocksRaycasts = !on;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.passThrough(true);
    // No frame runs between the switch and this check: the hit test has to see the node's state as
    // it is at the call.
    EXPECT_EQ(engine.Events().HitTest(engine, centre), &back);
    c.passThrough(false);
    EXPECT_EQ(engine.Events().HitTest(engine, centre), &front);
  }

  // A higher canvas wins whatever the hierarchy order.
  Node& popupCanvas = scene->Root().AddChild("Popup");
  popupCanvas.AddComponent<Canvas>().sortingOrder = 5;
  Node& popup = Box(popupCanvas, "Window", {}, {50, 50});
  // 1 is below the popup's 5, and 9 is above it. The popup's canvas was added later, so the second
  // check shows that the sorting order decides before the hierarchy does.
  canvas->sortingOrder = 1;
  EXPECT_EQ(engine.Events().HitTest(engine, centre), &popup);
  canvas->sortingOrder = 9;
  EXPECT_EQ(engine.Events().HitTest(engine, centre), &front);
}

TEST_F(EventSystemTest, ContentOutsideTheViewportIsClippedFromHits) {
  Node& view = Box(*canvasNode, "View", {}, {200, 200});
  auto& scroll = view.AddComponent<ScrollRect>();
  Node& content = Box(view, "Content", {}, {200, 1000});
  // No viewport is set, so the view's own rect, y -100..100, does the clipping. The item starts
  // out at y 250..350.
  scroll.content = content.Rect();
  Node& item = Box(content, "Item", {0, 300}, {100, 100});  // above the view
  EXPECT_EQ(engine.Events().HitTest(engine, ToScreen({0, 300})), nullptr);
  content.Rect()->SetAnchoredPosition({0, -300});
  EXPECT_EQ(engine.Events().HitTest(engine, ToScreen({0, 0})), &item);
  ExpectRectNear(engine.Events().ScreenRectOf(engine, item), {310, 590, 100, 100});
}

TEST_F(EventSystemTest, ButtonClicksNeedDownAndUpOnItWhileInteractable) {
  Node& node = Box(*canvasNode, "Play", {}, {200, 100});
  auto& button = node.AddComponent<Button>();
  Node& label = Box(node, "Label", {}, {200, 100}, false);
  label.AddComponent<Text>().SetText("Play");
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  Tap({50, 0});  // on the label: the button above it takes the click
  EXPECT_EQ(clicks, 1);
  button.Invoke();
  EXPECT_EQ(clicks, 2);

  Pointer(PointerPhase::Down, {0, 0});
  engine.Step();
  Pointer(PointerPhase::Up, {0, 400});  // released elsewhere
  engine.Step();
  EXPECT_EQ(clicks, 2);

  button.interactable = false;
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
  // Set back so that only the canvas group can block the next tap.
  button.interactable = true;
  node.AddComponent<CanvasGroup>().interactable = false;
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
}

// However short a tap, the button sees its press held for a frame and then clicks once.
TEST_F(EventSystemTest, ADownAndUpPushedWithinOneFrameClickTheButton) {
  Node& node = Box(*canvasNode, "Play", {}, {200, 100});
  auto& button = node.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  for (int tap = 1; tap <= 2; ++tap) {
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Up, {0, 0});
    // The first frame takes the press and keeps the release for the next one. The second round of
    // the loop shows that a finished tap leaves nothing behind.
    engine.Step();
    EXPECT_TRUE(engine.GetInput().PointerHeld());
    EXPECT_EQ(clicks, tap - 1);
    engine.Step();
    EXPECT_FALSE(engine.GetInput().PointerHeld());
    EXPECT_EQ(clicks, tap);
  }
}

TEST_F(EventSystemTest, WorldTargetGetsOnlyThePointersTheUiDoesNotTake) {
  Node& cameraNode = scene->Root().AddChild("Camera");
  cameraNode.AddComponent<Camera>().orthographicSize = 6.4f;  // 100 pixels per unit
  auto& board = scene->Root().AddChild("Board").AddComponent<WorldPointerTarget>();
  // Covers x -3..3 and y -5..5 in world units. At 100 pixels per unit the tap at (500, 0) is world
  // x 5, outside it.
  board.worldRect = Rect{-3, -5, 6, 10};
  std::vector<WorldPointerEvent> got;
  board.onPointer = [&](const WorldPointerEvent& e) { got.push_back(e); };
  Box(*canvasNode, "Bar", {0, 600}, {720, 80});

  Tap({0, 600});  // on the bar
  EXPECT_TRUE(got.empty());
  Tap({500, 0});  // off the canvas items but outside the board's area
  EXPECT_TRUE(got.empty());

  Pointer(PointerPhase::Down, {100, -200});
  Pointer(PointerPhase::Move, {0, 600});  // drags over the bar: still the board's press
  Pointer(PointerPhase::Up, {0, 600});
  engine.Step();
  ASSERT_EQ(got.size(), 2u);  // the release comes a frame later: the board sees the press held
  engine.Step();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].phase, PointerPhase::Down);
  EXPECT_NEAR(got[0].world.x, 1, 1e-4f);
  EXPECT_NEAR(got[0].world.y, -2, 1e-4f);
  EXPECT_EQ(got[1].phase, PointerPhase::Move);
  EXPECT_TRUE(got[1].pressed);
  EXPECT_EQ(got[2].phase, PointerPhase::Up);
  // World y 6 is beyond the board's top edge at 5, yet the release arrives: the area is tested
  // where the press starts, not for the events that follow it.
  EXPECT_NEAR(got[2].world.y, 6, 1e-4f);
}

TEST_F(EventSystemTest, InputFieldTakesTypingWhileFocused) {
  Node& node = Box(*canvasNode, "Field", {}, {300, 60});
  auto& field = node.AddComponent<InputField>();
  Node& label = Box(node, "Text", {}, {300, 60}, false);
  field.textComponent = &label.AddComponent<Text>();
  field.placeholder = &Box(node, "Placeholder", {}, {300, 60}, false);
  field.characterLimit = 4;
  field.contentType = ContentType::IntegerNumber;
  std::vector<std::string> changes, ends;
  field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  Push(TextEvent{"5"});  // not focused yet
  engine.Step();
  EXPECT_EQ(field.GetText(), "");

  Tap({0, 0});
  EXPECT_TRUE(field.IsFocused());
  Push(TextEvent{"-1a2"});
  Push(TextEvent{"-34567"});
  engine.Step();
  EXPECT_EQ(field.GetText(), "-123");  // letters and a late minus dropped, four characters kept
  EXPECT_EQ(field.textComponent->GetText(), "-123");
  EXPECT_FALSE(field.placeholder->ActiveSelf());
  // The three events are handled in the order pushed, all in one frame: Backspace edits, Enter
  // ends the edit, and the digit then finds no focused field.
  Push(KeyEvent{Key::Backspace});
  Push(KeyEvent{Key::Enter});
  Push(TextEvent{"9"});  // after Enter the field has let go
  engine.Step();
  EXPECT_EQ(field.GetText(), "-12");
  EXPECT_FALSE(field.IsFocused());
  // One report for each event that altered the text: "-1a2" gives "-12", "-34567" gives "-123",
  // Backspace gives "-12" again. Enter changes nothing and shows up in ends instead.
  EXPECT_EQ(changes, (std::vector<std::string>{"-12", "-123", "-12"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));

  field.contentType = ContentType::Standard;
  // Zero means no limit: the text reaches five characters, "-12가나", before the Backspace.
  field.characterLimit = 0;
  Tap({0, 0});
  Push(TextEvent{"가나"});
  // Each of these letters takes three bytes in UTF-8, so cutting a single byte would leave a
  // broken string.
  Push(KeyEvent{Key::Backspace});  // removes a whole character
  engine.Step();
  EXPECT_EQ(field.GetText(), "-12가");
  Tap({0, 500});  // a tap elsewhere ends the edit
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ends.back(), "-12가");
}

TEST_F(EventSystemTest, EscapeGoesToBackListenersAndTheWheelToTheScrollViewBelow) {
  int backs = 0;
  // The listener is known by the id returned here, which is needed to remove it again.
  int id = engine.Events().AddBackKeyListener([&] { ++backs; });
  Push(KeyEvent{Key::Escape});
  Push(KeyEvent{Key::Escape, 0, true, true});  // a repeat
  engine.Step();
  EXPECT_EQ(backs, 1);
  engine.Events().RemoveBackKeyListener(id);
  Push(KeyEvent{Key::Escape});
  engine.Step();
  EXPECT_EQ(backs, 1);

  Node& view = Box(*canvasNode, "View", {}, {200, 200});
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.horizontal = false;
  // With no ends to stop at or spring back from, the content's position comes from the wheel
  // alone: -3 notches x 10 move it up by 30.
  scroll.movementType = MovementType::Unrestricted;
  scroll.scrollSensitivity = 10;
  Node& content = Box(view, "Content", {}, {200, 1000});
  scroll.content = content.Rect();
  Push(WheelEvent{{0, -3}, ToScreen({0, 0})});  // three notches down
  engine.Step();
  EXPECT_EQ(content.Rect()->AnchoredPosition(), Vec2(0, 30));
}

}  // namespace ui_test

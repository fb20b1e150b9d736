#pragma once
// A headless engine with one scene holding one overlay canvas (720 x 1280, scale 1), so
// canvas units map to pixels as screen = (x + 360, 640 - y).

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

using namespace engine;

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine.Scenes().Register("Ui", [](Scene&) {});
    scene = engine.Scenes().LoadScene("Ui");
    canvasNode = &scene->Root().AddChild("Canvas");
    canvas = &canvasNode->AddComponent<Canvas>();
  }

  /// A child with a rect (and an Image when image is true), centred on its anchor.
  Node& Box(Node& parent, const char* name, Vec2 position, Vec2 size, bool image = true) {
    Node& n = parent.AddChild(name);
    auto& rect = n.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    if (image) n.AddComponent<Image>();
    return n;
  }

  static Vec2 ToScreen(Vec2 canvasPoint) { return {canvasPoint.x + 360, 640 - canvasPoint.y}; }

  // Out of line: g++ 12 warns falsely (-Wrestrict) about the event variant's string when
  // pushing is inlined into test bodies.
  [[gnu::noinline]] void Push(InputEvent event) { engine.GetInput().Push(std::move(event)); }
  void Pointer(PointerPhase phase, Vec2 canvasPoint, int id = 0) {
    Push(PointerEvent{phase, id, ToScreen(canvasPoint)});
  }
  /// Down and up at one point pushed together (a quick tap), then the two frames that take
  /// them: the press is held for the first.
  void Tap(Vec2 canvasPoint) {
    Pointer(PointerPhase::Down, canvasPoint);
    Pointer(PointerPhase::Up, canvasPoint);
    engine.RunFrames(2);
  }
  /// Down at from, then one move per frame in steps, then up at the end.
  void Drag(Vec2 from, Vec2 to, int steps = 5) {
    Pointer(PointerPhase::Down, from);
    engine.Step();
    for (int i = 1; i <= steps; ++i) {
      Pointer(PointerPhase::Move, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
      engine.Step();
    }
    Pointer(PointerPhase::Up, to);
    engine.Step();
  }
  /// A rect's bounds in canvas units.
  Rect InCanvas(const Node& n) const {
    Vec2 corners[4];
    n.Rect()->GetCornersIn(*canvasNode, corners);
    return BoundsOf(corners);
  }

  Engine engine;
  Scene* scene = nullptr;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace ui_test

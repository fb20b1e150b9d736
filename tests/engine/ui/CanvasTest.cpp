/*
 * Resizes the engine's screen, sets how far width or height decides the scale, runs one frame and
 * checks the canvas. Canvas size times scale has to give the screen size again, and a stretched
 * child is measured both in canvas units and in screen pixels.
 */
#include <cmath>

#include "UiFixture.h"

namespace ui_test {

using CanvasTest = UiFixture;

TEST_F(CanvasTest, ScaleFactorFollowsTheMatchBetweenWidthAndHeight) {
  struct Case {
    int width, height;
    float match, scale;
  };
  // The values fit (width / 720)^(1 - match) x (height / 1280)^match: 1080x2400 at .5 gives
  // sqrt(1.5 x 1.875) = 1.67705.
  const Case cases[] = {
      {720, 1280, 0, 1},         {720, 1280, .5f, 1},         {720, 1280, 1, 1},
      {1080, 2400, 0, 1.5f},     {1080, 2400, .5f, 1.67705f}, {1080, 2400, 1, 1.875f},
      {1536, 2048, 0, 2.13333f}, {1536, 2048, .5f, 1.84752f}, {1536, 2048, 1, 1.6f},
  };
  Node& stretched = Box(*canvasNode, "Stretched", {}, {});
  stretched.Rect()->SetAnchors({0, 0}, {1, 1});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    engine.GetScreen().width = c.width;
    engine.GetScreen().height = c.height;
    canvas->matchWidthOrHeight = c.match;
    engine.Step();  // the canvas follows the screen at the next frame
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.width / c.scale, 0.01f);
    EXPECT_NEAR(canvas->Size().y, c.height / c.scale, 0.01f);
    EXPECT_NEAR(stretched.Rect()->Size().y, c.height / c.scale, 0.01f);
    // The canvas covers the screen exactly.
    ExpectRectNear(engine.Events().ScreenRectOf(engine, stretched),
                   {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 0.05f);
  }
}

}  // namespace ui_test

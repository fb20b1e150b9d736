#include <gtest/gtest.h>

#include <stb_image.h>
#include <functional>
#include <iterator>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Window.h"
#include "engine/render/ArtFixture.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vec2;

struct Pixel {
  int r, g, b, a;
};

/// A 64 x 64 headless screen where one world unit is one pixel, centred on the origin;
/// the fixture sprites have one pixel per unit (Red, White and Split 8 x 8, Blue 20 x 12).
struct RenderScene {
  engine::Engine engine{engine::EngineConfig{engine::Screen{64, 64, {0, 0, 64, 64}}, 0}};
  engine::Scene* scene = nullptr;

  RenderScene() {
    auto run = art_fixture::RunAtlasTool("good");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(engine.Sprites().Load(run.atlas));
    engine.Scenes().Register("S", [&](engine::Scene& s) { scene = &s; });
    engine.Scenes().LoadScene("S");
    auto& camera = scene->Root().AddChild("Camera").AddComponent<engine::Camera>();
    camera.orthographicSize = 32;
    camera.backgroundColor = Color::FromBytes(10, 20, 30);
  }

  engine::SpriteRenderer& Add(const char* sprite, Vec2 at, int order) {
    auto& r = scene->Root().AddChild(sprite).AddComponent<engine::SpriteRenderer>();
    r.SetSprite(sprite);
    r.node().SetLocalPosition(at);
    r.orderInLayer = order;
    return r;
  }

  /// Renders a screenshot and reads it back.
  std::vector<unsigned char> Shot() {
    engine::SdlRenderer renderer(engine, {.headless = true});
    EXPECT_TRUE(renderer.Ok());
    std::string path = (art_fixture::TestFolder() / "shot.png").string();
    EXPECT_TRUE(renderer.SaveScreenshot(engine, path));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    std::vector<unsigned char> pixels(data, data + (data ? w * h * 4 : 0));
    stbi_image_free(data);
    return pixels;
  }
};

Pixel At(const std::vector<unsigned char>& shot, int x, int y) {
  const unsigned char* p = &shot[(y * 64 + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void ExpectPixel(const std::vector<unsigned char>& shot, int x, int y, Pixel want,
                 int tolerance = 2) {
  Pixel got = At(shot, x, y);
  EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

}  // namespace

TEST(SdlRenderer, HigherSortOrderDrawsOnTop) {
  for (bool redOnTop : {true, false}) {
    RenderScene s;
    s.Add("Red", {0, 0}, redOnTop ? 1 : 0);
    s.Add("Blue", {0, 0}, redOnTop ? 0 : 1);
    // A flat quad: a particle without a sprite, standing still in the upper left.
    auto& burst = s.scene->Root().AddChild("Flat").AddComponent<engine::ParticleBurst>();
    burst.node().SetLocalPosition({-24, 24});
    burst.startColor = Color::FromBytes(0, 255, 0);
    burst.startSize = 6;
    burst.startSpeedMin = burst.startSpeedMax = 0;
    burst.Emit(1);

    auto shot = s.Shot();
    ExpectPixel(shot, 32, 32, redOnTop ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255});
    ExpectPixel(shot, 24, 32, {0, 0, 255, 255});   // Blue is wider than Red
    ExpectPixel(shot, 8, 8, {0, 255, 0, 255});     // the flat quad, y up in the world
    ExpectPixel(shot, 60, 60, {10, 20, 30, 255});  // the camera's background
  }
}

TEST(SdlRenderer, TintAndAlphaBlendOverTheBackground) {
  RenderScene s;
  auto& white = s.Add("White", {0, 0}, 0);
  white.color = {1, 0.5f, 0, 0.5f};
  // White's pivot is its top-left corner, so it covers x 32..40 and y 32..40 on screen.
  auto shot = s.Shot();
  ExpectPixel(shot, 36, 36, {(255 + 10) / 2, (128 + 20) / 2, 30 / 2, 255}, 3);
  ExpectPixel(shot, 28, 36, {10, 20, 30, 255});

  white.SetAlpha(0);
  ExpectPixel(s.Shot(), 36, 36, {10, 20, 30, 255});
}

TEST(SdlRenderer, TurnsAndMirrorsSprites) {
  // Split is red on its left half, blue on its right; it covers 28..36 on both axes.
  // The colours expected in its upper-left, upper-right and lower-left quarters:
  struct Case {
    float degrees;
    bool flipX, flipY;
    const char* quarters;
  };
  for (const Case& c : {Case{0, false, false, "RBR"}, Case{0, true, false, "BRB"},
                        Case{0, false, true, "RBR"}, Case{90, false, false, "BBR"},
                        Case{90, true, false, "RRB"}, Case{180, false, false, "BRB"}}) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees, flips " << c.flipX << c.flipY);
    RenderScene s;
    auto& split = s.Add("Split", {0, 0}, 0);
    split.node().SetLocalRotation(c.degrees);
    split.flipX = c.flipX;
    split.flipY = c.flipY;
    auto shot = s.Shot();
    const int probes[3][2] = {{29, 29}, {34, 29}, {29, 34}};
    for (int i = 0; i < 3; ++i)
      ExpectPixel(shot, probes[i][0], probes[i][1],
                  c.quarters[i] == 'R' ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255}, 40);
  }
}

// The window draws and shows a frame only when what it would draw differs from what it shows;
// every change of a picture, its place, its tint, a label, the background or the screen shows.
TEST(SdlRenderer, AWindowShowsAFrameOnlyWhenWhatItDrawsChanged) {
  RenderScene s;
  engine::SpriteRenderer& red = s.Add("Red", {0, 0}, 0);
  engine::Node& canvas = s.scene->Root().AddChild("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Node& labelNode = canvas.AddChild("Label");
  labelNode.AddComponent<engine::RectTransform>().SetSizeDelta({40, 20});
  engine::Text& label = labelNode.AddComponent<engine::Text>();
  label.SetText("Hi");
  engine::SdlRenderer window(s.engine, {.windowWidth = 64, .windowHeight = 64});
  ASSERT_TRUE(window.Ok());
  EXPECT_TRUE(window.ShowIfChanged(s.engine));
  s.engine.RunFrames(3);  // frames in which nothing changes
  EXPECT_FALSE(window.ShowIfChanged(s.engine));

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"moved",
       [&] {
         red.node().SetLocalPosition({3, 0});
       }},
      {"tinted", [&] { red.color.a = 0.5f; }},
      {"another picture", [&] { red.SetSprite("Blue"); }},
      {"label", [&] { label.SetText("Ho"); }},
      {"background", [&] { s.engine.MainCamera()->backgroundColor = Color::White(); }},
      {"hidden", [&] { red.node().SetActive(false); }},
      {"screen resized", [&] { engine::ResizeScreen(s.engine.GetScreen(), 64, 48); }},
      {"window exposed", [&] { window.Redraw(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_TRUE(window.ShowIfChanged(s.engine));
    EXPECT_FALSE(window.ShowIfChanged(s.engine));
  }
  EXPECT_EQ(window.FramesShown(), 1 + static_cast<int>(std::size(cases)));

  // The window's screenshot shows the state now, though the window has not shown it yet.
  engine::ResizeScreen(s.engine.GetScreen(), 64, 64);
  red.node().SetActive(true);
  red.node().SetLocalPosition({0, 0});
  red.color.a = 1;
  red.SetSprite("Red");
  std::string path = (art_fixture::TestFolder() / "window.png").string();
  ASSERT_TRUE(window.SaveScreenshot(s.engine, path));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  std::vector<unsigned char> shot(data, data + w * h * 4);
  stbi_image_free(data);
  ExpectPixel(shot, 29, 35, {255, 0, 0, 255});    // off the label in the middle
  ExpectPixel(shot, 8, 8, {255, 255, 255, 255});  // the white background
  engine::SdlRenderer headless(s.engine, {.headless = true});
  EXPECT_FALSE(headless.ShowIfChanged(s.engine));  // no window to show it in
}

TEST(SdlRenderer, KnowsAnOpenGlThatDrawsOnTheProcessor) {
  for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                               "Software Rasterizer", "Apple Software Renderer"})
    EXPECT_TRUE(engine::IsSoftwareOpenGl(software)) << software;
  for (const char* hardware :
       {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
        "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""})
    EXPECT_FALSE(engine::IsSoftwareOpenGl(hardware)) << hardware;
}

// Fitting the board camera, the UI scales, the safe area and the backgrounds to real screens.

#include "session/ScreenAdaptation.h"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/CaseNames.h"
#include "ui/BackgroundFill.h"
#include "ui/NotchScreen.h"
#include "ui/TransformScaler.h"

namespace {

using test_support::PrintTo;

using game::CameraBranch;

// Checks how a screen's pixels, its safe area and a level's column count turn into camera sizes,
// UI scales and rectangle offsets. A screen from MakeScreen and the matching Inputs go through
// ResolutionSet, and the results are read from the fields of ScreenAdaptation. The component tests
// build nodes in an empty scene; scalers and backgrounds need an engine step before their result
// can be read, while the notch component needs a call to Initialize with the canvas height.
// Lengths in canvas units refer to a 720 x 1280 layout, so 1280 recurs in the conversions.
constexpr float kTolerance = 1e-4f;

// A portrait screen with insets at the top and the bottom, in pixels.
engine::Screen MakeScreen(int width, int height, int topInset = 0, int bottomInset = 0) {
  engine::Screen screen;
  screen.width = width;
  screen.height = height;
  // The safe area's y is counted down from the top of the screen, so it equals the top inset, and
  // the height loses both insets: 2400 with 90 and 60 gives {0, 90, 1080, 2250}. With no insets
  // the area is the whole screen.
  screen.safeArea = {0, static_cast<float>(topInset), static_cast<float>(width),
                     static_cast<float>(height - topInset - bottomInset)};
  return screen;
}

// A level of 11 columns under a 150-unit top bar, on a canvas matching width and height
// halfway, with 100-pixel strip sprites and five lobby tabs.
game::ResolutionInputs Inputs(const engine::Screen& screen, int gridSizeX = 11) {
  game::SafeInsets insets = game::SafeInsetsOf(screen);
  game::ResolutionInputs in;
  in.gridSizeX = gridSizeX;
  // Pixels become canvas units by the share of the screen height they take: 90 of 2400 pixels is
  // 48 of 1280 units, and 60 pixels is 32. Both insets must come from the same screen that is
  // later given to ResolutionSet.
  in.notchSizeTopCanvas = insets.top * 1280 / insets.screenHeight;
  in.notchSizeBottomCanvas = insets.bottom * 1280 / insets.screenHeight;
  in.topBarImageHeight = 150;
  in.matchWidthOrHeight = 0.5f;
  in.topBlackSpriteWidth = 100;
  in.topBarSpriteWidth = 100;
  in.tabButtonCount = 5;
  return in;
}

// --- ratios ---

TEST(ScreenRatioTest, RoundsToFourDecimalsHalfToEven) {
  // Scaled by 10000, 0.03125 is 312.5 and goes down to the even 312, while 0.09375 is 937.5 and
  // goes up to the even 938. Rounding halves upwards would turn the first into 0.0313. Both inputs
  // are exact in binary, so the tie is real.
  struct Case {
    float ratio;
    double rounded;
  };
  // 1/32 and 3/32 are exact halves at the fourth decimal.
  for (Case c :
       {Case{1280.f / 720.f, 1.7778}, Case{2400.f / 1080.f, 2.2222}, Case{2640.f / 1080.f, 2.4444},
        Case{2048.f / 1536.f, 1.3333}, Case{0.03125f, 0.0312}, Case{0.09375f, 0.0938}})
    EXPECT_DOUBLE_EQ(game::RoundRatio(c.ratio), c.rounded) << c.ratio;
}

TEST(ScreenRatioTest, SafeInsetsAreMeasuredFromTheBottom) {
  game::SafeInsets insets = game::SafeInsetsOf(MakeScreen(1080, 2400, 90, 60));
  EXPECT_FLOAT_EQ(insets.screenHeight, 2400);
  // The area covers 90 to 2340 from the top, which leaves 2400 - 2340 = 60 below it.
  EXPECT_FLOAT_EQ(insets.bottom, 60);
  EXPECT_FLOAT_EQ(insets.safeHeight, 2250);
  EXPECT_FLOAT_EQ(insets.top, 90);
  // A safe area past the screen's edges counts as the screen.
  engine::Screen oversized = MakeScreen(720, 1280);
  // This area runs from -20 to 1380 on a screen of 1280. Both ends must be cut to the screen, or
  // the insets would come out as -20 and -100 and push the UI outwards.
  oversized.safeArea = {0, -20, 720, 1400};
  insets = game::SafeInsetsOf(oversized);
  EXPECT_FLOAT_EQ(insets.bottom, 0);
  EXPECT_FLOAT_EQ(insets.top, 0);
  EXPECT_FLOAT_EQ(insets.safeHeight, 1280);
}

// --- the camera and UI set-ups on real screens ---

struct ScreenCase {
  const char* name;
  int width, height, topInset, bottomInset, gridSizeX;
  CameraBranch branch;
  // The board's width fixes the camera size, which is half the visible height. On a phone 2 x 13 x
  // 1080 / 2400 = 11.7, the 11 columns plus 0.7. In the tablet branch the same width is fitted to
  // 720 / 1280 instead, giving 10.4 whatever the real proportions.
  float cameraSize, topbarHeight, notchBottomHeight, bottomCellHeight, screenSizeValue;
  bool isTablet;
  // The popup scale lies halfway between 1 and the reference ratio over the screen's: for 1080 x
  // 2400 that is 1.7778 / 2.2222 = 0.8, hence 0.9. The tablet width scale does the same with
  // 1.7778 / 1.3333, hence 1.1667. The strip spans the camera's real width, 2 x 10.4 x 0.75 = 15.6
  // on the tablet, and the floor is 1280 x width / height, so 576 at 1080 x 2400.
  float popupScale, tabletWidthScale, backgroundScale, stripWidth, floorWidth;
};

const ScreenCase kScreens[] = {
    // 16:9: the camera is laid out as the reference device, the UI as a phone at scale 1.
    {"720x1280", 720, 1280, 0, 0, 11, CameraBranch::Tablet, 10.4f, 2.437470f, 0, -1.697469f,
     1.7777778f, false, 1, 1, 1, 11.7f, 720},
    {"1080x1920", 1080, 1920, 0, 0, 11, CameraBranch::Tablet, 10.4f, 2.437470f, 0, -1.697469f,
     1.7777778f, false, 1, 1, 1, 11.7f, 720},
    // A narrow board still gets the width of 11 cells on the reference layout.
    {"720x1280 n9", 720, 1280, 0, 0, 9, CameraBranch::Tablet, 10.4f, 2.437470f, 0, -1.697469f,
     1.7777778f, false, 1, 1, 1, 11.7f, 720},
    // 2.2222 is not above the artwork's 1600 / 720: the background follows the UI scale.
    {"1080x2400 notch", 1080, 2400, 90, 0, 11, CameraBranch::Phone, 13, 3.141069f, 0, 0.198931f,
     2400.f / 1080, false, 0.9f, 1, 0.9f, 11.7f, 576},
    {"1080x2400 notch and bar", 1080, 2400, 90, 60, 11, CameraBranch::Phone, 13, 3.141069f,
     0.670095f, 0.869026f, 2400.f / 1080, false, 0.9f, 1, 0.9f, 11.7f, 576},
    {"1080x2400 n9", 1080, 2400, 0, 0, 9, CameraBranch::Phone, 10.777778f, 2.526010f, 0, 0.323768f,
     2400.f / 1080, false, 0.9f, 1, 0.9f, 9.7f, 576},
    // Taller than the artwork: the background shrinks to keep its visible part on screen.
    {"1080x2640", 1080, 2640, 0, 0, 11, CameraBranch::Phone, 14.3f, 3.351521f, 0, 1.288479f,
     2640.f / 1080, false, 0.863636f, 1, 0.909082f, 11.7f, 523.63636f},
    // Tablets keep popups at 1 and stretch only UI marked for the tablet width.
    {"1536x2048", 1536, 2048, 0, 0, 11, CameraBranch::Tablet, 10.4f, 2.437470f, 0, -1.697469f,
     1.7777778f, true, 1, 1.166667f, 1, 15.6f, 960},
    {"1536x2048 n13", 1536, 2048, 0, 0, 13, CameraBranch::Tablet, 12.177778f, 2.854131f, 0,
     -2.068353f, 1.7777778f, true, 1, 1.166667f, 1, 18.266667f, 960},
};

class ScreenSetUpTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSetUpTest, CameraAndScalesFitTheScreen) {
  const ScreenCase& c = GetParam();
  engine::Screen screen = MakeScreen(c.width, c.height, c.topInset, c.bottomInset);
  // The inputs are derived from the same screen, so a case's bottom inset appears in both.
  // Comparing the two notched rows shows its effect: 60 pixels raise bottomCellHeight from
  // 0.198931 to 0.869026, exactly the 0.670095 of notchBottomHeight.
  game::ResolutionInputs in = Inputs(screen, c.gridSizeX);
  game::ScreenAdaptation a;
  a.ResolutionSet(screen, in);

  EXPECT_FLOAT_EQ(a.currentRatio, static_cast<float>(c.height) / c.width);
  EXPECT_EQ(a.cameraBranch, c.branch);
  EXPECT_NEAR(a.defaultCameraSize, c.cameraSize, kTolerance);
  EXPECT_NEAR(a.cameraMaxPosition, -c.cameraSize, kTolerance);
  EXPECT_NEAR(a.topbarHeight, c.topbarHeight, kTolerance);
  EXPECT_NEAR(a.notchBottomHeight, c.notchBottomHeight, kTolerance);
  EXPECT_NEAR(a.bottomCellHeight, c.bottomCellHeight, kTolerance);
  EXPECT_NEAR(a.screenSizeValue, c.screenSizeValue, kTolerance);
  // This width depends on the screen's proportions alone and ignores the columns: 720 x 1280 gives
  // 11.25 for 9 columns as for 11.
  EXPECT_NEAR(a.defaultCameraSizeWidth, 20.f * c.width / c.height, kTolerance);

  EXPECT_EQ(a.isTablet, c.isTablet);
  EXPECT_NEAR(a.currentScaleVector.x, c.popupScale, kTolerance);
  EXPECT_NEAR(a.currentScaleVector.y, c.popupScale, kTolerance);
  EXPECT_NEAR(a.tabletScaleVector.x, c.tabletWidthScale, kTolerance);
  EXPECT_FLOAT_EQ(a.tabletScaleVector.y, 1);
  EXPECT_NEAR(a.backgroundScale, c.backgroundScale, kTolerance);
  // The vector is compared exactly, without the tolerance, because both components must be the
  // very value of backgroundScale.
  EXPECT_EQ(a.backgroundScaleVector, (engine::Vec2{a.backgroundScale, a.backgroundScale}));
  EXPECT_NEAR(a.topBarScaleX, c.stripWidth, kTolerance);
  // The black strip reaches 2 units further than the bar. The sprites are 100 pixels wide, so
  // these scales can be read directly as widths in world units.
  EXPECT_NEAR(a.topBlackScaleX, c.stripWidth + 2, kTolerance);
  EXPECT_NEAR(a.floorColliderWidth, c.floorWidth, 1e-2f);

  // The same on every screen.
  EXPECT_FLOAT_EQ(a.shooterScale, 1);
  EXPECT_EQ(a.shotBubbleScale, (engine::Vec2{1, 1}));
  EXPECT_EQ(a.electricBoxSize, (engine::Vec2{3.f * c.gridSizeX, 0.5f}));
  // The page gives up only the bottom inset: with 60 pixels at the bottom of 2400 it is 1280 - 32
  // = 1248 high. The top inset does not shorten it.
  EXPECT_EQ(a.lobbyPageCellSize, (engine::Vec2{720, 1280 - in.notchSizeBottomCanvas}));
  // The five tabs share the 720 units of canvas width, 144 each.
  EXPECT_FLOAT_EQ(a.tabHighlightWidth, 144);
  EXPECT_NEAR(a.laserScaleX, c.cameraSize / 10.4f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSetUpTest, testing::ValuesIn(kScreens),
                         test_support::CaseName<ScreenCase>);

// The two lines of a set-up answer different questions. The first names the camera branch and the
// second the kind of UI, so 720 x 1280 is a tablet for the camera and a phone for the UI.
TEST(ScreenSetUpLogTest, NamesTheBranchesTaken) {
  struct Case {
    engine::Screen screen;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {MakeScreen(720, 1280), {"[Device] Tablet", "Screen Ratio : 1.7777778 (Phone)"}},
      {MakeScreen(1080, 2400), {"[Device] Phone", "Screen Ratio : 2.2222223 (Phone)"}},
      {MakeScreen(1536, 2048), {"[Device] Tablet", "Screen Ratio : 1.3333334 (Tablet)"}},
  };
  for (const Case& c : cases) {
    // The capture has to exist before ResolutionSet runs. The whole list is compared afterwards,
    // so an extra line, a missing one or a changed order fails as well as a wrong text.
    engine::log::Capture capture;
    game::ScreenAdaptation a;
    a.ResolutionSet(c.screen, Inputs(c.screen));
    std::vector<std::string> lines;
    for (const engine::log::Line& line : capture.Lines()) lines.push_back(line.text);
    std::vector<std::string> expected = c.lines;
    expected.push_back("Shooter Scale : 1");
    EXPECT_EQ(lines, expected) << c.screen.width << "x" << c.screen.height;
  }
}

TEST(ScreenSetUpLogTest, MatchingWidthKeepsPopupsAtFullScale) {
  engine::Screen screen = MakeScreen(1080, 2640);
  game::ResolutionInputs in = Inputs(screen);
  // With the match at 0 the popup scale stays at 1, where the halfway match gives 0.863636 on this
  // screen. The background keeps its 0.909082, so it must not depend on the match.
  in.matchWidthOrHeight = 0;
  game::ScreenAdaptation a;
  a.ResolutionSet(screen, in);
  EXPECT_FLOAT_EQ(a.currentScale, 1);
  EXPECT_NEAR(a.backgroundScale, 0.909082f, kTolerance);
}

// --- the level editor's previews ---

TEST(EditorScreenTest, LandscapeFitsTheBoardToTheWideWindow) {
  engine::Screen screen = MakeScreen(1920, 1080);
  game::ResolutionInputs in = Inputs(screen);
  in.inLevelEditor = true;
  in.editor.landscapeMode = true;
  engine::log::Capture capture;
  game::ScreenAdaptation a;
  a.ResolutionSet(screen, in);

  EXPECT_TRUE(capture.Contains("[Editor] Fullscreen"));
  EXPECT_TRUE(capture.Contains("Screen Ratio : 0.5625 (Editor)"));
  EXPECT_EQ(a.cameraBranch, CameraBranch::EditorLandscape);
  // Here the board is fitted to the window's own width: 2 x 3.20625 x 1920 / 1080 = 11.4 units.
  // The laser scale stays at 1 below, although dividing this size by 10.4 would give about 0.31.
  EXPECT_NEAR(a.defaultCameraSize, 3.20625f, kTolerance);
  EXPECT_NEAR(a.adjustLandscapeCamera, 2.790870f, kTolerance);
  EXPECT_NEAR(a.adjustLandscapeShooter, 12.222713f, kTolerance);
  EXPECT_NEAR(a.bottomCellHeight, 2.020870f, kTolerance);
  EXPECT_FALSE(a.isTablet);
  EXPECT_FLOAT_EQ(a.currentScale, 1);
  EXPECT_NEAR(a.levelBackgroundSize.x, 3236.3457f, 1e-2f);
  EXPECT_FLOAT_EQ(a.levelBackgroundSize.y, 1600);
  EXPECT_FALSE(a.levelTopBarShown);
  EXPECT_FLOAT_EQ(a.laserScaleX, 1);
  EXPECT_FLOAT_EQ(a.tabHighlightWidth, 0);  // no lobby in the editor
}

TEST(EditorScreenTest, PortraitPreviewIsLaidOutForTheChosenDevice) {
  struct Case {
    int backgroundIndex;
    engine::Vec2 backgroundSize;
  };
  for (Case c : {Case{0, {720, 1600}}, Case{12, {720, 1600}}, Case{3, {1024, 2048}}}) {
    // The window stays 1920 x 1080, yet the results must be those of a 720 x 1280 phone. The
    // window's own ratio of 0.5625 must not reach the camera size or the scales.
    engine::Screen screen = MakeScreen(1920, 1080);
    game::ResolutionInputs in = Inputs(screen);
    in.inLevelEditor = true;
    in.backgroundIndex = c.backgroundIndex;
    engine::log::Capture capture;
    game::ScreenAdaptation a;
    a.ResolutionSet(screen, in);
    EXPECT_TRUE(capture.Contains("[Editor] Phone"));
    EXPECT_TRUE(capture.Contains("Screen Ratio : 1.7777778 (Editor)"));
    EXPECT_EQ(a.cameraBranch, CameraBranch::Tablet);
    EXPECT_NEAR(a.defaultCameraSize, 10.4f, kTolerance);
    EXPECT_NEAR(a.currentScale, 1, kTolerance);
    EXPECT_EQ(a.levelBackgroundSize, c.backgroundSize);
    EXPECT_NEAR(a.topBarScaleX, 11.7f, kTolerance);  // 100 S x 1.125 sprite pixels
    EXPECT_NEAR(a.topBlackScaleX, 13.7f, kTolerance);
    EXPECT_TRUE(a.levelTopBarShown);
  }
}

// --- backgrounds and the title ---

TEST(BackgroundFillTest, CoversWiderScreensAndKeepsTheArtworkOnTallerOnes) {
  struct Case {
    int width, height;
    engine::Vec2 size;
  };
  // The first two screens keep the 720 x 1600 artwork. The third is wider than 720 x 1280, so the
  // size becomes 1280 high and 1280 x 1536 / 2048 = 960 wide.
  for (Case c : {Case{720, 1280, {720, 1600}}, Case{1080, 2400, {720, 1600}},
                 Case{1536, 2048, {960, 1280}}}) {
    engine::EngineConfig config;
    config.screen = MakeScreen(c.width, c.height);
    engine::Engine engine(config);
    engine.Scenes().Register("Game", [](engine::Scene&) {});
    engine::Scene* scene = engine.Scenes().LoadScene("Game");
    engine::Node& node = scene->Root().AddChild("Background");
    auto& rect = node.AddComponent<engine::RectTransform>();
    node.AddComponent<game::BackgroundFill>();
    engine.Step();
    EXPECT_EQ(rect.SizeDelta(), c.size) << c.width << "x" << c.height;
  }
}

TEST(TitleScreenTest, ScalesTheTitleLikeTheLobby) {
  struct Case {
    int width, height;
    bool phone;
    float background, objects;
  };
  // Background and objects part ways only above the artwork's ratio: at 1080 x 2640 the background
  // takes about 2.2222 / 2.4444, the objects (1 + 0.7273) / 2. The tablet leaves both at 1.
  for (Case c : {Case{720, 1280, true, 1, 1}, Case{1080, 2400, true, 0.9f, 0.9f},
                 Case{1080, 2640, true, 0.909082f, 0.863636f}, Case{1536, 2048, false, 1, 1}}) {
    game::TitleScales scales = game::TitleScalesFor(static_cast<float>(c.height) / c.width, 0.5f);
    EXPECT_EQ(scales.phone, c.phone) << c.width << "x" << c.height;
    EXPECT_NEAR(scales.background, c.background, kTolerance);
    EXPECT_NEAR(scales.objects, c.objects, kTolerance);
  }
}

TEST(TitleScreenTest, LiftsBottomUiAboveTheInsetAndScalesTheScene) {
  engine::Engine engine;
  engine.Scenes().Register("Title", [](engine::Scene&) {});
  engine::Scene* scene = engine.Scenes().LoadScene("Title");
  engine::Node& background = scene->Root().AddChild("Background");
  engine::Node& logo = scene->Root().AddChild("Logo");
  auto& button = scene->Root().AddChild("Start").AddComponent<engine::RectTransform>();
  // A new rectangle's minimum offset need not be zero, so the lift is measured as a difference
  // from this value.
  engine::Vec2 before = button.OffsetMin();

  // Each list carries a null entry next to a real one, and the call has to pass over it and still
  // adapt the rest.
  game::AdaptTitleScreen(MakeScreen(1080, 2640, 0, 66), 0.5f, &background, {&logo, nullptr},
                         {&button, nullptr});
  EXPECT_NEAR(button.OffsetMin().y - before.y, 32, kTolerance);  // 66 px of 2640 on 1280
  EXPECT_NEAR(background.LocalScale().x, 0.909082f, kTolerance);
  EXPECT_NEAR(logo.LocalScale().y, 0.863636f, kTolerance);
}

// --- scalers ---

class ScalerTest : public testing::Test {
 protected:
  ScalerTest() {
    engine.Scenes().Register("Game", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Game");
  }
  void SetUpFor(int width, int height) {
    engine::Screen screen = MakeScreen(width, height);
    adaptation.ResolutionSet(screen, Inputs(screen));
  }
  game::TransformScaler& AddScaler(const char* name) {
    auto& scaler = scene->Root().AddChild(name).AddComponent<game::TransformScaler>();
    // The scaler keeps a pointer to the fixture's adaptation, so a later SetUpFor changes what it
    // reads without assigning it again.
    scaler.adaptation = &adaptation;
    return scaler;
  }
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  game::ScreenAdaptation adaptation;
};

TEST_F(ScalerTest, EachScalerFollowsItsVectorFromTheNextFrame) {
  SetUpFor(1536, 2048);
  game::TransformScaler& popup = AddScaler("Popup");
  game::TransformScaler& wide = AddScaler("Wide");
  wide.useTabletWidth = true;
  game::TransformScaler& background = AddScaler("Background");
  background.isBackground = true;
  engine::Node& follower = scene->Root().AddChild("Follower");
  // The follower has no scaler of its own and takes the wide scaler's value, 1.166667. The null
  // beside it must be skipped.
  wide.scalerOthers = {&follower, nullptr};
  game::TransformScaler& off = AddScaler("Off");
  off.useScaler = false;
  engine.Step();

  EXPECT_EQ(popup.node().LocalScale(), (engine::Vec2{1, 1}));
  EXPECT_NEAR(wide.node().LocalScale().x, 1.166667f, kTolerance);
  EXPECT_NEAR(follower.LocalScale().x, 1.166667f, kTolerance);
  EXPECT_EQ(background.node().LocalScale(), (engine::Vec2{1, 1}));

  // A set-up on another screen reaches every scaler on the next frame.
  SetUpFor(1080, 2640);
  engine.Step();
  EXPECT_NEAR(popup.node().LocalScale().x, 0.863636f, kTolerance);
  EXPECT_NEAR(wide.node().LocalScale().x, 0.863636f, kTolerance);  // no tablet any more
  EXPECT_NEAR(background.node().LocalScale().y, 0.909082f, kTolerance);
  // This is checked only after the second set-up, because the popup scale was 1 on the tablet and
  // a scaler switched off would have looked the same as one in use.
  EXPECT_EQ(off.node().LocalScale(), (engine::Vec2{1, 1}));
}

TEST_F(ScalerTest, OffsetScalerScalesTheOffsetsItStartedWith) {
  SetUpFor(1080, 2400);
  engine::Node& node = scene->Root().AddChild("Padding");
  auto& rect = node.AddComponent<engine::RectTransform>();
  // The anchors span the whole parent, so the offsets set next are margins from its edges. They
  // have to be in place before the first step, since the scaler works from the offsets it starts
  // with.
  rect.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rect.SetOffsetMin({40, 20});
  rect.SetOffsetMax({-40, -100});
  auto& scaler = node.AddComponent<game::RectTransformOffsetScaler>();
  scaler.adaptation = &adaptation;
  engine.Step();
  EXPECT_NEAR(rect.OffsetMin().x, 36, kTolerance);
  EXPECT_NEAR(rect.OffsetMin().y, 18, kTolerance);
  EXPECT_NEAR(rect.OffsetMax().x, -36, kTolerance);
  EXPECT_NEAR(rect.OffsetMax().y, -90, kTolerance);

  SetUpFor(720, 1280);
  engine.Step();
  // A return to scale 1 must give 20 and -100 again. Scaling the current offsets instead of the
  // starting ones would leave 18 and -90, and repeated frames would shrink them further.
  EXPECT_NEAR(rect.OffsetMin().y, 20, kTolerance);
  EXPECT_NEAR(rect.OffsetMax().y, -100, kTolerance);
}

// --- the notch ---

class NotchScreenTest : public testing::Test {
 protected:
  void Load(engine::Screen screen) {
    // The screen is replaced before the component is created and before Initialize, which takes
    // the canvas height but no screen.
    engine.GetScreen() = screen;
    engine.Scenes().Register("Game", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Game");
    notch = &scene->Root().AddChild("Notch").AddComponent<game::NotchScreen>();
  }
  // A 100 x 100 rectangle at (0, 0).
  engine::RectTransform* Rect() {
    auto* rect = &scene->Root().AddChild("Rect").AddComponent<engine::RectTransform>();
    // Rectangles are recorded in the order they are created, and the tests find them again by that
    // index. Creating one earlier or later shifts the indexes after it.
    rects.push_back(rect);
    return rect;
  }
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  game::NotchScreen* notch = nullptr;
  std::vector<engine::RectTransform*> rects;
};

TEST_F(NotchScreenTest, MeasuresTheSafeAreaInPixelsAndCanvasUnits) {
  Load(MakeScreen(1080, 2400, 90, 60));
  notch->Initialize(1280);
  EXPECT_TRUE(notch->isInitialized);
  EXPECT_TRUE(notch->isNotchScreen);
  EXPECT_FLOAT_EQ(notch->screenHeightDevice, 2400);
  EXPECT_FLOAT_EQ(notch->safeHeightDevice, 2250);
  EXPECT_FLOAT_EQ(notch->notchSizeTopDevice, 90);
  EXPECT_FLOAT_EQ(notch->notchSizeBottomDevice, 60);
  EXPECT_FLOAT_EQ(notch->screenHeightCanvas, 1280);
  // The three parts fill the canvas: 48 + 1200 + 32 = 1280.
  EXPECT_FLOAT_EQ(notch->safeHeightCanvas, 1200);
  EXPECT_FLOAT_EQ(notch->notchSizeTopCanvas, 48);
  EXPECT_FLOAT_EQ(notch->notchSizeBottomCanvas, 32);
}

TEST_F(NotchScreenTest, EveryListMovesItsRectanglesByTheInset) {
  Load(MakeScreen(1080, 2400, 90, 60));  // T = 48, B = 32
  notch->notchTopDownArray = {Rect(), nullptr};
  notch->notchTopSpanArray = {Rect()};
  notch->notchTopReduceArray = {Rect()};
  notch->notchTopOffsetArray = {Rect()};
  notch->notchBottomUpArray = {Rect()};
  notch->notchBottomSpanArray = {Rect()};
  notch->notchBottomReduceArray = {Rect()};
  notch->notchBottomOffsetArray = {Rect()};
  notch->notchManualOffsetBottom = {Rect()};
  notch->notchManualOffsetBottomValue = {7};
  notch->notchManualOffsetTop = {Rect()};
  notch->notchManualOffsetTopValue = {9};
  notch->Initialize(1280);

  // {anchored y, height, minimum offset y, maximum offset y} after the move.
  struct Expected {
    float y, height, minY, maxY;
  };
  // Rows follow the order of the assignments above, each starting from offsets -50 and 50. Down
  // and up shift both edges, span and reduce change the height around the fixed centre, and offset
  // moves one edge: the top one goes from 50 to 2, so the height is 52 and the centre -24. The
  // last two rows use their own values and grow outwards: 7 lowers the bottom edge to -57, 9
  // raises the top edge to 59.
  const Expected expected[] = {
      {-48, 100, -98, 2},    {0, 148, -74, 74},    {0, 52, -26, 26}, {-24, 52, -50, 2},
      {32, 100, -18, 82},    {0, 132, -66, 66},    {0, 68, -34, 34}, {16, 68, -18, 50},
      {-3.5f, 107, -57, 50}, {4.5f, 109, -50, 59},
  };
  ASSERT_EQ(rects.size(), std::size(expected));
  for (size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(rects[i]->AnchoredPosition().y, expected[i].y, kTolerance);
    EXPECT_NEAR(rects[i]->Size().y, expected[i].height, kTolerance);
    EXPECT_NEAR(rects[i]->OffsetMin().y, expected[i].minY, kTolerance);
    EXPECT_NEAR(rects[i]->OffsetMax().y, expected[i].maxY, kTolerance);
  }
}

TEST_F(NotchScreenTest, ManualSizeReplacesTheMeasuredTopInset) {
  Load(MakeScreen(1080, 2400, 90));
  notch->useManualNotchSize = true;
  notch->notchTopDownArray = {Rect()};
  notch->Initialize(1280);
  // The measured inset would be 48, so 50 can only come from the manual size.
  EXPECT_FLOAT_EQ(notch->notchSizeTopCanvas, 50);
  EXPECT_FLOAT_EQ(rects[0]->AnchoredPosition().y, -50);
}

TEST_F(NotchScreenTest, AFullSafeAreaMovesNothingEvenWithAManualSize) {
  Load(MakeScreen(720, 1280));
  notch->useManualNotchSize = true;
  notch->notchTopDownArray = {Rect()};
  notch->notchBottomOffsetArray = {Rect()};
  notch->Initialize(1280);
  EXPECT_TRUE(notch->isInitialized);
  // The manual size replaces an inset but does not create one: without a notch the rectangles keep
  // their places.
  EXPECT_FALSE(notch->isNotchScreen);
  EXPECT_FLOAT_EQ(rects[0]->AnchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(rects[1]->OffsetMin().y, -50);
}

TEST_F(NotchScreenTest, AManualListWithoutAValueForEachRectangleIsLeftAlone) {
  Load(MakeScreen(1080, 2400, 90));
  notch->notchManualOffsetBottom = {Rect(), Rect()};
  notch->notchManualOffsetBottomValue = {7};
  notch->notchManualOffsetTop = {Rect()};
  notch->notchManualOffsetTopValue = {9};
  notch->Initialize(1280);
  // Two rectangles with one value: neither moves, not even the first, which has a value. The top
  // list has matching lengths and is still applied, 50 + 9 = 59, so one uneven list does not stop
  // the others.
  EXPECT_FLOAT_EQ(rects[0]->OffsetMin().y, -50);
  EXPECT_FLOAT_EQ(rects[1]->OffsetMin().y, -50);
  EXPECT_FLOAT_EQ(rects[2]->OffsetMax().y, 59);
}

}  // namespace

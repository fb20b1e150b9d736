/*
 * Turns the screen's ratio and the scene's measurements into camera size, board placement and UI
 * scales. ResolutionSet picks a camera branch, then SetResolutionSize picks a scale branch that
 * reads the camera size and ratio just stored, so the camera must come first. Results stay in the
 * object's fields for others to apply. The title functions work without that object and share the
 * ratio, inset and scale helpers.
 */
#include "session/ScreenAdaptation.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Pixels of a sprite per world unit: the strips above the board span the camera's width.
constexpr float kSpritePixelsPerUnit = 100;
// The background artwork's visible part is 720 x 1600.
constexpr float kBackgroundVisibleRatio = 1600.f / 720.f;
constexpr float kBackgroundRatioScale = 2.2222f;
// A honeycomb row is 0.866 cells high; the last row's lower half adds 0.134.
constexpr float kRowHeight = 0.866f;
constexpr float kRowRest = 0.134f;

bool IsBackgroundIndexOfVisibleSize(int index) {
  return index == 0 || index == 11 || index == 12;
}

// The floor below the board spans the canvas width the ratio gives, in the floor's own scale.
float FloorWidth(const ResolutionInputs& in, float ratio) {
  // A reference height of 1280 at ratio 2 is 640 wide; a floor scaled by 2 gets 320, which its own
  // scale doubles back.
  return in.floorScaleX > 0 ? in.referenceHeight / ratio / in.floorScaleX : 0;
}

}  // namespace

// A 720 x 1280 screen gives 17777.78, rounded to 17778 and divided to 1.7778. That equals
// kReferenceRatioRounded exactly, so the callers can compare without a tolerance.
double RoundRatio(float ratio) {
  // nearbyint follows the default rounding mode, which rounds halves to even.
  return std::nearbyint(static_cast<double>(ratio) * 10000.0) / 10000.0;
}

float ScreenRatio(const engine::Screen& screen) {
  if (screen.width <= 0) return kReferenceRatio;
  return static_cast<float>(screen.height) / static_cast<float>(screen.width);
}

float UiScaleFor(float ratio, float matchWidthOrHeight) {
  // At ratio 2 a match of 0 gives 1, 0.5 gives about 0.944 and 1 gives about 0.889. Ratios below
  // the reference give more than 1 when the match is above 0.
  return 1 - (1 - kReferenceRatio / ratio) * matchWidthOrHeight;
}

SafeInsets SafeInsetsOf(const engine::Screen& screen) {
  auto height = static_cast<float>(screen.height);
  float safeTop = std::clamp(screen.safeArea.y, 0.f, height);
  // Clamped to no less than safeTop, so the safe height is never negative. On a 2400 high screen,
  // a safe area at y 100 with height 2240 ends at 2340, leaving 60 at the bottom and 100 at the
  // top.
  float safeBottom = std::clamp(screen.safeArea.y + screen.safeArea.height, safeTop, height);
  SafeInsets insets;
  insets.screenHeight = height;
  insets.bottom = height - safeBottom;
  insets.safeHeight = safeBottom - safeTop;
  insets.top = height - (insets.bottom + insets.safeHeight);
  return insets;
}

// --- the camera ---

void ScreenAdaptation::ResolutionSet(const engine::Screen& screen, const ResolutionInputs& in) {
  float r = ScreenRatio(screen);
  currentRatio = r;
  backgroundVisibleRatio = kBackgroundVisibleRatio;
  // An orthographic size is half the view's height, so size 10 at ratio 2 is 10 units across.
  defaultCameraSizeWidth = 2 * defaultCameraSizeHeight / r;
  double r4 = RoundRatio(r);
  // Strictly above here, but "at least" in SetResolutionSize: exactly 16:9 takes the tablet camera
  // with the phone scale. The editor's portrait preview also ends in the tablet branch.
  if (!in.inLevelEditor && r4 > kReferenceRatioRounded)
    SetCameraPhone(in);
  else if (in.inLevelEditor && in.editor.landscapeMode)
    SetCameraEditorLandscape(in);
  else
    SetCameraTablet(in);
  // Both steps need the size the branch has just set.
  cameraMaxPosition = -defaultCameraSize;
  SetResolutionSize(in);
}

void ScreenAdaptation::SetCameraPhone(const ResolutionInputs& in) {
  engine::log::Info("[Device] Phone");
  cameraBranch = CameraBranch::Phone;
  float r = currentRatio;
  int n = in.gridSizeX;
  screenSizeValue = r;
  // Makes the view n + 0.7 cells wide whatever the ratio: n = 11 at r = 2 gives 11.7, and 2 x 11.7
  // / 2 is 11.7 across.
  float s = r * (n + 0.7f) * 0.5f;
  // The canvas is 720 wide, so 720 r canvas units span the screen's height.
  float perCanvasUnit = 2 * s * (r / 1.7778f) / (720 * r - in.notchSizeTopCanvas);
  defaultCameraSize = s;
  // In that example without a top notch, a canvas unit is about 0.0183 world units, so a bar image
  // of 100 becomes about 1.83. A top notch shrinks the divisor and enlarges the result.
  topbarHeight = in.topBarImageHeight * perCanvasUnit;
  notchBottomHeight = in.notchSizeBottomCanvas * perCanvasUnit;
  // What remains of the half height under the bar and n rows. Eleven rows take 9.66, so 11.7 -
  // 1.83 - 9.66 leaves about 0.21; a bottom notch adds to it.
  bottomCellHeight = s - (topbarHeight - notchBottomHeight + kRowHeight * n + kRowRest);
}

void ScreenAdaptation::SetCameraEditorLandscape(const ResolutionInputs& in) {
  engine::log::Info("[Editor] Fullscreen");
  cameraBranch = CameraBranch::EditorLandscape;
  auto n = static_cast<float>(in.gridSizeX);
  screenSizeValue = currentRatio;
  // The visible width comes out as n + 0.4 cells. It relies on defaultCameraSizeWidth being fresh
  // from ResolutionSet.
  defaultCameraSize = defaultCameraSizeHeight * (n + 0.4f) / defaultCameraSizeWidth;
  // Fitted to the editor's board widths.
  adjustLandscapeCamera =
      2.1137254f + 0.082833335f * n - 0.002044608f * n * n + 0.00001004902f * n * n * n;
  adjustLandscapeShooter =
      13.980828f - 0.18118519f * n + 0.002028976f * n * n - 0.00000795207f * n * n * n;
  bottomCellHeight = adjustLandscapeCamera - 0.07f * n;
}

void ScreenAdaptation::SetCameraTablet(const ResolutionInputs& in) {
  engine::log::Info(in.inLevelEditor ? "[Editor] Phone" : "[Device] Tablet");
  cameraBranch = CameraBranch::Tablet;
  // The layout follows the configured device ratio, not the real screen's, which stays in
  // currentRatio.
  float d = in.editor.deviceRatio;
  // Boards narrower than 11 are framed as if 11 wide. At the default ratio that gives a size of
  // 11.7 x 1.7778 / 2 = 10.4.
  int g = std::max(in.gridSizeX, 11);
  screenSizeValue = d;
  float s = (g + 0.7f) * d * 0.5f;
  float perCanvasUnit = 2 * s * (d / 1.7778f) / in.editor.deviceHeight;
  defaultCameraSize = s;
  topbarHeight = in.topBarImageHeight * perCanvasUnit;
  notchBottomHeight = in.notchSizeBottomCanvas * perCanvasUnit;
  bottomCellHeight = s - (kRowHeight * g + topbarHeight - notchBottomHeight + kRowRest);
}

// --- the UI scale ---

void ScreenAdaptation::SetResolutionSize(const ResolutionInputs& in) {
  double r4 = RoundRatio(currentRatio);
  if (in.inLevelEditor)
    SetScaleEditor(in, r4);
  else if (r4 >= kReferenceRatioRounded)
    SetScalePhone(in, r4);
  else
    SetScaleTablet(in);
  // A 720 wide canvas with five tabs gives 144 each; the count check also avoids dividing by zero.
  if (!in.inLevelEditor && in.tabButtonCount > 0)
    tabHighlightWidth = in.canvasSize.x / static_cast<float>(in.tabButtonCount);
  backgroundScaleVector = {backgroundScale, backgroundScale};
  shooterScale = 1;
  shotBubbleScale = {1, 1};
  engine::log::Info("Shooter Scale : {}", shooterScale);
  electricBoxSize = {3.f * in.gridSizeX, 0.5f};
  lobbyPageCellSize = {in.canvasSize.x, in.canvasSize.y - in.notchSizeBottomCanvas};
  // Both forms give 1 for an 11-wide board in its base layout: 11 / 11 in landscape, and 10.4 /
  // 10.4 for the tablet camera at 16:9.
  laserScaleX = in.editor.landscapeMode ? in.gridSizeX / 11.f : defaultCameraSize / 10.4f;
}

void ScreenAdaptation::SetScaleEditor(const ResolutionInputs& in, double r4) {
  const EditorScreenSettings& editor = in.editor;
  engine::log::Info("Screen Ratio : {} (Editor)",
                    editor.landscapeMode ? currentRatio : editor.deviceRatio);
  floorColliderWidth = FloorWidth(in, screenSizeValue);
  isTablet = false;
  if (editor.landscapeMode) {
    currentScale = 1;
    currentScaleVector = {1, 1};
    SetStripScales(in, 2 * kSpritePixelsPerUnit * defaultCameraSize / currentRatio);
    backgroundScale = 1;
    // Widened by 1024 / 720 so that the artwork's visible part, not its full width, spans the
    // canvas.
    levelBackgroundSize = {in.referenceHeight / screenSizeValue * defaultBgSize.x / visibleBgSize.x,
                           visibleBgSize.y};
    levelTopBarShown = false;
    return;
  }
  currentScale = UiScaleFor(editor.deviceRatio, in.matchWidthOrHeight);
  currentScaleVector = {currentScale, currentScale};
  backgroundScale = BackgroundScaleFor(r4, currentScale);
  levelBackgroundSize =
      IsBackgroundIndexOfVisibleSize(in.backgroundIndex) ? visibleBgSize : defaultBgSize;
  // cameraRatio takes the place of 2 / r: the default 1.125 is 2 / 1.7777778.
  SetStripScales(in, kSpritePixelsPerUnit * defaultCameraSize * editor.cameraRatio);
  levelTopBarShown = true;
}

void ScreenAdaptation::SetScalePhone(const ResolutionInputs& in, double r4) {
  engine::log::Info("Screen Ratio : {} (Phone)", currentRatio);
  isTablet = false;
  currentScale = UiScaleFor(currentRatio, in.matchWidthOrHeight);
  currentScaleVector = {currentScale, currentScale};
  backgroundScale = BackgroundScaleFor(r4, currentScale);
  // Twice the size over the ratio is the visible width in world units: 11.7 units make 1170 sprite
  // pixels.
  SetStripScales(in, 2 * kSpritePixelsPerUnit * defaultCameraSize / currentRatio);
  floorColliderWidth = FloorWidth(in, screenSizeValue);
}

void ScreenAdaptation::SetScaleTablet(const ResolutionInputs& in) {
  engine::log::Info("Screen Ratio : {} (Tablet)", currentRatio);
  isTablet = true;
  currentScale = UiScaleFor(currentRatio, in.matchWidthOrHeight);
  // Popups keep their size on a tablet; only objects asking for the tablet width stretch, and only
  // in x. At ratio 4:3 with match 1 that stretch is 1.333.
  currentScaleVector = {1, 1};
  tabletScaleVector = {currentScale, 1};
  backgroundScale = 1;
  SetStripScales(in, 2 * kSpritePixelsPerUnit * defaultCameraSize / currentRatio);
  // Uses the real ratio, because SetCameraTablet left the configured one in screenSizeValue.
  floorColliderWidth = FloorWidth(in, currentRatio);
}

void ScreenAdaptation::SetStripScales(const ResolutionInputs& in, float visibleWidthPixels) {
  // The black strip overlaps the screen's edges by a sprite width on each side.
  topBlackScaleX = in.topBlackSpriteWidth > 0 ? visibleWidthPixels / in.topBlackSpriteWidth + 2 : 0;
  topBarScaleX = in.topBarSpriteWidth > 0 ? visibleWidthPixels / in.topBarSpriteWidth : 0;
}

float ScreenAdaptation::BackgroundScaleFor(double r4, float uiScale) const {
  // At ratio 2.4 this gives about 0.926. A 720 x 1600 screen rounds to 2.2222, just under the
  // limit, and still takes the UI scale.
  return r4 > backgroundVisibleRatio ? kBackgroundRatioScale / currentRatio : uiScale;
}

engine::Vec2 ScreenAdaptation::ScaleTarget(bool isBackground, bool useTabletWidth) const {
  if (isBackground) return backgroundScaleVector;
  return useTabletWidth && isTablet ? tabletScaleVector : currentScaleVector;
}

// --- backgrounds and the title ---

engine::Vec2 BackgroundFillSize(engine::Vec2 screen, engine::Vec2 resource,
                                engine::Vec2 respected) {
  if (screen.y <= 0 || respected.y <= 0) return resource;
  if (respected.x / respected.y < screen.x / screen.y) {
    float k = screen.y / respected.y;
    // The result keeps the screen's shape at the target's height: 1440 x 2560 against 720 x 1600
    // has k = 1.6 and gives 900 x 1600.
    return screen / k;
  }
  return resource;
}

TitleScales TitleScalesFor(float ratio, float matchWidthOrHeight) {
  double r4 = RoundRatio(ratio);
  if (r4 < kReferenceRatioRounded) {
    engine::log::Info("Screen Ratio : {} (Tablet)", ratio);
    return {false, 1, 1};
  }
  engine::log::Info("Screen Ratio : {} (Phone)", ratio);
  float s = UiScaleFor(ratio, matchWidthOrHeight);
  float background = r4 > kBackgroundVisibleRatio ? kBackgroundRatioScale / ratio : s;
  return {true, background, s};
}

void AdaptTitleScreen(const engine::Screen& screen, float matchWidthOrHeight,
                      engine::Node* backgroundObject, const std::vector<engine::Node*>& scaleObject,
                      const std::vector<engine::RectTransform*>& notchBottomOffsetArray) {
  SafeInsets insets = SafeInsetsOf(screen);
  // Converts pixels to canvas units: 60 of 2400 pixels become 32. The amount is added to the
  // current offset, so a second call on the same rectangles would raise them again.
  float bottom =
      insets.screenHeight > 0 ? insets.bottom * kCanvasReferenceHeight / insets.screenHeight : 0;
  for (engine::RectTransform* rect : notchBottomOffsetArray)
    if (rect) rect->SetOffsetMin(rect->OffsetMin() + engine::Vec2{0, bottom});
  TitleScales scales = TitleScalesFor(ScreenRatio(screen), matchWidthOrHeight);
  if (backgroundObject) backgroundObject->SetLocalScale(scales.background);
  for (engine::Node* node : scaleObject)
    if (node) node->SetLocalScale(scales.objects);
}

}  // namespace game

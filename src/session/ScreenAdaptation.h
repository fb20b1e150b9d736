#pragma once
// Fitting the game to any portrait screen. The canvas is laid out for 720 x 1280 (16:9), the
// level art for a visible 720 x 1600, and the board is seen through an orthographic camera
// sized so the board's width always fits. Everything here follows from the screen ratio
// r = height / width, compared after rounding to four decimals:
//   above 1.7778  a phone taller than 16:9 (camera and UI: phone);
//   exactly       the 16:9 reference (camera laid out as the reference device, UI: phone);
//   below         a tablet (camera and UI: tablet).
// ScreenAdaptation holds the values the board, the shooter, the session and the popups read;
// the UI manager carries it and runs the two set-ups.

#include <vector>

#include "engine/Math.h"

namespace engine {
struct Screen;
class Node;
class RectTransform;
}  // namespace engine

namespace game {

/// The 16:9 reference ratio as compared (already rounded).
inline constexpr double kReferenceRatioRounded = 1.7778;
/// The 16:9 reference ratio as used in scale formulas.
inline constexpr float kReferenceRatio = 1.7777778f;
/// The canvas height the game's layouts are made for.
inline constexpr float kCanvasReferenceHeight = 1280;

/// r rounded to four decimals, half to even (16:9 = 1.77777… gives 1.7778).
double RoundRatio(float ratio);
/// Screen height / width; the reference ratio for a screen without width.
float ScreenRatio(const engine::Screen& screen);
/// The UI scale 1 - (1 - 1.7777778 / r) x m for a canvas matching width (m = 0) to height (1).
float UiScaleFor(float ratio, float matchWidthOrHeight);

/// The safe area in screen pixels, measured from the bottom as the layouts are.
struct SafeInsets {
  float screenHeight = 0;
  float bottom = 0;      // below the safe area
  float safeHeight = 0;  // the safe area's own height
  float top = 0;         // above the safe area
};
/// The insets of a screen whose safeArea has its origin top left; a safe area reaching past
/// the screen counts as the screen.
SafeInsets SafeInsetsOf(const engine::Screen& screen);

/// Settings of the level editor's preview, shared with the editor.
struct EditorScreenSettings {
  bool landscapeMode = false;
  float deviceRatio = 1.7777778f;
  float deviceHeight = 1280;
  float cameraRatio = 1.125f;
};

/// Which set-up a ratio takes.
enum class CameraBranch { Phone, EditorLandscape, Tablet };

/// What the set-ups read from the scene and the level.
struct ResolutionInputs {
  int gridSizeX = 11;
  /// The notch insets in canvas units (NotchScreen).
  float notchSizeTopCanvas = 0;
  float notchSizeBottomCanvas = 0;
  /// Height of the level's top bar image in canvas units.
  float topBarImageHeight = 0;
  bool inLevelEditor = false;
  EditorScreenSettings editor;
  /// The canvas scaler's width-or-height match factor and reference height.
  float matchWidthOrHeight = 0;
  float referenceHeight = kCanvasReferenceHeight;
  /// The root canvas rectangle in canvas units.
  engine::Vec2 canvasSize{720, 1280};
  /// Lobby tab buttons; 0 leaves the highlight width at 0.
  int tabButtonCount = 0;
  /// Widths in sprite pixels of the black strip and the bar above the board, and the floor
  /// collider's own x scale; 0 (or less) leaves the matching result at 0.
  float topBlackSpriteWidth = 0;
  float topBarSpriteWidth = 0;
  float floorScaleX = 1;
  /// The level's background index (the editor's portrait preview sizes the image by it).
  int backgroundIndex = 0;
};

/// The screen-dependent values, with the defaults they have before any set-up.
class ScreenAdaptation {
 public:
  engine::Vec2 defaultBgSize{1024, 2048};
  engine::Vec2 visibleBgSize{720, 1600};
  float topBlackPositionY = 116;
  float topBarPositionY = -1.88f;
  float currentRatio = 1.7778f;
  float currentScale = 1;
  bool isTablet = false;
  engine::Vec2 currentScaleVector{1, 1};
  engine::Vec2 tabletScaleVector{1, 1};
  float backgroundVisibleRatio = 2.2222f;
  float backgroundScale = 1;
  engine::Vec2 backgroundScaleVector{1, 1};
  float shooterScale = 1;
  engine::Vec2 shotBubbleScale{1, 1};
  float defaultCameraSize = 10;
  float defaultCameraSizeHeight = 10;
  float defaultCameraSizeWidth = 2 * 10 / kReferenceRatio;
  float topbarHeight = 5;
  float notchBottomHeight = 0;

  // Results of the camera set-up for the session, the board and the shooter.
  CameraBranch cameraBranch = CameraBranch::Tablet;
  /// The ratio the camera was laid out for (the session's screenSizeValue).
  float screenSizeValue = 1.7777778f;
  /// The board's bottomCellheight and cameraMaxPosition.
  float bottomCellHeight = 0;
  float cameraMaxPosition = -10;
  /// The shooter's landscape adjustments; set by the editor's landscape branch only.
  float adjustLandscapeCamera = 0;
  float adjustLandscapeShooter = 0;

  // Results of the UI scale set-up for the scene's objects.
  /// x scales of the black strip and the bar above the board (their y scale is kept).
  float topBlackScaleX = 1;
  float topBarScaleX = 1;
  /// Width of the floor collider below the board (its height is kept).
  float floorColliderWidth = 0;
  /// The shooter's electricBoxSize.
  engine::Vec2 electricBoxSize{33, 0.5f};
  /// Cell size of the lobby page grid.
  engine::Vec2 lobbyPageCellSize{720, 1280};
  /// Width of the lobby tab highlight; on a device only.
  float tabHighlightWidth = 0;
  float laserScaleX = 1;
  /// The editor's level background size and whether the level's top bar image shows.
  engine::Vec2 levelBackgroundSize{720, 1600};
  bool levelTopBarShown = true;

  /// The camera set-up for the screen, then SetResolutionSize. Logs the branch taken.
  void ResolutionSet(const engine::Screen& screen, const ResolutionInputs& in);
  /// The UI scale set-up for currentRatio and defaultCameraSize; logs the class and
  /// "Shooter Scale : 1".
  void SetResolutionSize(const ResolutionInputs& in);

  /// The scale a scaled UI object takes: the background vector for a background; the tablet
  /// vector for one using the tablet width on a tablet; the popup vector otherwise.
  engine::Vec2 ScaleTarget(bool isBackground, bool useTabletWidth) const;

 private:
  void SetCameraPhone(const ResolutionInputs& in);
  void SetCameraEditorLandscape(const ResolutionInputs& in);
  void SetCameraTablet(const ResolutionInputs& in);
  void SetScaleEditor(const ResolutionInputs& in, double r4);
  void SetScalePhone(const ResolutionInputs& in, double r4);
  void SetScaleTablet(const ResolutionInputs& in);
  /// The x scales of the strips for a visible width in sprite pixels.
  void SetStripScales(const ResolutionInputs& in, float visibleWidthPixels);
  /// 2.2222 / r above the artwork's visible ratio, else the UI scale.
  float BackgroundScaleFor(double r4, float uiScale) const;
};

/// The size a background image takes so it covers the screen: the screen at the target's
/// scale when the screen is wider than the target ratio, else the resource size.
engine::Vec2 BackgroundFillSize(engine::Vec2 screen, engine::Vec2 resource, engine::Vec2 respected);

/// The title scene's scales: its background and its other scaled objects.
struct TitleScales {
  bool phone = true;
  float background = 1;
  float objects = 1;
};
/// For ratio r and the canvas match factor; logs "Screen Ratio : {r} (Phone)" or "(Tablet)".
TitleScales TitleScalesFor(float ratio, float matchWidthOrHeight);
/// Fits the title scene: raises the minimum offset of every rectangle above the bottom inset
/// and scales the background and the scaled objects. Missing entries are skipped.
void AdaptTitleScreen(const engine::Screen& screen, float matchWidthOrHeight,
                      engine::Node* backgroundObject, const std::vector<engine::Node*>& scaleObject,
                      const std::vector<engine::RectTransform*>& notchBottomOffsetArray);

}  // namespace game

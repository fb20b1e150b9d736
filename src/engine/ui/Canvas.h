#pragma once
// The root of a UI tree, its scaling to the screen, fading groups and clipping masks, and
// conversions between screen pixels and UI units.

#include "engine/AlphaTarget.h"
#include "engine/Math.h"
#include "engine/ui/UiComponent.h"

namespace engine {

struct Screen;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

/// On the root node of a UI tree. An overlay canvas covers the screen: its rectangle is the
/// screen size divided by the scale factor, so layouts made for the reference resolution
/// stretch to any screen. A world-space canvas keeps its own rectangle and is placed by its
/// node's world transform, seen through the main camera. A canvas below another canvas is part
/// of it, unless overrideSorting gives it its own draw order.
class Canvas : public UiComponent {
 public:
  Canvas() : UiComponent(Role::Canvas) {}
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Vec2 referenceResolution{720, 1280};
  /// 0 scales by the width ratio, 1 by the height ratio, between them geometrically.
  float matchWidthOrHeight = 0;
  /// Canvases draw in ascending order; the highest one is hit first.
  int sortingOrder = 0;
  /// For a canvas under another: draw and hit-test by its own sortingOrder.
  bool overrideSorting = false;

  /// 2^lerp(log2(screenW/refW), log2(screenH/refH), match); 1 for an empty screen or reference.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  /// Canvas units to screen pixels: the standard formula for an overlay root canvas, else 1.
  float ScaleFactor() const;
  /// No canvas above it.
  bool IsRootCanvas() const;
  /// The topmost canvas of its tree (itself when it is a root).
  Canvas& RootCanvas();
  const Canvas& RootCanvas() const;
  /// Draws in its own order (a root canvas, or a nested one with overrideSorting).
  bool IsSortGroup() const { return IsRootCanvas() || overrideSorting; }
  /// The rectangle's size in canvas units.
  Vec2 Size() const;
  /// Sizes an overlay root canvas to the current screen (and lays out the tree when it
  /// changed); the event system calls it at the start of every frame's dispatch.
  void Sync();
  /// Maps the canvas node's local space to screen pixels (origin top left, y down).
  Affine2 CanvasToScreen() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

/// Fades and gates a whole subtree: alphas multiply down the tree; interactable false makes
/// every selectable below inert; blocksRaycasts false lets pointers pass through it.
class CanvasGroup : public UiComponent, public AlphaTarget {
 public:
  CanvasGroup() : UiComponent(Role::Group) {}
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  float Alpha() const override { return alpha; }
  /// Clamped to 0..1.
  void SetAlpha(float value) override { alpha = Clamp01(value); }
};

/// Clips the graphics of its node and everything below it to its rectangle.
class RectMask : public UiComponent {
 public:
  RectMask() : UiComponent(Role::Mask) {}
};

/// A UI node's local space to screen pixels, through its root canvas. For a node outside any
/// canvas, its world space through the main camera (identity without a camera).
Affine2 UiToScreen(Engine& engine, const Node& node);
/// Screen pixels to a node's local space (the inverse of UiToScreen).
Vec2 ScreenToLocal(Engine& engine, const Node& node, Vec2 screenPixel);

}  // namespace engine

/*
 * Sizes overlay canvases to the screen and builds the matrices from a node's local space to screen
 * pixels. The topmost canvas of a tree decides the mode and scale for the canvases nested in it.
 * UiToScreen multiplies local matrices up to that root and lets its CanvasToScreen add the last
 * step.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // Blending logarithms gives a geometric mean: ratios 1.5 and 2 with match 0.5 give about 1.73,
  // the square root of 3, rather than 1.75.
  return std::exp2(logW + (logH - logW) * Clamp01(match));
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  if (root.renderMode != RenderMode::ScreenSpaceOverlay || !node().GetScene()) return 1;
  const Screen& screen = engine().GetScreen();
  return ScaleFactorFor(Vec2(screen.width, screen.height), root.referenceResolution,
                        root.matchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const {
  Node* parent = node().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  // The climb goes on past the first canvas found, so the last match is the topmost.
  for (Node* n = node().Parent(); n; n = n->Parent())
    if (auto* c = n->GetComponent<Canvas>()) root = c;
  return *root;
}

const Canvas& Canvas::RootCanvas() const {
  return const_cast<Canvas*>(this)->RootCanvas();
}

Vec2 Canvas::Size() const {
  return node().Rect() ? node().Rect()->Size() : Vec2{};
}

void Canvas::Awake() {
  // Sync and CanvasToScreen dereference the rect of an overlay root, so it must exist before them.
  if (!node().Rect()) node().AddComponent<RectTransform>();
  Sync();
}

void Canvas::OnEnable() {
  engine().Events().RegisterCanvas(*this);
  Sync();
}

void Canvas::OnDisable() {
  engine().Events().UnregisterCanvas(*this);
}

void Canvas::Sync() {
  if (!node().GetScene() || !IsRootCanvas() || renderMode != RenderMode::ScreenSpaceOverlay) return;
  const Screen& screen = engine().GetScreen();
  RectTransform& rect = *node().Rect();
  // On a 1440x3200 screen with reference 720x1280 and match 0 the scale is 2 and the canvas
  // measures 720x1600 units.
  Vec2 size = Vec2(screen.width, screen.height) / ScaleFactor();
  if (rect.SizeDelta() != size || rect.AnchorMin() != rect.AnchorMax())
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, rect.Pivot(), rect.AnchoredPosition(), size);
}

Affine2 Canvas::CanvasToScreen() const {
  const Canvas& root = RootCanvas();
  if (&root != this) return UiToScreen(engine(), node());
  if (renderMode == RenderMode::WorldSpace) {
    Camera* camera = engine().MainCamera();
    Affine2 world = node().WorldMatrix();
    return camera ? camera->WorldToScreenMatrix(engine().GetScreen()) * world : world;
  }
  float s = ScaleFactor();
  Rect r = node().Rect()->Rect();
  // Flips y and moves the rectangle's top left corner to pixel (0, 0): x = r.x and y = r.y +
  // r.height both map to 0.
  return {s, 0, 0, -s, -r.x * s, (r.y + r.height) * s};
}

Affine2 UiToScreen(Engine& engine, const Node& node) {
  Canvas* canvas = node.GetComponentInParent<Canvas>();
  if (!canvas) {
    Camera* camera = engine.MainCamera();
    Affine2 world = node.WorldMatrix();
    return camera ? camera->WorldToScreenMatrix(engine.GetScreen()) * world : world;
  }
  Canvas& root = canvas->RootCanvas();
  Affine2 m;
  // The parent's matrix goes on the left, so the node's own transform applies first. The root's
  // matrix is left out because CanvasToScreen stands for it.
  for (const Node* n = &node; n && n != &root.node(); n = n->Parent()) m = n->LocalMatrix() * m;
  return root.CanvasToScreen() * m;
}

Vec2 ScreenToLocal(Engine& engine, const Node& node, Vec2 screenPixel) {
  return UiToScreen(engine, node).Inverse().Apply(screenPixel);
}

}  // namespace engine

#pragma once
// Pointer and key dispatch, and the walk over the UI that drawing and hit testing share.
//
// Each frame (step 3) the frame's input events go, in order:
//  - pointers: to the topmost UI raycast target's nearest handlers (down, up, click, drag);
//    when no UI element is hit, to the world pointer targets under the pointer (the board);
//    a pointer stays with whichever side its press went to until it is released;
//  - Escape: to the back-key listeners; other keys and typed text: to the focused input field;
//  - the wheel: to the scroll view under the pointer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Engine;
class Node;
class Canvas;
class InputField;
class PointerHandler;
class CanvasGroup;
class ScrollRect;
enum class RenderMode;
struct Sprite;

/// A pointer event outside the UI, in screen pixels and in world units (main camera).
struct WorldPointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int pointerId = 0;
  Vec2 screen;
  Vec2 world;            // the screen position when there is no main camera
  bool pressed = false;  // a press that began on this target is held (false: hovering)
};

/// Receives the pointers that miss the UI: down inside its area, then every move and the up
/// of that press wherever they go; moves without a press while the pointer hovers its area.
class WorldPointerTarget : public Component {
 public:
  /// The area in world units; none = everywhere.
  std::optional<Rect> worldRect;
  std::function<void(const WorldPointerEvent&)> onPointer;

  bool Contains(Vec2 world) const { return !worldRect || worldRect->Contains(world); }
  /// Calls onPointer; subclasses may handle the event instead.
  virtual void OnWorldPointer(const WorldPointerEvent& event) {
    if (onPointer) onPointer(event);
  }

 protected:
  void OnDisable() override;
};

/// One graphic of the frame's UI, in draw order.
struct UiItem {
  const Graphic* graphic = nullptr;
  UiDrawState state;
  int group = 0;  // index of its canvas in draw order
};

class EventSystem {
 public:
  /// Screen pixels a pressed pointer moves before a drag begins.
  static constexpr float kDragThreshold = 10;
  /// Sort layer of overlay canvases: above every world layer.
  static constexpr int kOverlaySortLayer = 1 << 20;

  EventSystem();
  ~EventSystem();

  /// Step 3 of a frame: sizes the canvases to the screen, then hands out the frame's events.
  void Dispatch(Engine& engine);

  /// The node of the topmost raycast target under the pixel (an active, enabled Image or Text
  /// with raycastTarget, inside its canvas and its clip, not below a canvas group that lets
  /// pointers through), searching the highest canvas first; null when none.
  Node* HitTest(Engine& engine, Vec2 screenPixel);
  /// A UI node's rectangle as axis-aligned screen pixels; empty for a node without a rect.
  Rect ScreenRectOf(Engine& engine, const Node& node) const;
  /// Every graphic of the active canvases of the loaded scenes, in draw order: world-space
  /// canvases, then overlay ones, each by sortingOrder (then load and hierarchy order);
  /// graphics in hierarchy order.
  const std::vector<UiItem>& Gather(Engine& engine);

  /// Canvases report themselves while they are active and enabled, so a frame never walks the
  /// whole scene to find them.
  void RegisterCanvas(Canvas& canvas) { liveCanvases_.push_back(&canvas); }
  void UnregisterCanvas(Canvas& canvas) { std::erase(liveCanvases_, &canvas); }

  /// Finds sprites by name for images; the renderer sets it. Each call makes images look
  /// their sprites up again.
  using SpriteLookup = std::function<const Sprite*(std::string_view name)>;
  void SetSpriteLookup(SpriteLookup lookup);
  /// Null when no lookup is set or the name is unknown.
  const Sprite* FindSprite(std::string_view name) const;
  /// 0 until a lookup is set, then counts the lookups set.
  int SpriteLookupGeneration() const { return spriteGeneration_; }

  /// Called, in the order added, when Escape goes down; returns an id for removal.
  int AddBackKeyListener(std::function<void()> listener);
  void RemoveBackKeyListener(int id);

  InputField* FocusedField() const { return focused_; }
  /// Moves the keyboard focus (null = none); the field losing it ends its edit.
  void SetFocus(InputField* field);

  /// A component stopped being live: forget every reference to it (presses, focus, targets).
  void Release(const Component& component);

 private:
  struct Press;
  struct WalkState;
  struct Group {
    Canvas* canvas;
    Rect screenRect;  // its root canvas on screen
  };
  /// What the last walk read besides the trees' shape and transforms (Node's epochs) and the
  /// screen: while all of it reads the same, a new walk would find what it found.
  struct WalkReads {
    struct OfCanvas {
      const Canvas* canvas;
      RenderMode renderMode;
      int sortingOrder;
      bool overrideSorting;
      Affine2 toScreen;
      bool operator==(const OfCanvas&) const = default;
    };
    struct OfGroup {
      const CanvasGroup* group;
      float alpha;
      bool blocksRaycasts;
      bool operator==(const OfGroup&) const = default;
    };
    struct OfScroll {
      const ScrollRect* scroll;
      const Node* viewport;
      bool operator==(const OfScroll&) const = default;
    };
    static OfCanvas Read(const Canvas& canvas);
    static OfGroup Read(const CanvasGroup& group);
    static OfScroll Read(const ScrollRect& scroll);

    bool valid = false;
    uint64_t hierarchy = 0, transforms = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<OfCanvas> canvases;
    std::vector<OfGroup> groups;
    std::vector<OfScroll> scrolls;
  };

  void OnPointer(Engine& engine, const PointerEvent& event);
  void PointerDown(Engine& engine, const PointerEvent& event);
  void PointerMove(Engine& engine, const PointerEvent& event);
  void PointerUp(Engine& engine, const PointerEvent& event);
  void OnKey(const KeyEvent& event);
  void OnWheel(Engine& engine, const WheelEvent& event);
  Press* FindPress(int pointerId);
  void ErasePress(int pointerId);
  /// Sends the event to each target in sweep_ (entries released meanwhile are skipped).
  void SendWorld(const WorldPointerEvent& event);
  void TargetsUnder(Engine& engine, Vec2 world);
  WorldPointerEvent WorldEvent(Engine& engine, const PointerEvent& event, bool pressed) const;

  /// The live canvases in scene load order, then hierarchy order.
  void CollectCanvases(Engine& engine);
  /// The walk's state on reaching the node: its screen matrix and what its ancestors add.
  WalkState StateAt(const Node& node);
  /// Adds what the node itself brings (fading, clipping, its graphics); false when its
  /// subtree is not drawn with this canvas (a disabled or separately sorted canvas). Notes
  /// the fields it read in reads_.
  bool Enter(const Node& node, WalkState& state, bool groupRoot,
             std::vector<const Graphic*>* graphics);
  void Walk(const Node& node, WalkState state, int group, bool groupRoot);
  /// Whether items_ and groups_ are what a walk would find now.
  bool WalkStillHolds(Engine& engine) const;

  std::vector<Press> presses_;
  std::vector<WorldPointerTarget*> sweep_;
  std::vector<UiItem> items_;
  std::vector<const Graphic*> graphics_;  // of the node being walked
  std::vector<Group> groups_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> liveCanvases_;  // registered by the canvases themselves
  // The live canvases in scene and hierarchy order, and the hierarchy epoch they were sorted at.
  std::vector<Canvas*> orderedCanvases_;
  uint64_t canvasOrderEpoch_ = UINT64_MAX;
  WalkReads reads_;
  std::vector<WorldPointerTarget*> targets_;
  InputField* focused_ = nullptr;
  SpriteLookup spriteLookup_;
  int spriteGeneration_ = 0;
  std::vector<std::pair<int, std::function<void()>>> backListeners_;
  int nextBackId_ = 1;
};

}  // namespace engine

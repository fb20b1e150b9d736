/*
 * Turns the frame's input events into calls on UI handlers, world targets, the focused field and
 * back key listeners. A walk over the canvases yields a flat list of graphics in draw order;
 * Gather caches it, and HitTest reads it backwards to find the topmost graphic under a pixel. A
 * press stores its receivers, and later moves and the release go to them instead of to whatever
 * then lies below the pointer. Handlers may change the scene while they run, so Release nulls
 * stored pointers and the pointer code looks its press up again after a callback.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// The nearest live handler of any of the given kinds on the node or above it.
PointerHandler* NearestHandler(Node* node, int kinds) {
  // Climbs from the hit node, so a handler on a child wins over one on its parent; on one node the
  // first matching component wins. A handler that is inactive or wants none of the kinds is passed
  // over.
  for (Node* n = node; n; n = n->Parent())
    for (auto& c : n->Components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get());
          h && h->IsActiveAndEnabled() && (h->HandledEvents() & kinds))
        return h;
  return nullptr;
}

// Takes four corners because a rotated rectangle's extremes need not be its min and max corners.
// The result is the upright box around them, so a rotated mask clips to that box.
Rect ScreenBounds(const Affine2& toScreen, const Rect& local) {
  Vec2 lo = local.Min(), hi = local.Max();
  Vec2 corners[4] = {toScreen.Apply(lo), toScreen.Apply({lo.x, hi.y}), toScreen.Apply(hi),
                     toScreen.Apply({hi.x, lo.y})};
  return BoundsOf(corners);
}

}  // namespace

// Presses and the current sweep hold raw pointers to targets, so a target that goes away must be
// taken out of them.
void WorldPointerTarget::OnDisable() {
  if (node().GetScene()) engine().Events().Release(*this);
}

// One pointer that is held down, from its down event to its up event. The handler pointers turn
// null when Release drops their component, while the press itself stays until the pointer is
// lifted.
struct EventSystem::Press {
  int pointerId = 0;
  bool onUi = false;
  PointerHandler* press = nullptr;  // takes down and up (and the click)
  PointerHandler* drag = nullptr;
  bool dragging = false;
  // Cleared when a drag on another node takes the press over, so that lifting the pointer makes no
  // click.
  bool clickable = true;
  Vec2 pressScreen, last;
  // The targets that lay under the pointer at the press; they get its moves and release even after
  // it has left them.
  std::vector<WorldPointerTarget*> world;
};

// What a node inherits from those above it. It is passed by value down the tree, so changes made
// in one branch do not reach its siblings.
struct EventSystem::WalkState {
  UiDrawState draw;
  const Node* clipNode = nullptr;  // the viewport of the nearest scroll view above
};

// Defined here because Press, which presses_ stores by value, is complete only in this file.
EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

// --- dispatch ---

void EventSystem::Dispatch(Engine& engine) {
  CollectCanvases(engine);
  // Canvases take the current screen size before the first event is hit-tested against them.
  for (Canvas* canvas : canvases_) canvas->Sync();
  for (const InputEvent& event : engine.GetInput().FrameEvents()) {
    if (auto* p = std::get_if<PointerEvent>(&event)) OnPointer(engine, *p);
    if (auto* k = std::get_if<KeyEvent>(&event)) OnKey(*k);
    if (auto* w = std::get_if<WheelEvent>(&event)) OnWheel(engine, *w);
    if (auto* t = std::get_if<TextEvent>(&event); t && focused_) focused_->OnTextInput(t->text);
  }
}

void EventSystem::OnPointer(Engine& engine, const PointerEvent& event) {
  switch (event.phase) {
    case PointerPhase::Down:
      PointerDown(engine, event);
      break;
    case PointerPhase::Move:
      PointerMove(engine, event);
      break;
    case PointerPhase::Up:
      PointerUp(engine, event);
      break;
  }
}

EventSystem::Press* EventSystem::FindPress(int pointerId) {
  for (Press& p : presses_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

void EventSystem::ErasePress(int pointerId) {
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == pointerId; });
}

void EventSystem::PointerDown(Engine& engine, const PointerEvent& event) {
  // Going through PointerUp lets the old handlers finish their press or drag, and keeps one press
  // per pointer id.
  if (Press* stale = FindPress(event.pointerId))  // its release never came: end it first
    PointerUp(engine, {PointerPhase::Up, event.pointerId, stale->last});
  Node* hit = HitTest(engine, event.screen);
  PointerHandler* press =
      hit ? NearestHandler(hit, PointerHandler::kPress | PointerHandler::kClick) : nullptr;
  // A press on anything but the focused field, empty space included, takes the focus away. Another
  // press on the same field keeps it.
  if (focused_ && static_cast<PointerHandler*>(focused_) != press) SetFocus(nullptr);

  Press p;
  p.pointerId = event.pointerId;
  p.onUi = hit != nullptr;
  p.pressScreen = p.last = event.screen;
  UiPointer ui{event.pointerId, event.screen, event.screen, {}};
  if (hit) {
    p.press = press;
    p.drag = NearestHandler(hit, PointerHandler::kDrag);
    // Stored before the callbacks, so that Release can reach the press if a handler removes a
    // component. The press is then looked up again, since OnPointerDown may have changed the list
    // or cleared the drag handler.
    presses_.push_back(p);
    if (press) press->OnPointerDown(ui);
    if (Press* again = FindPress(event.pointerId); again && again->drag)
      again->drag->OnPotentialDrag(ui);
    return;
  }
  // World targets get the pointer only where no UI graphic was hit.
  WorldPointerEvent world = WorldEvent(engine, event, true);
  TargetsUnder(engine, world.world);
  // The press keeps its own copy, because sweep_ is refilled for other events.
  p.world = sweep_;
  presses_.push_back(std::move(p));
  SendWorld(world);
}

void EventSystem::PointerMove(Engine& engine, const PointerEvent& event) {
  Press* p = FindPress(event.pointerId);
  if (!p) {
    // An unpressed pointer hovers: UI under it hides the world targets, and otherwise those below
    // it are told with pressed false.
    if (HitTest(engine, event.screen)) return;
    WorldPointerEvent world = WorldEvent(engine, event, false);
    TargetsUnder(engine, world.world);
    SendWorld(world);
    return;
  }
  // The delta counts from the last position, so it is taken before last moves on.
  UiPointer ui{event.pointerId, event.screen, p->pressScreen, event.screen - p->last};
  p->last = event.screen;
  if (!p->onUi) {
    sweep_ = p->world;
    SendWorld(WorldEvent(engine, event, true));
    return;
  }
  // The distance is measured from where the press began, so small moves add up to a drag. The move
  // that crosses the threshold sends OnBeginDrag and then OnDrag with that move's delta.
  if (!p->dragging && p->drag && Vec2::Distance(event.screen, p->pressScreen) >= kDragThreshold) {
    p->dragging = true;
    // A drag taken by another node (a scroll view around a button) cancels the press.
    if (p->press && &p->press->node() != &p->drag->node()) {
      // The press is detached before its handler hears of the release, so PointerUp will not
      // release it a second time. A handler on the drag's own node keeps its press and can still
      // get a click.
      PointerHandler* cancelled = p->press;
      p->press = nullptr;
      p->clickable = false;
      cancelled->OnPointerUp(ui);
    }
    if (Press* again = FindPress(event.pointerId); again && again->drag)
      again->drag->OnBeginDrag(ui);
  }
  if (Press* again = FindPress(event.pointerId); again && again->dragging && again->drag)
    again->drag->OnDrag(ui);
}

// Ends a press in a fixed order: release, click, end of drag, then removal. World targets get just
// the event, after the press has been removed.
void EventSystem::PointerUp(Engine& engine, const PointerEvent& event) {
  Press* p = FindPress(event.pointerId);
  if (!p) return;
  UiPointer ui{event.pointerId, event.screen, p->pressScreen, event.screen - p->last};
  if (!p->onUi) {
    // The targets are copied out before ErasePress destroys the press that p points to.
    sweep_ = p->world;
    ErasePress(event.pointerId);
    SendWorld(WorldEvent(engine, event, true));
    return;
  }
  if (p->press) {
    PointerHandler* press = p->press;
    press->OnPointerUp(ui);
    // OnPointerUp may have disabled the handler or changed presses_, so the old p cannot be used.
    // A released handler has become null and fails the comparison below.
    p = FindPress(event.pointerId);
    if (p && p->press == press && p->clickable &&
        (press->HandledEvents() & PointerHandler::kClick)) {
      // A click needs the release to land on the same handler as the press, though not on the same
      // graphic: a label and an icon inside one button both lead to that button.
      Node* hit = HitTest(engine, event.screen);
      if (hit && NearestHandler(hit, PointerHandler::kPress | PointerHandler::kClick) == press)
        press->OnPointerClick(ui);
    }
  }
  p = FindPress(event.pointerId);
  if (p && p->dragging && p->drag) {
    PointerHandler* drag = p->drag;
    // Cleared before the call, so the press no longer counts as dragging while OnEndDrag runs.
    p->dragging = false;
    drag->OnEndDrag(ui);
  }
  ErasePress(event.pointerId);
}

void EventSystem::OnKey(const KeyEvent& event) {
  // Escape serves as the back key: listeners hear one call per press, without repeats or releases,
  // and the focused field does not receive it.
  if (event.key == Key::Escape) {
    if (!event.down || event.repeat) return;
    auto listeners = backListeners_;  // a listener may add or remove listeners
    for (auto& [id, listener] : listeners) listener();
    return;
  }
  if (focused_) focused_->OnKey(event);
}

void EventSystem::OnWheel(Engine& engine, const WheelEvent& event) {
  // The wheel goes to the nearest scrolling handler at or above the hit graphic, so in nested
  // scroll views the inner one takes it.
  if (Node* hit = HitTest(engine, event.screen))
    if (PointerHandler* h = NearestHandler(hit, PointerHandler::kScroll)) h->OnScroll(event.delta);
}

// --- world targets ---

WorldPointerEvent EventSystem::WorldEvent(Engine& engine, const PointerEvent& event,
                                          bool pressed) const {
  Camera* camera = engine.MainCamera();
  // Without a main camera, screen pixels serve as world coordinates.
  Vec2 world = camera ? camera->ScreenToWorld(engine.GetScreen(), event.screen) : event.screen;
  return {event.phase, event.pointerId, event.screen, world, pressed};
}

// Leaves its result in sweep_, which SendWorld reads next. Overlapping targets are all kept, in
// the order of the loaded scenes.
void EventSystem::TargetsUnder(Engine& engine, Vec2 world) {
  sweep_.clear();
  for (auto& scene : engine.Scenes().LoadedScenes()) {
    targets_.clear();
    scene->Root().GetComponentsInChildren(targets_);
    for (WorldPointerTarget* t : targets_)
      if (t->Enabled() && t->Contains(world)) sweep_.push_back(t);
  }
}

void EventSystem::SendWorld(const WorldPointerEvent& event) {
  // A handler may disable another target during the loop. Release then nulls the entry in place,
  // so indices stay valid and the null is skipped.
  for (size_t i = 0; i < sweep_.size(); ++i)
    if (WorldPointerTarget* t = sweep_[i]) t->OnWorldPointer(event);
}

// --- focus, listeners, sprites ---

void EventSystem::SetFocus(InputField* field) {
  if (field == focused_) return;
  InputField* old = focused_;
  // Changed before the old field is told, so code run by OnFocusLost already sees the new focus.
  focused_ = field;
  if (old) old->OnFocusLost();
}

int EventSystem::AddBackKeyListener(std::function<void()> listener) {
  backListeners_.emplace_back(nextBackId_, std::move(listener));
  // Ids count up and are not reused, so an old id cannot remove a later listener.
  return nextBackId_++;
}

void EventSystem::RemoveBackKeyListener(int id) {
  std::erase_if(backListeners_, [&](const auto& entry) { return entry.first == id; });
}

void EventSystem::SetSpriteLookup(SpriteLookup lookup) {
  spriteLookup_ = std::move(lookup);
  // Grows with each lookup set, which marks sprites found through an earlier one as outdated.
  ++spriteGeneration_;
}

const Sprite* EventSystem::FindSprite(std::string_view name) const {
  return spriteLookup_ ? spriteLookup_(name) : nullptr;
}

// Drops each pointer to the component held by presses, the sweep and the focus. Entries become
// null instead of being erased, since loops and callers higher up may still be using these lists.
// A focused field released this way gets no OnFocusLost.
void EventSystem::Release(const Component& component) {
  auto is = [&](const Component* c) { return c == &component; };
  for (Press& p : presses_) {
    if (is(p.press)) p.press = nullptr;
    if (is(p.drag)) p.drag = nullptr;
    for (auto*& t : p.world)
      if (is(t)) t = nullptr;
  }
  for (auto*& t : sweep_)
    if (is(t)) t = nullptr;
  if (is(focused_)) focused_ = nullptr;
}

// --- the UI walk ---

void EventSystem::CollectCanvases(Engine& engine) {
  // Canvases come and go, and nodes move, only with a new hierarchy epoch: until then the order
  // found last still holds.
  if (canvasOrderEpoch_ != Node::HierarchyEpoch()) {
    const auto& scenes = engine.Scenes().LoadedScenes();
    auto sceneIndex = [&](const Canvas* c) {
      for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == c->node().GetScene()) return i;
      // A canvas whose scene is not among the loaded ones sorts after the rest.
      return scenes.size();
    };
    orderedCanvases_.assign(liveCanvases_.begin(), liveCanvases_.end());
    std::sort(orderedCanvases_.begin(), orderedCanvases_.end(),
              [&](const Canvas* a, const Canvas* b) {
                size_t sa = sceneIndex(a), sb = sceneIndex(b);
                if (sa != sb) return sa < sb;
                // Within one scene the tree order decides. It remains the tie-break for equal
                // sorting orders, because Gather sorts stably.
                return a->node().ComesBefore(b->node());
              });
    canvasOrderEpoch_ = Node::HierarchyEpoch();
  }
  // A copy, because Gather filters and reorders canvases_ while the cached order must stay whole.
  canvases_.assign(orderedCanvases_.begin(), orderedCanvases_.end());
}

// Applies a node's own components to the state and collects its enabled graphics when a list is
// given. False means that the walk must skip the node and everything below it.
bool EventSystem::Enter(const Node& node, WalkState& state, bool groupRoot,
                        std::vector<const Graphic*>* graphics) {
  bool masks = false;
  for (const UiComponent* ui : node.UiParts()) {
    switch (ui->uiRole) {
      case UiComponent::Role::Canvas: {
        auto* canvas = static_cast<const Canvas*>(ui);
        // A nested canvas with its own order is walked separately by Gather, so the enclosing walk
        // stops here; groupRoot lets that separate walk in.
        if (!canvas->Enabled() || (canvas->overrideSorting && !groupRoot)) return false;
        break;
      }
      case UiComponent::Role::Group: {
        auto* group = static_cast<const CanvasGroup*>(ui);
        // Recorded so that WalkStillHolds notices a later change of the group's values.
        reads_.groups.push_back(WalkReads::Read(*group));
        // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 draws at 0.25.
        state.draw.alpha *= group->alpha;
        state.draw.blocksRaycasts = state.draw.blocksRaycasts && group->blocksRaycasts;
        break;
      }
      case UiComponent::Role::Scroll: {
        auto* scroll = static_cast<const ScrollRect*>(ui);
        reads_.scrolls.push_back(WalkReads::Read(*scroll));
        // Replaces the viewport of an outer scroll view; that one's clip, if already applied,
        // stays in the state.
        state.clipNode = &scroll->ViewportNode();
        break;
      }
      case UiComponent::Role::Mask:
        masks = true;
        break;
      case UiComponent::Role::Graphic:
        if (graphics && ui->Enabled()) graphics->push_back(static_cast<const Graphic*>(ui));
        break;
      case UiComponent::Role::Other:
        break;
    }
  }
  // Done after the loop, so the order of components on the node does not matter, and the node's
  // own graphics are clipped too.
  if ((masks || &node == state.clipNode) && node.Rect()) {
    Rect bounds = ScreenBounds(state.draw.toScreen, node.Rect()->Rect());
    // Nested clips intersect: 0 to 100 and 50 to 200 along x leave 50 to 100.
    state.draw.clip = state.draw.hasClip ? Intersect(state.draw.clip, bounds) : bounds;
    state.draw.hasClip = true;
  }
  return true;
}

// Rebuilds the inherited state for a walk that starts below the root. It recurses up to the root
// canvas and enters the ancestors on the way back down, topmost first. The node itself is not
// entered, as Walk does that.
EventSystem::WalkState EventSystem::StateAt(const Node& node) {
  WalkState state;
  Canvas* canvas = node.GetComponent<Canvas>();
  if (canvas && canvas->IsRootCanvas()) {
    state.draw.toScreen = canvas->CanvasToScreen();
  } else if (const Node* parent = node.Parent()) {
    state = StateAt(*parent);
    Enter(*parent, state, false, nullptr);
    state.draw.toScreen = state.draw.toScreen * node.LocalMatrix();
  }
  return state;
}

// Adds a node's graphics before those of its children, and children in order, so later items lie
// on top.
void EventSystem::Walk(const Node& node, WalkState state, int group, bool groupRoot) {
  graphics_.clear();
  if (!Enter(node, state, groupRoot, &graphics_)) return;
  // graphics_ is one buffer shared by the whole recursion, so it must be used up before a child's
  // Walk clears it.
  for (const Graphic* g : graphics_) items_.push_back({g, state.draw, group});
  for (auto& child : node.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    WalkState inner = state;
    inner.draw.toScreen = state.draw.toScreen * child->LocalMatrix();
    Walk(*child, inner, group, false);
  }
}

// The Read functions take a snapshot of the values the walk depends on. The same functions make
// the recording and the later check, so a new dependency has to be added to them.
EventSystem::WalkReads::OfCanvas EventSystem::WalkReads::Read(const Canvas& canvas) {
  return {&canvas, canvas.RootCanvas().renderMode, canvas.sortingOrder, canvas.overrideSorting,
          canvas.CanvasToScreen()};
}

EventSystem::WalkReads::OfGroup EventSystem::WalkReads::Read(const CanvasGroup& group) {
  return {&group, group.alpha, group.blocksRaycasts};
}

EventSystem::WalkReads::OfScroll EventSystem::WalkReads::Read(const ScrollRect& scroll) {
  return {&scroll, &scroll.ViewportNode()};
}

bool EventSystem::WalkStillHolds(Engine& engine) const {
  const Screen& screen = engine.GetScreen();
  // The epochs come first for a reason beyond speed: the snapshots below hold raw pointers, which
  // may be followed only while the node tree is unchanged.
  if (!reads_.valid || reads_.hierarchy != Node::HierarchyEpoch() ||
      reads_.transforms != Node::TransformEpoch() || reads_.screenWidth != screen.width ||
      reads_.screenHeight != screen.height)
    return false;
  for (const auto& read : reads_.canvases)
    if (!(WalkReads::Read(*read.canvas) == read)) return false;
  for (const auto& read : reads_.groups)
    if (!(WalkReads::Read(*read.group) == read)) return false;
  for (const auto& read : reads_.scrolls)
    if (!(WalkReads::Read(*read.scroll) == read)) return false;
  return true;
}

const std::vector<UiItem>& EventSystem::Gather(Engine& engine) {
  // The walk is the frame's largest search: it is made again only when what it read changed
  // (the node tree, a transform, the screen, or a canvas, group or scroll view it passed).
  if (WalkStillHolds(engine)) return items_;
  CollectCanvases(engine);
  reads_.canvases.clear();
  reads_.groups.clear();
  reads_.scrolls.clear();
  // Recorded before the filter below, so that a nested canvas that turns overrideSorting on later
  // is noticed as well.
  for (const Canvas* canvas : canvases_) reads_.canvases.push_back(WalkReads::Read(*canvas));
  // The remaining nested canvases are walked as part of the canvas above them.
  std::erase_if(canvases_, [](Canvas* c) { return !c->IsSortGroup(); });
  // World-space canvases lie under the overlay ones, whatever their orders.
  auto rank = [](const Canvas* c) {
    // False sorts before true, so a world-space canvas of order 10 still comes before an overlay
    // one of order 0.
    return std::pair(c->RootCanvas().renderMode == RenderMode::ScreenSpaceOverlay, c->sortingOrder);
  };
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [&](Canvas* a, Canvas* b) { return rank(a) < rank(b); });
  items_.clear();
  groups_.clear();
  for (Canvas* canvas : canvases_) {
    Canvas& root = canvas->RootCanvas();
    // The rectangle is that of the root canvas even for a nested one, and HitTest ignores pixels
    // outside it.
    Group group{canvas, ScreenBounds(root.CanvasToScreen(), root.node().Rect()->Rect())};
    groups_.push_back(group);
    WalkState state = StateAt(canvas->node());
    bool overlay = root.renderMode == RenderMode::ScreenSpaceOverlay;
    state.draw.key = {overlay ? kOverlaySortLayer : 0, canvas->sortingOrder};
    // The index names the group just added, which lets HitTest find its rectangle from an item.
    Walk(canvas->node(), state, static_cast<int>(groups_.size()) - 1, true);
  }
  const Screen& screen = engine.GetScreen();
  // The cache is marked valid once the list is complete, together with the epochs and screen size
  // it belongs to.
  reads_.valid = true;
  reads_.hierarchy = Node::HierarchyEpoch();
  reads_.transforms = Node::TransformEpoch();
  reads_.screenWidth = screen.width;
  reads_.screenHeight = screen.height;
  return items_;
}

// Goes from the last drawn item to the first and returns the node of the first one that accepts
// the pixel. Alpha is not considered, so a fully faded graphic still takes hits unless its group
// has blocksRaycasts off.
Node* EventSystem::HitTest(Engine& engine, Vec2 screenPixel) {
  const std::vector<UiItem>& items = Gather(engine);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const UiItem& item = *it;
    if (!item.graphic->raycastTarget || !item.state.blocksRaycasts) continue;
    if (item.state.hasClip && !item.state.clip.Contains(screenPixel)) continue;
    if (!groups_[item.group].screenRect.Contains(screenPixel)) continue;
    const Affine2& m = item.state.toScreen;
    // A determinant near zero means that the matrix has no usable inverse.
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) continue;  // scaled to nothing
    Vec2 local = m.Inverse().Apply(screenPixel);
    // Tested in local space, so a rotated graphic is hit in its true shape and not in its bounding
    // box.
    if (item.graphic->Layout().Rect().Contains(local)) return &item.graphic->node();
  }
  return nullptr;
}

// Gives the upright box around the node on the screen, without regard to masks or scroll views; a
// node without a rect gives an empty one.
Rect EventSystem::ScreenRectOf(Engine& engine, const Node& node) const {
  if (!node.Rect()) return {};
  return ScreenBounds(UiToScreen(engine, node), node.Rect()->Rect());
}

}  // namespace engine

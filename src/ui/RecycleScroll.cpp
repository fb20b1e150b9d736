/*
 * Shows a long list through a small pool of cells, turning four scrolling directions into one
 * measure: the length from the list's beginning. ReloadData sizes the content and, on a reset,
 * raises the scroll event itself, so the first build and later scrolling share the path through
 * OnScrolled. There ReuseCells moves cells that left the area to the other end, and FillCells
 * appends what is still lacking. Both rely on cells_ staying in data order, with each cell placed
 * against its neighbour.
 */
#include "ui/RecycleScroll.h"

#include <algorithm>
#include <iterator>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

using engine::Vec2;

namespace {

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

// --- cell geometry ---

void RecycleCell::Awake() {
  // The size and edge methods dereference this unchecked; CreateCell therefore throws away a cell
  // that has none.
  rectTransform = node().Rect();
  if (!rectTransform)
    engine::log::Error("RecycleCell '{}': the cell has no RectTransform", node().Path());
}

float RecycleCell::Width() const {
  return rectTransform->SizeDelta().x;
}
void RecycleCell::SetWidth(float width) {
  rectTransform->SetSizeDelta({width, rectTransform->SizeDelta().y});
}
float RecycleCell::Height() const {
  return rectTransform->SizeDelta().y;
}
void RecycleCell::SetHeight(float height) {
  rectTransform->SetSizeDelta({rectTransform->SizeDelta().x, height});
}

float RecycleCell::Left() const {
  return rectTransform->AnchoredPosition().x + rectTransform->Rect().Min().x;
}
void RecycleCell::SetLeft(float v) {
  // The inverse of Left(): a rectangle running from x -100 to 100 with v 20 gets anchored x 120.
  // It also zeroes y, so cross-axis offsets have to be written afterwards.
  rectTransform->SetAnchoredPosition({v - rectTransform->Rect().Min().x, 0});
}
float RecycleCell::Right() const {
  return rectTransform->AnchoredPosition().x + rectTransform->Rect().Max().x;
}
void RecycleCell::SetRight(float v) {
  rectTransform->SetAnchoredPosition({v - rectTransform->Rect().Max().x, 0});
}
float RecycleCell::Top() const {
  return rectTransform->AnchoredPosition().y + rectTransform->Rect().Max().y;
}
void RecycleCell::SetTop(float v) {
  rectTransform->SetAnchoredPosition({0, v - rectTransform->Rect().Max().y});
}
float RecycleCell::Bottom() const {
  return rectTransform->AnchoredPosition().y + rectTransform->Rect().Min().y;
}
void RecycleCell::SetBottom(float v) {
  rectTransform->SetAnchoredPosition({0, v - rectTransform->Rect().Min().y});
}

void RecycleCell::SetOffsetVertical(float top, float bottom) {
  rectTransform->SetOffsetMin({rectTransform->OffsetMin().x, bottom});
  rectTransform->SetOffsetMax({rectTransform->OffsetMax().x, -top});
}
void RecycleCell::SetOffsetHorizontal(float left, float right) {
  rectTransform->SetOffsetMin({left, rectTransform->OffsetMin().y});
  rectTransform->SetOffsetMax({-right, rectTransform->OffsetMax().y});
}
void RecycleCell::SetAnchors(Vec2 min, Vec2 max) {
  rectTransform->SetAnchors(min, max);
}

// --- the list ---

// One way of laying cells out. Along the axis, a length u from the list's beginning is
// sign x the content coordinate; a cell's head edge is the one facing the beginning.
struct RecycleList::FlowEdges {
  int axis;    // 0 x, 1 y
  float sign;  // +1 where the list grows with the coordinate
  // True where the list begins at the edge away from the content's top-left pivot (up and left):
  // ViewStart then adds the content's length and ReuseCells flips the scroll delta.
  bool reversed;
  Vec2 anchorMin, anchorMax;  // the content's edge at the list's beginning
  float ContentPadding::*startPadding;
  float (RecycleCell::*head)() const;
  void (RecycleCell::*setHead)(float);
  float (RecycleCell::*tail)() const;
  void (RecycleCell::*setTail)(float);

  // The sign is 1 or -1, so the same factor converts both ways: in a downward list a head at y
  // -220 reads as 220, and SetHead with 220 writes -220.
  float Head(const RecycleCell& c) const { return sign * (c.*head)(); }
  float Tail(const RecycleCell& c) const { return sign * (c.*tail)(); }
  void SetHead(RecycleCell& c, float u) const { (c.*setHead)(sign * u); }
  void SetTail(RecycleCell& c, float u) const { (c.*setTail)(sign * u); }
};

namespace {

using Cell = RecycleCell;
using Pad = ContentPadding;

}  // namespace

RecycleList::RecycleList(int scrollDirection, bool scrollReverse)
    : scrollDirection(scrollDirection), scrollReverse(scrollReverse) {}

RecycleList::Flow RecycleList::GetFlow() const {
  switch (scrollDirection) {
    case 0:
      return scrollReverse ? Flow::Up : Flow::Down;
    case 1:
      return scrollReverse ? Flow::Left : Flow::Right;
    default:
      return Flow::None;
  }
}

const RecycleList::FlowEdges* RecycleList::Edges() const {
  // Indexed by the Flow value, so the rows must stay in the enum's order: Down, Up, Right, Left.
  // None has no row and gives null below.
  static const FlowEdges kFlows[] = {
      {1,
       -1,
       false,
       {0, 1},
       {1, 1},
       &Pad::top,
       &Cell::Top,
       &Cell::SetTop,
       &Cell::Bottom,
       &Cell::SetBottom},
      {1,
       1,
       true,
       {0, 0},
       {1, 0},
       &Pad::bottom,
       &Cell::Bottom,
       &Cell::SetBottom,
       &Cell::Top,
       &Cell::SetTop},
      {0,
       1,
       false,
       {0, 0},
       {0, 1},
       &Pad::left,
       &Cell::Left,
       &Cell::SetLeft,
       &Cell::Right,
       &Cell::SetRight},
      {0,
       -1,
       true,
       {1, 0},
       {1, 1},
       &Pad::right,
       &Cell::Right,
       &Cell::SetRight,
       &Cell::Left,
       &Cell::SetLeft},
  };
  Flow flow = GetFlow();
  return flow == Flow::None ? nullptr : &kFlows[static_cast<int>(flow)];
}

engine::RectTransform& RecycleList::Content() const {
  return *scrollRect->content;
}

void RecycleList::Awake() {
  rectTransform = node().Rect();
  scrollRect = node().GetComponent<engine::ScrollRect>();
  if (!rectTransform || !scrollRect || !scrollRect->content) {
    engine::log::Error(
        "RecycleList '{}': needs a RectTransform and a ScrollRect with a content on its node; "
        "the list stays empty",
        node().Path());
    // A null scrollRect marks the list as unusable: ReloadData, OnScrolled, CreateCell and the
    // active edges test it before touching the content.
    scrollRect = nullptr;
    return;
  }
  if (!Edges())
    engine::log::Error(
        "RecycleList '{}': scrollDirection {} is neither 0 (vertical) nor 1 (horizontal); "
        "nothing is laid out",
        node().Path(), scrollDirection);
  AnchorContent();
  // The scroll view's event may still hold the listener once this list is gone; alive_ dies with
  // the list, so the expired weak pointer keeps `this` from being used.
  std::weak_ptr<bool> alive = alive_;
  scrollRect->onValueChanged.AddListener([this, alive](Vec2 position) {
    if (!alive.expired()) OnScrolled(position);
  });
}

void RecycleList::AnchorContent() {
  if (const FlowEdges* e = Edges()) Content().SetAnchors(e->anchorMin, e->anchorMax);
  Content().SetAnchoredPosition({});
  Content().SetSizeDelta({});
}

// An override has to answer for indexes outside the data too: ReuseCells asks for the size of end
// cells that may be hidden, such as index -1.
float RecycleList::GetCellSize(int) const {
  return defaultCellSize;
}

float RecycleList::ContentLength() const {
  return At(Content().Size(), Edges()->axis);
}

float RecycleList::ViewLength() const {
  return At(rectTransform->Size(), Edges()->axis);
}

float RecycleList::ViewStart() const {
  const FlowEdges& e = *Edges();
  // Downward, a content pushed up to y 300 gives 0 - (-1 x 300) = 300. Upward, the pivot is at the
  // far end: a content 2180 long with its top at y 2180 gives 2180 - 2180 = 0, the beginning.
  return (e.reversed ? ContentLength() : 0) - e.sign * At(Content().AnchoredPosition(), e.axis);
}

float RecycleList::ActiveHeadEdge() const {
  if (!scrollRect || !Edges()) return -activePadding;
  return ViewStart() - activePadding;
}

float RecycleList::ActiveTailEdge() const {
  if (!scrollRect || !Edges()) return activePadding;
  return ViewStart() + ViewLength() + activePadding;
}

float RecycleList::CellsHeadEdge() const {
  const FlowEdges* e = Edges();
  return e && !cells_.empty() ? e->Head(*cells_.front()) : 0;
}

float RecycleList::CellsTailEdge() const {
  const FlowEdges* e = Edges();
  return e && !cells_.empty() ? e->Tail(*cells_.back()) : 0;
}

void RecycleList::ResizeContent() {
  const FlowEdges* e = Edges();
  if (!e) return;
  int count = DataCount();
  float total = 0;
  for (int i = 0; i < count; ++i) total += GetCellSize(i);
  // One gap fewer than items: ten of 200 with spacing 20 make 2000 + 180 = 2180. Without the test
  // an empty list would lose one spacing.
  if (count > 0) total += spacing * static_cast<float>(count - 1);
  const ContentPadding& p = contentPadding;
  float padding = e->axis == 1 ? p.top + p.bottom : p.left + p.right;
  float length = std::max(total + padding, ViewLength());
  Vec2 sizeDelta = Content().SizeDelta();
  At(sizeDelta, e->axis) += length - ContentLength();
  Content().SetSizeDelta(sizeDelta);
}

void RecycleList::ReloadData(bool isReset) {
  if (!scrollRect) return;  // logged at creation
  ResizeContent();
  if (!isReset) {
    UpdateCells();
    FillCells();
    return;
  }
  DestroyCells();
  // The anchor corner doubles as the normalised position of the list's beginning: (0, 1) is the
  // top for a downward list, (1, 0) the right end for a leftward one.
  Vec2 start = Content().AnchorMin();
  scrollRect->SetNormalizedPosition(start);
  scrollRect->onValueChanged.Invoke(start);
}

void RecycleList::OnScrolled(Vec2 position) {
  if (!scrollRect) return;
  // The delta needs the previous position, so scrollPosition is stored last. Reuse runs before
  // filling, so that a cell that left is moved rather than a new one made.
  ReuseCells(position - scrollPosition);
  FillCells();
  scrollPosition = position;
}

void RecycleList::DestroyCells() {
  for (RecycleCell* cell : cells_) cell->node().Destroy();
  cells_.clear();
}

void RecycleList::CreateCell(int index) {
  if (!scrollRect) return;
  engine::Node& node = Content().node().AddChild(fmt::format("ScrollCell_{0}", index));
  // Added before CloneCell, since the cell's Awake takes the rectangle from the node.
  node.AddComponent<engine::RectTransform>();
  RecycleCell* cell = CloneCell(node);
  if (!cell || !cell->rectTransform) {
    if (!reportedNoCell_)
      engine::log::Error("RecycleList '{}': cellObject made no cell with a RectTransform",
                         this->node().Path());
    reportedNoCell_ = true;
    node.Destroy();
    return;
  }
  cell->SetAnchors(Content().AnchorMin(), Content().AnchorMax());
  // Sized before it is placed, because placing reads the edges of the cell's rectangle.
  UpdateCell(*cell, index);
  PlaceAfter(*cell, cells_.empty() ? nullptr : cells_.back());
  cells_.push_back(cell);
}

void RecycleList::UpdateCell(RecycleCell& cell, int index) {
  cell.dataIndex = index;
  bool shown = index >= 0 && index < DataCount();
  // A hidden cell keeps its last size, so it still takes up room and its neighbours can be placed
  // against it.
  if (shown) {
    if (const FlowEdges* e = Edges()) {
      if (e->axis == 1)
        cell.SetHeight(GetCellSize(index));
      else
        cell.SetWidth(GetCellSize(index));
    }
    ShowItem(cell, index);
  }
  cell.node().SetActive(shown);
}

void RecycleList::SetCrossOffsets(RecycleCell& cell) const {
  const ContentPadding& p = contentPadding;
  if (Edges()->axis == 1)
    cell.SetOffsetHorizontal(p.left, p.right);
  else
    cell.SetOffsetVertical(p.top, p.bottom);
}

void RecycleList::PlaceAfter(RecycleCell& cell, const RecycleCell* previous) const {
  const FlowEdges* e = Edges();
  if (!e) return;
  // Comes before the cross offsets: setting the head zeroes the cross position, which they then
  // settle.
  e->SetHead(cell, previous ? e->Tail(*previous) + spacing : contentPadding.*e->startPadding);
  SetCrossOffsets(cell);
}

void RecycleList::PlaceBefore(RecycleCell& cell, const RecycleCell& next) const {
  const FlowEdges* e = Edges();
  if (!e) return;
  e->SetTail(cell, e->Head(next) - spacing);
  SetCrossOffsets(cell);
}

void RecycleList::UpdateCells() {
  if (cells_.empty()) return;
  auto previous = cells_.begin();
  UpdateCell(**previous, (*previous)->dataIndex);
  for (auto it = std::next(previous); it != cells_.end(); previous = it++) {
    UpdateCell(**it, (*previous)->dataIndex + 1);
    PlaceAfter(**it, *previous);
  }
}

void RecycleList::FillCells() {
  if (cells_.size() == 1) {
    CreateCell(1);
  } else if (cells_.empty()) {
    CreateCell(0);
    CreateCell(1);
  }
  if (cells_.empty() || !Edges()) return;
  // Each new cell must push the tail on; cells that take no length would loop for ever.
  for (float tail = CellsTailEdge(); ActiveTailEdge() >= tail + spacing;) {
    // With a view of 1000, no padding and the default sizes the tail goes 420, 640, 860, 1080: 860
    // + 20 is still inside, 1080 + 20 is not, so five cells are live.
    CreateCell(cells_.back()->dataIndex + 1);
    float next = CellsTailEdge();
    if (next <= tail) return;
    tail = next;
  }
}

void RecycleList::ReuseCells(Vec2 delta) {
  const FlowEdges* e = Edges();
  if (cells_.empty() || !e) return;
  // Along the list: positive toward its end. The normalised y grows toward the top, so a
  // vertical list runs against it.
  float along = At(delta, e->axis) * (e->reversed ? -1.f : 1.f) * (e->axis == 1 ? -1.f : 1.f);
  if (along > 0) {
    // The head cell moves once it lies wholly before the area. With the area starting at 430,
    // cells with heads at 0 and 220 end at 200 and 420 and move; the one at 440 stays.
    for (float h = CellsHeadEdge();
         ActiveHeadEdge() >= h + GetCellSize(cells_.front()->dataIndex);) {
      MoveCellFirstToLast();
      float next = CellsHeadEdge();
      if (next <= h) return;
      h = next;
    }
  } else if (along < 0) {
    // The mirror case: the tail cell moves when even its near edge is at or past the area's end.
    for (float t = CellsTailEdge();
         ActiveTailEdge() <= t - GetCellSize(cells_.back()->dataIndex);) {
      MoveCellLastToFirst();
      float next = CellsTailEdge();
      if (next >= t) return;
      t = next;
    }
  }
}

void RecycleList::MoveCellFirstToLast() {
  if (cells_.empty()) return;
  RecycleCell& head = *cells_.front();
  const RecycleCell& tail = *cells_.back();
  UpdateCell(head, tail.dataIndex + 1);
  PlaceAfter(head, &tail);
  // Splicing relinks the list node without copying, which brings cells_ back into data order.
  cells_.splice(cells_.end(), cells_, cells_.begin());
  if (scrollReverse)
    head.node().SetAsLastSibling();
  else
    head.node().SetAsFirstSibling();
}

void RecycleList::MoveCellLastToFirst() {
  if (cells_.empty()) return;
  RecycleCell& tail = *cells_.back();
  const RecycleCell& head = *cells_.front();
  UpdateCell(tail, head.dataIndex - 1);
  PlaceBefore(tail, head);
  cells_.splice(cells_.begin(), cells_, std::prev(cells_.end()));
  if (scrollReverse)
    tail.node().SetAsFirstSibling();
  else
    tail.node().SetAsLastSibling();
}

}  // namespace game

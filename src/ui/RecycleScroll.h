#pragma once
// A scrolling list over many data items with a few cell objects: cells are made only until
// the visible area (plus a margin) is covered; while the player scrolls, a cell leaving one
// end moves to the other end and shows the next item. All geometry is in the content's local
// units. The list sits on the scroll view's node; the scroll view's content holds the cells.
//
// The edges assume the content's pivot at its top-left corner (0, 1), the pivot the lobby's
// map uses: p below is then the content's top-left corner relative to its anchor.

#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Node;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

/// The part of a cell that does not depend on the item type: its rectangle, its data index
/// and its edges in the content's space.
class RecycleCell : public engine::Component {
 public:
  /// The cell's rectangle, taken at creation (null when the node has none).
  engine::RectTransform* rectTransform = nullptr;
  /// The data item shown; outside the data the cell is hidden.
  int dataIndex = -1;

  /// The size delta's x.
  float Width() const;
  /// Sets the size delta's x; its y stays.
  void SetWidth(float width);
  /// The size delta's y.
  float Height() const;
  /// Sets the size delta's y; its x stays.
  void SetHeight(float height);
  /// Anchored x plus the x of the rectangle's left side.
  float Left() const;
  /// Anchored position becomes (v - left side, 0).
  void SetLeft(float v);
  /// Anchored x plus the x of the rectangle's right side.
  float Right() const;
  /// Anchored position becomes (v - right side, 0).
  void SetRight(float v);
  /// Anchored y plus the y of the rectangle's top.
  float Top() const;
  /// Anchored position becomes (0, v - top).
  void SetTop(float v);
  /// Anchored y plus the y of the rectangle's bottom.
  float Bottom() const;
  /// Anchored position becomes (0, v - bottom).
  void SetBottom(float v);
  /// Offset minimum's y = bottom, offset maximum's y = -top (x untouched).
  void SetOffsetVertical(float top, float bottom);
  /// Offset minimum's x = left, offset maximum's x = -right (y untouched).
  void SetOffsetHorizontal(float left, float right);
  /// Sets both anchors (position and size delta kept).
  void SetAnchors(engine::Vec2 min, engine::Vec2 max);

 protected:
  void Awake() override;
};

/// The base of a cell type: supplies how an item is shown.
template <class T>
class BaseCell : public RecycleCell {
 public:
  /// Shows item; called each time the cell is given an index inside the data.
  virtual void UpdateContent(const T& item) = 0;
};

/// Padding inside the content, canvas units.
struct ContentPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// The list without its item type: layout, scrolling and reuse of cells.
class RecycleList : public engine::Component {
 public:
  /// 0 vertical, 1 horizontal; any other value lays nothing out (logged at creation).
  int scrollDirection = 0;
  /// Vertical: cells run from the bottom up; horizontal: from right to left.
  bool scrollReverse = false;
  /// Length of a cell along the scroll axis.
  float defaultCellSize = 200;
  /// Gap between neighbouring cells.
  float spacing = 20;
  ContentPadding contentPadding;
  /// Margin added on both ends of the visible area.
  float activePadding = 0;
  /// The list's own rectangle: the visible area.
  engine::RectTransform* rectTransform = nullptr;
  /// The scroll view on the same node, found at creation.
  engine::ScrollRect* scrollRect = nullptr;
  /// Normalised scroll position at the last scroll event.
  engine::Vec2 scrollPosition{};

  /// Direction and reverse flag are fixed here: creation anchors the content by them. The
  /// scroll view, with its content, must already be on the node.
  explicit RecycleList(int scrollDirection = 0, bool scrollReverse = false);

  /// The live cells in data order, head first, holding consecutive indexes.
  const std::list<RecycleCell*>& Cells() const { return cells_; }

  /// Sizes the content to all items. Not reset: re-fills the live cells in place and adds any
  /// the area needs. Reset: drops every cell, scrolls to the list's beginning and raises the
  /// scroll view's value-changed event there, which builds the cells from index 0.
  void ReloadData(bool isReset);
  /// The scroll view's value-changed listener: moves cells across, then fills the area.
  void OnScrolled(engine::Vec2 position);
  /// Runs the virtual MoveCellFirstToLast (the map nudges its rows with these two).
  void CallMoveCellFirstToLast() { MoveCellFirstToLast(); }
  /// Runs the virtual MoveCellLastToFirst.
  void CallMoveCellLastToFirst() { MoveCellLastToFirst(); }

  /// Makes the cell of index (hidden outside the data) after the last live cell, or at the
  /// padding when there is none. A cell type without a cell object logs an error once.
  virtual void CreateCell(int index);
  /// The head cell shows the item after the tail cell and moves behind it. No cells: nothing.
  virtual void MoveCellFirstToLast();
  /// The tail cell shows the item before the head cell and moves in front of it (index -1
  /// before the first item: hidden, keeping its slot). No cells: nothing.
  virtual void MoveCellLastToFirst();
  /// Length of the cell of index along the scroll axis: defaultCellSize for every index.
  virtual float GetCellSize(int index) const;

  /// Edges along the scroll axis, measured from the list's beginning toward its end. The
  /// visible area's near end less activePadding (-activePadding in an unknown direction).
  float ActiveHeadEdge() const;
  /// The visible area's far end plus activePadding (activePadding in an unknown direction).
  float ActiveTailEdge() const;
  /// The head cell's near edge (0 with no cells or in an unknown direction).
  float CellsHeadEdge() const;
  /// The tail cell's far edge (0 with no cells or in an unknown direction).
  float CellsTailEdge() const;

 protected:
  void Awake() override;

  /// Number of data items.
  virtual int DataCount() const = 0;
  /// Makes the cell content on a fresh node (which has its rectangle); null when it cannot.
  virtual RecycleCell* CloneCell(engine::Node& node) = 0;
  /// Shows data item index (inside the data) on the cell.
  virtual void ShowItem(RecycleCell& cell, int index) = 0;

  /// Gives the cell index: sizes, fills and shows it inside the data, hides it outside.
  void UpdateCell(RecycleCell& cell, int index);

 private:
  enum class Flow { Down, Up, Right, Left, None };
  struct FlowEdges;
  Flow GetFlow() const;
  const FlowEdges* Edges() const;
  engine::RectTransform& Content() const;
  /// The content's length along the axis, and where the view starts along it.
  float ContentLength() const;
  float ViewStart() const;
  float ViewLength() const;
  void AnchorContent();
  void ResizeContent();
  void PlaceAfter(RecycleCell& cell, const RecycleCell* previous) const;
  void PlaceBefore(RecycleCell& cell, const RecycleCell& next) const;
  void SetCrossOffsets(RecycleCell& cell) const;
  void UpdateCells();
  void FillCells();
  void ReuseCells(engine::Vec2 delta);
  void DestroyCells();

  std::list<RecycleCell*> cells_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards the scroll listener
  bool reportedNoCell_ = false;
};

/// The list over items of type T, placed on the scroll view.
template <class T>
class BaseController : public RecycleList {
 public:
  /// Builds one cell on a fresh node under the content (the node already has its
  /// rectangle): sets its layout, adds its content and returns its cell component.
  using CellBuilder = std::function<BaseCell<T>&(engine::Node& node)>;

  /// The cell template: every cell is made by it.
  CellBuilder cellObject;

  using RecycleList::RecycleList;

  /// The data items.
  const std::vector<T>& CellData() const { return cellData_; }
  /// Stores the items and reloads from the list's beginning.
  void SetCellData(std::vector<T> data) {
    cellData_ = std::move(data);
    ReloadData(true);
  }

 protected:
  int DataCount() const override { return static_cast<int>(cellData_.size()); }
  RecycleCell* CloneCell(engine::Node& node) override {
    return cellObject ? &cellObject(node) : nullptr;
  }
  void ShowItem(RecycleCell& cell, int index) override {
    static_cast<BaseCell<T>&>(cell).UpdateContent(cellData_[index]);
  }

 private:
  std::vector<T> cellData_;
};

}  // namespace game

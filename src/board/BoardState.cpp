#include "board/BoardState.h"

#include "board/BubbleKinds.h"
#include "common/GlobalDefine.h"

namespace game {

namespace {

// Recursive over the six neighbours, as deep as the longest chain of bubbles; allocates nothing.
void MarkHeld(BoardState& board, int index) {
  BoardCell& cell = board.cells[static_cast<size_t>(index)];
  cell.held = true;
  for (int n : cell.around) {
    if (n == BoardCell::kNoCell) continue;
    const BoardCell& next = board.cells[static_cast<size_t>(n)];
    if (next.occupied && !next.held) MarkHeld(board, n);
  }
}

void Drop(BoardState& board, int index, DropEvents& dropped) {
  BoardCell& cell = board.cells[static_cast<size_t>(index)];
  if (!cell.occupied) return;
  cell.occupied = false;
  dropped.push_back({index, GlobalDefine::GetScore_Drop(static_cast<int>(dropped.size()) + 1)});
}

}  // namespace

void DropUnheld(BoardState& board, DropEvents& dropped) {
  auto& cells = board.cells;
  for (BoardCell& cell : cells) cell.held = false;
  const int count = static_cast<int>(cells.size());
  for (int i = 0; i < count && i < board.gridSizeX; ++i)
    if (cells[static_cast<size_t>(i)].occupied && !cells[static_cast<size_t>(i)].held)
      MarkHeld(board, i);
  // A cloud holds what hangs on it, roof or no roof.
  for (int i = 0; i < count; ++i) {
    const BoardCell& cell = cells[static_cast<size_t>(i)];
    if (cell.occupied && cell.kind[0] == kind0::kCloud) MarkHeld(board, i);
  }
  for (int i = 0; i < count; ++i)
    if (!cells[static_cast<size_t>(i)].held) Drop(board, i, dropped);
}

void DropLonelyClouds(BoardState& board, const std::vector<int>& clouds, DropEvents& dropped) {
  for (int index : clouds) {
    const BoardCell& cloud = board.cells[static_cast<size_t>(index)];
    if (!cloud.occupied || cloud.kind[0] != kind0::kCloud) continue;
    bool alone = true;
    for (int n : cloud.around)
      alone = alone && (n == BoardCell::kNoCell || !board.cells[static_cast<size_t>(n)].occupied);
    if (alone) Drop(board, index, dropped);
  }
}

void DropAll(BoardState& board, DropEvents& dropped) {
  for (int i = static_cast<int>(board.cells.size()) - 1; i >= 0; --i) Drop(board, i, dropped);
}

}  // namespace game

// The board as plain data: what a copy costs (a search tries turns on copies), and the drop
// check and a chain of pops over it on a full board.

#include <benchmark/benchmark.h>

#include "board/BoardState.h"
#include "board/BubbleKinds.h"

namespace {

// A full board of 64 rows.
game::BoardState FullBoard() {
  constexpr int kWidth = 11, kRows = 64;
  game::BoardState board;
  board.gridSizeY = kRows;
  board.bottomCellIndex = kWidth * kRows - 1;
  board.cells.resize(kWidth * kRows);
  for (int i = 0; i < kWidth * kRows; ++i) {
    game::BoardCell& cell = board.cells[static_cast<size_t>(i)];
    cell.occupied = true;
    cell.kind = {game::kind0::kNormal, game::kind1::kNone};
    cell.color = {i % 6, -1};
    cell.around = game::HoneycombNeighbours(i, kRows - 1, kWidth * kRows);
  }
  return board;
}

void BM_BoardStateCopy(benchmark::State& state) {
  const game::BoardState board = FullBoard();
  for (auto _ : state) {
    game::BoardState copy = board;
    benchmark::DoNotOptimize(copy.cells.data());
  }
}
BENCHMARK(BM_BoardStateCopy)->Unit(benchmark::kMicrosecond);

// Row 1 is cut, so the 62 rows below it fall.
void BM_BoardStateDropCheck(benchmark::State& state) {
  game::BoardState board = FullBoard();
  for (int c = 0; c < 11; ++c) board.cells[static_cast<size_t>(11 + c)].occupied = false;
  game::DropEvents dropped;
  dropped.reserve(board.cells.size());
  for (auto _ : state) {
    game::BoardState copy = board;
    dropped.clear();
    game::DropUnheld(copy, dropped);
    benchmark::DoNotOptimize(dropped.data());
  }
}
BENCHMARK(BM_BoardStateDropCheck)->Unit(benchmark::kMicrosecond);

// A row of lightning bubbles: popping one sets off each of the others inside its blast.
void BM_BoardStatePopChain(benchmark::State& state) {
  constexpr int kRow = 30 * 11;
  game::BoardState board = FullBoard();
  for (int c = 0; c < 11; ++c)
    board.cells[static_cast<size_t>(kRow + c)].kind[1] = game::kind1::kLightning;
  game::PopChain chain;
  for (auto _ : state) {
    game::BoardState copy = board;
    chain.groupSize = 3;
    chain.combo = 1;
    chain.events.clear();
    game::PopBubble(copy, kRow, chain);
    benchmark::DoNotOptimize(chain.events.data());
  }
  state.counters["events"] = static_cast<double>(chain.events.size());
}
BENCHMARK(BM_BoardStatePopChain)->Unit(benchmark::kMicrosecond);

}  // namespace

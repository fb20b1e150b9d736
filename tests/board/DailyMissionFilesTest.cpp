// The daily mission levels the game ships: each loads through the game's own loader, hangs
// together, and the four difficulties rise in colours, obstacles and tightness of shots.

#include <set>

#include <gtest/gtest.h>

#include "board/BoardState.h"
#include "board/BubbleKinds.h"
#include "data/LevelCatalog.h"

namespace {

constexpr int kLevelsPerType = 10;

/// What a level asks of the player, on a few plain measures.
struct Demand {
  int colours = 0;
  int specials = 0;  // bubbles of a special kind or with something on them
  int bubbles = 0;
  int shots = 0;
};

/// The board of a level as plain data, with its neighbours linked.
game::BoardState BoardOf(const game::LevelFile& level) {
  game::BoardState board;
  board.gridSizeX = level.gridSizeX;
  board.gridSizeY = level.gridSizeY;
  const int count = static_cast<int>(level.cellData.size());
  board.cells.resize(level.cellData.size());
  for (int i = 0; i < count; ++i) {
    game::BoardCell& cell = board.cells[static_cast<size_t>(i)];
    EXPECT_TRUE(game::ReadCellCode(level.cellData[static_cast<size_t>(i)], cell)) << i;
    cell.around = game::HoneycombNeighbours(i, (count - 1) / 11, count);
  }
  return board;
}

Demand DemandOf(const game::BoardState& board, int shots) {
  Demand demand;
  demand.shots = shots;
  std::set<int> colours;
  for (const game::BoardCell& cell : board.cells) {
    if (!cell.occupied) continue;
    ++demand.bubbles;
    const bool coloured =
        cell.kind[0] == game::kind0::kNormal || cell.kind[0] == game::kind0::kDuet;
    if (coloured) colours.insert(cell.color[0]);
    if (cell.kind[0] == game::kind0::kDuet) colours.insert(cell.color[1]);
    if (!coloured || cell.kind[1] != game::kind1::kNone) ++demand.specials;
  }
  demand.colours = static_cast<int>(colours.size());
  return demand;
}

}  // namespace

TEST(DailyMissionFiles, EachLoadsHangsTogetherAndTheTypesGetHarder) {
  struct Type {
    int type;
    const char* name;
    int colours;  // every level of the type has this many
  } types[] = {{1, "Normal", 4}, {2, "Hard", 5}, {3, "VeryHard", 5}, {4, "SuperHard", 6}};
  game::CSVReader reader(PLINKWHIRL_SOURCE_DATA_DIR);
  int type = 0;
  reader.dailyMissionType = [&type] { return type; };
  Demand previous;
  for (const Type& t : types) {
    type = t.type;
    Demand total;
    for (int n = 1; n <= kLevelsPerType; ++n) {
      SCOPED_TRACE(testing::Message() << t.name << " " << n);
      const game::LevelLoad load = game::LevelCatalog::LoadLevel(reader, n, true);
      ASSERT_TRUE(load) << load.error;
      game::BoardState board = BoardOf(*load);
      const Demand demand = DemandOf(board, load->bubbleCount);
      EXPECT_EQ(demand.colours, t.colours);
      game::DropEvents dropped;
      game::DropUnheld(board, dropped);
      EXPECT_TRUE(dropped.empty()) << "cell " << dropped.front().cell << " hangs on nothing";
      total.colours += demand.colours;
      total.specials += demand.specials;
      total.bubbles += demand.bubbles;
      total.shots += demand.shots;
    }
    SCOPED_TRACE(t.name);
    EXPECT_GE(total.colours, previous.colours);
    EXPECT_GT(total.specials, previous.specials);
    // Fewer shots for each bubble: compared as cross products to stay in integers.
    if (previous.bubbles > 0) {
      EXPECT_LT(total.shots * previous.bubbles, previous.shots * total.bubbles);
    }
    previous = total;
  }
}

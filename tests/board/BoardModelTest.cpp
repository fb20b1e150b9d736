// The pool, the honeycomb neighbours, cell codes and what a cell shows, and the geometry.

#include "BoardFixture.h"

#include "engine/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace board_test {
namespace {

using game::CellControl;

// A renderer with no sprite gives an empty name, so a blank in the expected tables means that no
// picture is shown. The renderer itself must exist, as it is read unchecked.
std::string SpriteName(const engine::SpriteRenderer* r) {
  return r->sprite ? r->sprite->name : "";
}

// Runs on the fixture's default board: 8 rows plus 8 spare rows of 11 make 176 cells, numbered 0
// to 175.
class BoardModel : public BoardTest {};

TEST_F(BoardModel, NeighboursFollowTheHoneycombAtTheEdges) {
  // Odd rows sit half a cell to the right, so the index step depends on the row's parity. From an
  // even row, lower right is +11 (22 to 33, 32 to 43); from an odd row, lower left is +11 (11 to
  // 22, 21 to 32). Only the side that sticks out at an edge loses its diagonal neighbours.
  struct Case {
    int cell, direction, expected;  // expected -1: no neighbour
  } cases[] = {
      {22, CellControl::kLowerLeft, -1},  {22, CellControl::kUpperLeft, -1},  // even row, col 0
      {22, CellControl::kLowerRight, 33}, {22, CellControl::kLeft, -1},
      {21, CellControl::kLowerRight, -1}, {21, CellControl::kUpperRight, -1},  // odd row, col 10
      {21, CellControl::kLowerLeft, 32},  {21, CellControl::kUpperLeft, 10},
      {32, CellControl::kLowerRight, 43}, {32, CellControl::kUpperRight, 21},  // even, col 10
      {32, CellControl::kRight, -1},      {5, CellControl::kUpperLeft, -1},    // row 0
      {5, CellControl::kUpperRight, -1},  {11, CellControl::kLowerLeft, 22},
  };
  for (const Case& c : cases) {
    const CellControl* n = Cell(c.cell).aroundCellControl[c.direction];
    EXPECT_EQ(n ? n->cellNumber : -1, c.expected) << "cell " << c.cell << " dir " << c.direction;
  }
  // Both cells lie in the bottom row, one at its end and one inside it, so neither may link
  // downwards, whatever its column.
  const int last = maker->lastCellIndex;
  EXPECT_EQ(Cell(last).aroundCellControl[CellControl::kLowerLeft], nullptr);
  EXPECT_EQ(Cell(last - 5).aroundCellControl[CellControl::kLowerRight], nullptr);
}

TEST_F(BoardModel, CodesSetTheCellAndItsPictures) {
  // A code is the on/off letter, two characters for each special kind (k0, k1), then one for each
  // colour (c0, c1), where x reads as -1. O02-123 is thus kind 2 with colours 2 and 3. A stone
  // drops its colour digit, while an X cell keeps its colour but shows nothing. Counter kinds
  // start at 5 for a count of 1, so 13 shows 9.
  struct Case {
    const char* code;
    bool on;
    int k0, k1, c0, c1;
    const char *bubble, *duet, *special0, *special1, *counter;
  } cases[] = {
      {"O-1-13x", true, -1, -1, 3, -1, "Bubble_Default_sky", "", "", "", ""},
      {"O02-123", true, 2, -1, 2, 3, "Bubble_Default_green", "Bubble_Duet_sky", "", "", ""},
      {"O00-10x", true, 0, -1, -1, -1, "", "", "Bubble_Special_0_00_stone", "", ""},
      {"O-1054x", true, -1, 5, 4, -1, "Bubble_Default_blue", "", "", "",
       "Bubble_Special_counter_1"},
      {"O-1130x", true, -1, 13, 0, -1, "Bubble_Default_red", "", "", "",
       "Bubble_Special_counter_9"},
      {"O-1020x", true, -1, 2, 0, -1, "Bubble_Default_red", "", "", "Bubble_Special_1_02_glue", ""},
      {"X-1-10x", false, -1, -1, 0, -1, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Load({c.code[0] == 'X' ? "." : "r"});
    CellControl& cell = Cell(0);
    ASSERT_TRUE(cell.SetFromCode(c.code));
    cell.CellSet();
    EXPECT_EQ(cell.BubbleOn, c.on);
    EXPECT_EQ(cell.specialBubbleNumber, (std::array<int, 2>{c.k0, c.k1}));
    EXPECT_EQ(cell.colorNumber, (std::array<int, 2>{c.c0, c.c1}));
    EXPECT_EQ(SpriteName(cell.cellSpriteRenderer_0), c.bubble);
    EXPECT_EQ(SpriteName(cell.cellSpriteRenderer_1), c.duet);
    EXPECT_EQ(SpriteName(cell.specialCellSpriteRenderer_0), c.special0);
    EXPECT_EQ(SpriteName(cell.specialCellSpriteRenderer_1), c.special1);
    EXPECT_EQ(SpriteName(cell.counterSprite), c.counter);
  }
  // Malformed codes are refused: the first is too short, the second has the right length but
  // starts with neither O nor X.
  EXPECT_FALSE(Cell(0).SetFromCode("O-1-1"));
  EXPECT_FALSE(Cell(0).SetFromCode("Q-1-10x"));
}

TEST_F(BoardModel, LevelLoadReadsRowsOfTheLevelWidth) {
  // 9 wide: columns 9 and 10 are off; the code list ends early: later cells empty but on.
  Load({"rrrrrrrrr", "bbbbbbbbb", "KM"}, 9);
  EXPECT_TRUE(Cell(1, 0).BubbleOn);
  // The code read is 1 * 9 + 8 = 17, the last b. A stride of 11 would read code 19, the red M.
  EXPECT_EQ(Cell(1, 8).colorNumber[0], 4);
  EXPECT_FALSE(Cell(0, 9).node().ActiveSelf());
  EXPECT_FALSE(Cell(1, 10).node().ActiveSelf());
  EXPECT_EQ(Cell(2, 0).specialCount, 0);  // a curtain starts closed
  EXPECT_EQ(Cell(2, 1).specialCount, 0);  // a mask starts unhit
  EXPECT_FALSE(Cell(3, 0).BubbleOn);
  EXPECT_TRUE(Cell(3, 0).node().ActiveSelf());
  EXPECT_EQ(pools->curtainCellControlPool.size(), 1u);
  EXPECT_EQ(pools->maskCellControlPool.size(), 1u);
  EXPECT_EQ(cells->usedSpecialNum_1, (std::vector<int>{23, 24}));
  int roofOn = 0;
  for (auto* roof : maker->roofColliders) roofOn += roof->node().ActiveSelf();
  // One roof collider more than the level's width stays active, here 9 + 1 of the 12.
  EXPECT_EQ(roofOn, 10);

  // 15 wide: each pool row takes the first 11 codes of its code row.
  Load({"rrrrrrrrrrrbbbb", "ggggggggggggggg"}, 15);
  EXPECT_EQ(Cell(0, 10).colorNumber[0], 0);
  // Row 1 starts at code 15, so the four b codes left over from row 0 are skipped and do not spill
  // into it.
  EXPECT_EQ(Cell(1, 0).colorNumber[0], 2);
}

// The tutorials read which kinds a level uses: each once, in cell order, a counter of any
// count as 5, a plain bubble as none; a new load starts the lists afresh.
TEST_F(BoardModel, LevelLoadListsTheKindsItUses) {
  // The first string holds only 10 letters once its spaces are dropped, so C fills column 10 of
  // row 0 and H lands in row 1. That puts kind 4 ahead of kind 3 in the list. The second S, R and
  // 3 add nothing.
  Load({"r3SR rDIS R3", "C.H"});
  EXPECT_EQ(cells->usedSpecialNum_0, (std::vector<int>{0, 2, 1, 4, 3}));
  EXPECT_EQ(cells->usedSpecialNum_1, (std::vector<int>{5, 2}));
  Load({"rr", "b"});
  EXPECT_TRUE(cells->usedSpecialNum_0.empty());
  EXPECT_TRUE(cells->usedSpecialNum_1.empty());
}

// Asks for 64 rows, which the 8 spare ones bring to 72, or 792 cells.
class FullBoard : public BoardTest {
 protected:
  FullBoard() : BoardTest(64) {}
};

TEST_F(FullBoard, GeometryOfTheStandardBoard) {
  EXPECT_EQ(pools->cellControlPool.size(), 792u);
  EXPECT_EQ(Cell(791).cellNumber, 791);
  EXPECT_EQ(maker->lastLine, 71);
  ASSERT_EQ(maker->roofColliders.size(), 12u);
  EXPECT_EQ(maker->roofColliders[0]->node().name, "Collider_0");
  EXPECT_EQ(maker->roofColliders[11]->node().name, "Collider_11");
  EXPECT_FLOAT_EQ(maker->roofColliders[0]->node().LocalPosition().x, -5.5f);
  EXPECT_FLOAT_EQ(maker->roofColliders[11]->node().LocalPosition().x, 5.5f);
  // An odd row is shifted right by half a cell and lies 0.866 lower, about the square root of 3
  // over 2, the row spacing of packed circles one unit wide.
  EXPECT_EQ(Cell(11).node().LocalPosition(), (engine::Vec2{-4.5f, -0.866f}));
  EXPECT_EQ(Cell(12).node().LocalPosition(), (engine::Vec2{-3.5f, -0.866f}));
  EXPECT_EQ(Cell(0).node().LocalPosition(), (engine::Vec2{-5, 0}));

  // Walls stand at half the width plus 0.25: 5.75 for 11 columns, 4.75 for 9. Columns are dropped
  // on the right, so the board moves right by half a unit for each one, from -0.25 to 0.75.
  struct Case {
    int width;
    float boardX, wallX;
  } cases[] = {{11, -0.25f, 5.75f}, {9, 0.75f, 4.75f}};
  for (const Case& c : cases) {
    maker->SetWallPosition(c.width);
    maker->SetCellBoxPosition(c.width);
    EXPECT_FLOAT_EQ(maker->cellBox->LocalPosition().x, c.boardX);
    EXPECT_FLOAT_EQ(maker->wallBallBounce[0]->LocalPosition().x, -c.wallX);
    EXPECT_FLOAT_EQ(maker->wallBallBounce[1]->LocalPosition().x, c.wallX);
    EXPECT_FLOAT_EQ(maker->wallLineBounce[1]->LocalPosition().x, c.wallX);
  }
}

TEST_F(FullBoard, AddingRowsNumbersOnAndRelinksTheSeam) {
  Load({"r"});
  const float lastHeight = Cell(791).node().LocalPosition().y;
  // Takes the height of the present last row, read beforehand; the first new row goes one row
  // spacing below it. Each call adds 4 rows, so 792 cells become 836.
  maker->AddCells(lastHeight);
  ASSERT_EQ(pools->cellControlPool.size(), 836u);
  EXPECT_EQ(maker->lastCellIndex, 835);
  EXPECT_EQ(maker->lastLine, 75);
  EXPECT_EQ(Cell(792).node().name, "Cell_792");
  EXPECT_NEAR(Cell(792).node().LocalPosition().y, lastHeight - 0.866f, 1e-4f);
  EXPECT_FLOAT_EQ(Cell(792).node().LocalPosition().x, -5);
  // The old last row now has lower neighbours; the new last row has none.
  EXPECT_EQ(Cell(781).aroundCellControl[CellControl::kLowerLeft]->cellNumber, 792);
  // Row 72 is even, so its first cell has only an upper right neighbour, 781, the first cell of
  // row 71. The link must hold in both directions.
  EXPECT_EQ(Cell(792).aroundCellControl[CellControl::kUpperRight]->cellNumber, 781);
  EXPECT_EQ(Cell(792).aroundCellControl[CellControl::kUpperLeft], nullptr);
  EXPECT_EQ(Cell(835).aroundCellControl[CellControl::kLowerLeft], nullptr);
  // Added cells are active but hold no bubble until something fills them.
  EXPECT_TRUE(Cell(800).node().ActiveSelf());
  EXPECT_FALSE(Cell(800).BubbleOn);
}

}  // namespace
}  // namespace board_test

// The board as plain data: the rules over it and what a copy shares with its original.

#include "BoardFixture.h"
#include "board/BoardState.h"

namespace board_test {
namespace {

using game::BoardState;
using game::DropEvents;

// Runs the board rules as functions over a BoardState, a plain value that cells->Board() reads
// from the live cells. A test draws a board with Load or Show, may overwrite single cells with
// Put, takes a snapshot, runs a rule on it and compares return values, changed cells or events
// with exact cell numbers. Row r, column c is cell 11 * r + c whatever the level's width, and odd
// rows sit half a cell to the right. The rules write to the snapshot, so their changes have to be
// looked for there and not on the live cells.
class BoardStateTest : public BoardTest {};

// Keeps the order of the events, so comparing with a list checks the drop order as well as the
// cells.
std::vector<int> Cells(const DropEvents& events) {
  std::vector<int> cells;
  for (const auto& e : events) cells.push_back(e.cell);
  return cells;
}

TEST_F(BoardStateTest, TheBoardReadsAsPlainDataWithNeighboursByCellNumber) {
  Show({"rD.........", ".C........."});
  const BoardState board = cells->Board();
  EXPECT_EQ(board.gridSizeX, 11);
  EXPECT_EQ(board.bottomCellIndex, 21);
  ASSERT_EQ(board.cells.size(), pools->cellControlPool.size());
  const game::BoardCell& duet = board.cells[1];
  EXPECT_TRUE(duet.occupied);
  EXPECT_EQ(duet.kind[0], game::kind0::kDuet);
  EXPECT_EQ(duet.color, (std::array<int, 2>{0, 4}));
  EXPECT_EQ(duet.around[game::CellControl::kLeft], 0);
  // Cell 1 is in an even row and the row below is shifted right, so its lower neighbours are 11
  // and 12.
  EXPECT_EQ(duet.around[game::CellControl::kLowerLeft], 11);
  EXPECT_EQ(board.cells[0].around[game::CellControl::kUpperLeft], game::BoardCell::kNoCell);
}

TEST_F(BoardStateTest, ADropIsDecidedOnTheDataInCellOrderAtAHundredABubble) {
  // Row 1 hangs on the roof through (0,0); row 3 on nothing; the cloud at 49 holds row 5.
  Load({"r..........", "rrr........", "...........", ".bb........", ".....C.....", ".....gg....",
        "..........C"});
  BoardState board = cells->Board();
  DropEvents dropped;
  // Clouds hold themselves and what hangs on them: 60 touches the cloud at 49 and 61 touches 60,
  // so both stay, and so does the cloud at 76 with nothing around it.
  game::DropUnheld(board, dropped);
  EXPECT_EQ(Cells(dropped), (std::vector<int>{34, 35}));
  for (const auto& e : dropped) EXPECT_EQ(e.points, 100);
  // Adds to the events already in the list, so 76 follows 34 and 35.
  game::DropLonelyClouds(board, {49, 76}, dropped);
  EXPECT_EQ(Cells(dropped), (std::vector<int>{34, 35, 76}));  // the cloud at 49 has its group
}

TEST_F(BoardStateTest, TheMatchSearchRunsOnTheData) {
  struct Case {
    const char* name;
    std::string_view row;
    bool glueAware, rainbow;
    // Counts the starting cell too. For "r.bb" that is the rainbow's cell 1, its neighbours 0 and
    // 2, and 3 reached through 2, which makes 4. For "bEr" the duet joins by its first colour, so
    // the red at 2 is not reached and the total is 2.
    int total;
  } cases[] = {
      {"a plain group", "rrrb", false, false, 3},
      {"glue stops the first stage", "rRr", true, false, 1},
      {"glue joins the second stage", "rRr", false, false, 3},
      {"a duet joins by its second colour and passes it on", "rEr", false, false, 3},
      {"a duet passes on only the colour it joined by", "bEr", false, false, 2},
      {"a mask stops the group", "rMr", false, false, 1},
      {"a closed curtain stops the group", "rKr", false, false, 1},
      {"a rainbow takes every colour next to it", "r.bb", false, true, 4},
  };
  // One result serves all the cases, so a search that kept anything from the one before would give
  // a wrong total.
  game::MatchSteps match;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({c.row});
    const BoardState board = cells->Board();
    if (c.rainbow)
      game::FindRainbowMatch(board, 1, match);
    else
      game::FindMatch(board, 0, c.glueAware, match);
    EXPECT_EQ(match.total, c.total);
    // A fresh reading of the live cells must equal the snapshot: the search leaves no mark on
    // them.
    EXPECT_EQ(cells->Board(), board);
  }
  Load({"rEr"});
  game::FindMatch(cells->Board(), 0, false, match);
  EXPECT_TRUE(match.bySecondColor[1]);
  // The bubble at 2 is two steps from the start, through the duet at 1, so it stands alone in
  // steps[2].
  EXPECT_EQ(match.steps[2], std::vector<int>{2});
}

TEST_F(BoardStateTest, ABlastReachesItsAreaByGeometryInCellOrder) {
  struct Case {
    const char* name;
    std::vector<std::string_view> rows;
    // Limits the columns without changing the numbering: with 9 columns row 1 is 11 to 19, and the
    // lightning at 15 pops these less itself and the iron at 13.
    int width;
    game::BlastRule rule;
    // The blast's own cell is not in its lists: the bomb at 27 (row 2, column 5) reaches 6 cells
    // in the inner ring and 12 in the outer, 18 in all. At 22, in column 0, cell 21 has the next
    // lower number but ends the row above, so it is left out.
    int centre;
    std::vector<int> maskHits, pops;
  } cases[] = {
      {"the bomb takes the two rings around it",
       {"rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrr.rrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr"},
       11,
       game::FindBombBlast,
       27,
       {},
       {4, 5, 6, 14, 15, 16, 17, 25, 26, 28, 29, 36, 37, 38, 39, 48, 49, 50}},
      {"the bomb does not wrap round the edge",
       {"rrrrrrrrrrr", "rrrrrrrrrrr", ".rrrrrrrrrr"},
       11,
       game::FindBombBlast,
       22,
       {},
       {0, 1, 11, 12, 23, 24}},
      {"iron and a closed curtain stay, a mask takes a hit",
       {"rIr", "rKM", "r.r"},
       3,
       game::FindBombBlast,
       23,
       {13},
       {0, 2, 11, 22, 24}},
      {"the lightning takes its row across the level's columns",
       {"rrrrrrrrr", "rrIrrrrrr", "rrrrrrrrr"},
       9,
       game::FindLightningBlast,
       15,
       {},
       {11, 12, 14, 16, 17, 18, 19}},
  };
  game::BlastEvents blast;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.rows, c.width);
    game::BlastRule rule = c.rule;
    // Has to fill both lists from scratch, since blast still holds the result of the previous
    // case.
    rule(cells->Board(), c.centre, blast);
    EXPECT_EQ(blast.maskHits, c.maskHits);
    EXPECT_EQ(blast.pops, c.pops);
  }
}

TEST_F(BoardStateTest, APopPeelsOneLayerAndPeeledIceSpreadsToTwoBareNeighbours) {
  namespace k1 = game::kind1;
  struct Case {
    const char* name;
    std::vector<std::string_view> rows;
    // An O for an occupied cell, two characters each for kind[0] and kind[1], then one for each
    // colour: "O-1040x" has -1 in kind[0], 04 (ice) in kind[1], colour 0 and no second colour.
    const char* code;  // put at cell 1
    // A cell marked as popping before the peel, or -1 for none. In the last case 0 is glued, 2 is
    // a cloud and 12 is popping, so of the four neighbours only the iron at 11 takes ice.
    int poppingCell;
    bool peeled;
    int after;
    game::ChangedCells iced;
  } cases[] = {
      {"a chain comes off", {"r.r"}, "O-1000x", -1, true, k1::kNone, {}},
      {"a chain lock leaves a chain", {"r.r"}, "O-1010x", -1, true, k1::kChain, {}},
      {"a web over glue leaves the glue", {"r.r"}, "O-1180x", -1, true, k1::kGlue, {}},
      {"a plain bubble has nothing to peel", {"r.r"}, "O-1-10x", -1, false, k1::kNone, {}},
      {"ice spreads to the first two in neighbour order",
       {"r.r........", "rr"},
       "O-1040x",
       -1,
       true,
       k1::kNone,
       {0, 2}},
      {"ice over a chain lock leaves the lock and spreads",
       {"r.r"},
       "O-1220x",
       -1,
       true,
       k1::kChainLock,
       {0, 2}},
      {"ice passes glue, clouds and bubbles being popped, and takes iron",
       {"R.C........", "Ib"},
       "O-1040x",
       12,
       true,
       k1::kNone,
       {11}},
  };
  game::ChangedCells iced;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.rows);
    Put(0, 1, c.code);
    BoardState board = cells->Board();
    // A cell code has no place for popping, so it is set on the snapshot.
    if (c.poppingCell >= 0) board.cells[static_cast<size_t>(c.poppingCell)].popping = true;
    iced.clear();
    EXPECT_EQ(game::PeelLayer(board, 1, iced), c.peeled);
    // A peel takes kind[1] down one layer rather than clearing it: a chain lock turns into a
    // chain, and ice over a chain lock into the lock.
    EXPECT_EQ(board.cells[1].kind[1], c.after);
    EXPECT_EQ(iced, c.iced);
    for (int i : iced) EXPECT_EQ(board.cells[static_cast<size_t>(i)].kind[1], k1::kIce);
  }
}

TEST_F(BoardStateTest, AWebSpreadsToItsFirstBareNeighbourThatIsNoDuetNorSpecial) {
  struct Case {
    const char* name;
    std::string_view row;  // the web goes to cell 1
    // At most one cell is webbed, while ice takes up to two. In the second case the duet at 0 and
    // the glued bubble at 2 are passed over and the web goes down to 11.
    int webbed;
  } cases[] = {
      {"the left neighbour first", "r.r", 0},
      {"past a duet and a glued bubble", "D.R........ Sr", 11},
      {"iron takes it", "C.I", 2},
      {"nothing to take", "D.C", game::BoardCell::kNoCell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({c.row});
    Put(0, 1, "O-1030x");
    BoardState board = cells->Board();
    EXPECT_EQ(game::SpreadWeb(board, 1), c.webbed);
    // kNoCell is no index, so the kind is looked up only when a cell was webbed.
    if (c.webbed != game::BoardCell::kNoCell) {
      EXPECT_EQ(board.cells[static_cast<size_t>(c.webbed)].kind[1], game::kind1::kWeb);
    }
  }
  // Cells 0 and 2 are bare and could take a web, so only the missing web on 1 keeps it from
  // spreading.
  Load({"rrr"});
  BoardState board = cells->Board();
  EXPECT_EQ(game::SpreadWeb(board, 1), game::BoardCell::kNoCell);  // no web, no spread
}

TEST_F(BoardStateTest, AMaskScoresTenTwentyThirtyThenAHundredOnceBrokenAtTheThirdHit) {
  Load({"M"});
  BoardState board = cells->Board();
  std::vector<int> points, states;
  // Two hits more than it takes to break the mask: they leave its state alone but still score.
  for (int hit = 0; hit < 5; ++hit) {
    points.push_back(game::HitMask(board, 0));
    states.push_back(board.cells[0].specialCount);
  }
  EXPECT_EQ(points, (std::vector<int>{10, 20, 30, 100, 100}));
  // The count goes 1, 2 and then jumps to 9, the state of a broken mask, not to 3. The hit that
  // breaks it still scores 30.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 9, 9, 9}));
}

TEST_F(BoardStateTest, ARecolourChangesOnlyABubbleWithAColourAndADuetKeepsItsTwoApart) {
  namespace k0 = game::kind0;
  Load({"rIb"});
  const BoardState original = cells->Board();
  BoardState board = original;
  // Both ways to recolour must return false and write nothing; comparing whole boards also catches
  // a kind or colour set before the refusal.
  EXPECT_FALSE(game::Recolor(board, 1, 2, 3));
  EXPECT_FALSE(game::RecolorAtRandom(board, 1, true, engine.GameRandom()));
  EXPECT_EQ(board, original);  // iron has no colour to change

  // The second colour decides the kind: kNoColor gives a plain bubble, a real colour turns the
  // same bubble into a duet.
  EXPECT_TRUE(game::Recolor(board, 0, 2, game::kNoColor));
  EXPECT_EQ(board.cells[0].color[0], 2);
  EXPECT_EQ(board.cells[0].kind[0], k0::kNormal);
  EXPECT_TRUE(game::Recolor(board, 0, 3, 5));
  EXPECT_EQ(board.cells[0].color, (std::array<int, 2>{3, 5}));
  EXPECT_EQ(board.cells[0].kind[0], k0::kDuet);

  for (uint32_t seed = 0; seed < 50; ++seed) {
    engine.GameRandom().InitState(seed);
    // Starts again from the original, as the new colour is compared with the original one and not
    // with the last seed's.
    board = original;
    ASSERT_TRUE(game::RecolorAtRandom(board, 2, seed % 2 == 1, engine.GameRandom()));
    const auto color = board.cells[2].color;
    EXPECT_NE(color[0], original.cells[2].color[0]) << seed;
    EXPECT_GE(color[0], 0);
    EXPECT_LT(color[0], game::kColors);
    if (seed % 2 == 1) {
      EXPECT_NE(color[1], color[0]) << seed;
    }
  }

  board = original;
  // Cell 3 is empty in "rIb", so unlike a recolour this fills a cell and has to set occupied, kind
  // and both colours.
  game::PlaceUfoBubble(board, 3, 4, 1);
  EXPECT_TRUE(board.cells[3].occupied);
  EXPECT_EQ(board.cells[3].kind, (std::array<int, 2>{k0::kDuet, game::kind1::kNone}));
  EXPECT_EQ(board.cells[3].color, (std::array<int, 2>{4, 1}));
}

TEST_F(BoardStateTest, BombsAndUfosChooseUnchosenVisibleTargetsAndMarkThem) {
  // Row 0 is above the visible range, row 1 is all of it: plain bubbles of two colours, a
  // glued one, a stone and a duet; row 2 lies below it, row 3 (one bubble) further down.
  Load({"rrrrrrrrrrr", "rbRSDr.....", "...........", "r.........."});
  BoardState board = cells->Board();
  // The visible range is plain data too, so it is narrowed to row 1, cells 11 to 21, without
  // moving the live board.
  board.topCellIndex = 11;
  board.bottomCellIndex = 21;
  game::Targets targets;
  engine::Random& random = engine.GameRandom();
  // The 6 is an upper limit and the 0 a colour to leave out. In row 1 only 11, 12 and 16 are
  // plain, and 11 and 16 are red, which leaves 12.
  game::ChoosePlainBubbles(board, 6, 0, random, targets);
  EXPECT_EQ(targets.chosen, std::vector<int>{12});  // not red, nothing on it, plain
  game::ChoosePlainBubbles(board, 6, game::kNoColor, random, targets);
  EXPECT_EQ(targets.chosen, (std::vector<int>{11, 16}));  // 12 is chosen already
  // All three plain bubbles are marked by now, so nothing is left, and the list is emptied rather
  // than keeping 11 and 16.
  game::ChoosePlainBubbles(board, 6, game::kNoColor, random, targets);
  EXPECT_TRUE(targets.chosen.empty());
  // Blanks touching a bubble, down to the row below the visible range: not 34 in row 3.
  game::ChooseBlanks(board, 20, random, targets);
  // 17 to 21 touch row 0 and 22 to 28 touch row 1: 28 still has 16 at its upper left, while 29 has
  // only blanks around it. That gives 12 cells, fewer than the 20 asked for.
  EXPECT_EQ(targets.chosen, (std::vector<int>{17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
  engine.GameRandom().InitState(7);
  // The blanks chosen above are all marked on board, so choosing again needs a new snapshot, with
  // the range set again.
  BoardState fresh = cells->Board();
  fresh.topCellIndex = 11;
  fresh.bottomCellIndex = 21;
  game::ChooseBlanks(fresh, 2, random, targets);
  ASSERT_EQ(targets.chosen.size(), 2u);
  for (int i : targets.chosen) EXPECT_TRUE(fresh.cells[static_cast<size_t>(i)].chosen);
}

TEST_F(BoardStateTest, ACellCodeReadsAsABubbleAndAKindWithoutColourHasNone) {
  struct Case {
    const char* name;
    const char* code;
    bool read, occupied;
    // The black hole in "O03-125" loses its first colour, 2, but keeps the second, 5. Colours run
    // from 0 to 5, so the 6 in "O-1-16x" makes the whole code unreadable.
    std::array<int, 2> color;
    int specialCount;
  } cases[] = {
      {"a plain bubble keeps its colour", "O-1-13x", true, true, {3, -1}, -1},
      {"a duet keeps both", "O02-104", true, true, {0, 4}, -1},
      {"iron has no colour", "O01-13x", true, true, {-1, -1}, -1},
      {"a black hole has no colour", "O03-125", true, true, {-1, 5}, -1},
      {"a stone has no colour", "O00-12x", true, true, {-1, -1}, -1},
      {"a cloud has no colour", "O04-11x", true, true, {-1, -1}, -1},
      {"a mask starts whole", "O-1240x", true, true, {0, -1}, 0},
      {"a colour past the six is no code", "O-1-16x", false, false, {7, 7}, 7},
      {"a short code is none", "O-1-1x", false, false, {7, 7}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::BoardCell cell;
    // No code gives a 7, so a refused code can be seen to leave the cell as it was, while a good
    // one overwrites both colours and the count.
    cell.color = {7, 7};
    cell.specialCount = 7;
    EXPECT_EQ(game::ReadCellCode(c.code, cell), c.read);
    EXPECT_EQ(cell.occupied, c.occupied);
    EXPECT_EQ(cell.color, c.color);
    EXPECT_EQ(cell.specialCount, c.specialCount);
  }
  // The cells read their codes the same way.
  Load({"I"});
  Put(0, 1, "O03-12x");
  EXPECT_EQ(Cell(0).colorNumber[0], -1);
  EXPECT_EQ(Cell(1).colorNumber[0], -1);
}

using game::PopEvent;

// A chain at a group of three in the turn's first combo: each pop scores 10.
game::PopChain GroupOfThree() {
  game::PopChain chain;
  chain.groupSize = 3;
  chain.combo = 1;
  return chain;
}

TEST_F(BoardStateTest, APopScoresPeelsOrEmptiesAndASpecialScoresOnceMore) {
  namespace k1 = game::kind1;
  struct Case {
    const char* name;
    const char* code;  // put at cell 1, between two red bubbles
    // In the order they happen: the type of event, the cell, its points, the cell a blast came
    // from and the special's kind. Values left out keep their defaults.
    std::vector<PopEvent> events;
    bool occupied;
    // An emptied cell may keep its old layer: glue still reads as kGlue once its bubble is gone,
    // so occupied has to be checked first.
    int layer1;
  } cases[] = {
      {"a plain bubble empties", "O-1-10x", {{PopEvent::kEmptied, 1, 10}}, false, k1::kNone},
      {"a chain peels, the bubble stays", "O-1000x", {{PopEvent::kPeeled, 1, 10}}, true, k1::kNone},
      {"peeled ice spreads first",
       "O-1040x",
       {{PopEvent::kIced, 0}, {PopEvent::kIced, 2}, {PopEvent::kPeeled, 1, 10}},
       true,
       k1::kNone},
      {"glue goes with its bubble", "O-1020x", {{PopEvent::kEmptied, 1, 10}}, false, k1::kGlue},
      {"a curtain scores twice",
       "O-1230x",
       {{PopEvent::kSpecial, 1, 10, -1, k1::kCurtain}, {PopEvent::kEmptied, 1, 10}},
       false,
       k1::kNone},
      {"a morph bomb scores twice and names itself",
       "O-1260x",
       {{PopEvent::kSpecial, 1, 10, -1, k1::kMorphBomb}, {PopEvent::kEmptied, 1, 10}},
       false,
       k1::kNone},
      {"an empty cell has nothing to pop", "X-1-1xx", {}, false, k1::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({"r.r"});
    Put(0, 1, c.code);
    BoardState board = cells->Board();
    board.cells[1].chosen = true;
    game::PopChain chain = GroupOfThree();
    game::PopBubble(board, 1, chain);
    EXPECT_EQ(chain.events, c.events);
    // One pop is counted whether it peels, empties or scores twice; an empty cell counts none.
    EXPECT_EQ(chain.pops, c.events.empty() ? 0 : 1);
    EXPECT_EQ(chain.groupSize, 3);
    EXPECT_EQ(board.cells[1].occupied, c.occupied);
    EXPECT_EQ(board.cells[1].kind[1], c.layer1);
    if (!c.events.empty()) {
      EXPECT_FALSE(board.cells[1].chosen);  // no bomb aims at a popped bubble
    }
  }
}

TEST_F(BoardStateTest, ALightningBlastsItsRowInTheMiddleOfItsPop) {
  // Scores: 10 a bubble in a group of 3, 16 of 5, 20 of 6, 24 of 7, 28 of 8.
  struct Case {
    const char* name;
    std::string_view row;
    std::vector<int> lightnings;
    int popped;
    // With two lightnings, 1 pops and its blast adds 0, 2 and 3: the group is 3 + 3 = 6 and 0
    // scores 20. Cell 2 fixes its own 20, then its blast adds 1 and 3, 6 + 2 = 8, and they score
    // 28. Cell 1 is empty by then, so the first lightning ends without emptying it at 10.
    std::vector<PopEvent> events;
    // A mask hit does not grow the group: in "rMrr" the two pops make 3 + 2 = 5, and the mask is
    // the one bubble left.
    int groupSize, left;
  } cases[] = {
      {"its own points come before its blast grows the group",
       "rrrrr",
       {2},
       2,
       {{PopEvent::kLightning, 2},
        {PopEvent::kEmptied, 0, 24},
        {PopEvent::kEmptied, 1, 24},
        {PopEvent::kEmptied, 3, 24},
        {PopEvent::kEmptied, 4, 24},
        {PopEvent::kLightningDone, 2},
        {PopEvent::kEmptied, 2, 10}},
       7,
       0},
      {"a mask it hits uses its bubble up",
       "rMrr",
       {2},
       2,
       {{PopEvent::kLightning, 2},
        {PopEvent::kMaskHit, 1, 10, 2},
        {PopEvent::kEmptied, 0, 16},
        {PopEvent::kEmptied, 3, 16},
        {PopEvent::kLightningDone, 2}},
       5,
       1},
      {"a second lightning in the row pops the first",
       "rrrr",
       {1, 2},
       1,
       {{PopEvent::kLightning, 1},
        {PopEvent::kEmptied, 0, 20},
        {PopEvent::kLightning, 2},
        {PopEvent::kEmptied, 1, 28},
        {PopEvent::kEmptied, 3, 28},
        {PopEvent::kLightningDone, 2},
        {PopEvent::kEmptied, 2, 20},
        {PopEvent::kLightningDone, 1}},
       8,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({c.row}, static_cast<int>(c.row.size()));
    for (int i : c.lightnings) Put(0, i, "O-1140x");
    BoardState board = cells->Board();
    game::PopChain chain = GroupOfThree();
    game::PopBubble(board, c.popped, chain);
    EXPECT_EQ(chain.events, c.events);
    EXPECT_EQ(chain.groupSize, c.groupSize);
    int left = 0;
    for (const auto& cell : board.cells) left += cell.occupied;
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(BoardStateTest, ABlastFromNoBubbleHitsMasksWithoutUsingAnyBubbleUp) {
  // The laser's beam as found: a mask to hit and two bubbles to pop.
  Load({"rMb"});
  BoardState board = cells->Board();
  game::BlastEvents beam;
  beam.maskHits = {1};
  beam.pops = {0, 2};
  game::PopChain chain = GroupOfThree();
  // From 1 the two pops bring the group to 3 and score 10 each; from 3 they would make it 5 and
  // score 16.
  chain.groupSize = 1;
  game::PopBlast(board, game::BoardCell::kNoCell, beam, chain);
  EXPECT_EQ(chain.events, (std::vector<PopEvent>{{PopEvent::kMaskHit, 1, 10},
                                                 {PopEvent::kEmptied, 0, 10},
                                                 {PopEvent::kEmptied, 2, 10}}));
  // The mask hit counts as a pop along with the two emptied cells.
  EXPECT_EQ(chain.pops, 3);
  EXPECT_TRUE(board.cells[1].occupied);
  EXPECT_TRUE(board.cells[0].popping);
}

TEST_F(BoardStateTest, AMorphBombRecoloursItsPlainNeighboursInNeighbourOrderWithTheGameRandom) {
  // Around cell 12: a glued and a duet bubble above, plain ones left, right and lower left, a
  // stone lower right.
  Load({"rRD", "b.y", ".sS"}, 3);
  const BoardState original = cells->Board();
  BoardState board = original;
  engine.GameRandom().InitState(5);
  game::ChangedCells recolored;
  game::RecolorAround(board, 12, engine.GameRandom(), recolored);
  EXPECT_EQ(recolored, (std::vector<int>{11, 13, 23}));

  engine::Random same;
  same.InitState(5);
  BoardState expected = original;
  // Repeats the draws in the order reported. The boards match when each recoloured bubble took one
  // draw and the skipped ones none, so a change in the order of neighbours or draws shows up here.
  for (int i : recolored) {
    auto& color = expected.cells[static_cast<size_t>(i)].color[0];
    color = game::OtherColor(same, color);
  }
  EXPECT_EQ(board, expected);
}

TEST_F(BoardStateTest, ATurnOnACopyLeavesTheOriginalAndTheBoardUntouched) {
  // Row 1: a counter, a closed curtain and a broken mask, held up by the cloud below them.
  Load({"...........", "r3KMrrrrrrr", "C..........", "...........", "b....C....."});
  // A loaded mask starts whole, so it is broken on the live cell before the snapshot, which puts
  // it on both the original and the copy.
  Cell(1, 3).specialCount = 9;
  const BoardState original = cells->Board();
  BoardState copy = original;
  game::ChangedCells changed;
  game::CountDown(copy, {12}, changed);
  game::FlipCurtains(copy, {13}, changed);
  game::RemoveBrokenMasks(copy, {14}, changed);
  EXPECT_EQ(changed, (std::vector<int>{12, 13, 14}));
  DropEvents dropped;
  // The cloud at 49 has nothing around it and goes, while 22 touches 11 and stays. DropUnheld then
  // takes 44, and DropAll the other 12.
  game::DropLonelyClouds(copy, {49, 22}, dropped);
  game::DropUnheld(copy, dropped);
  game::DropAll(copy, dropped);
  // 1 + 1 + 12, as many as the live board holds: taking off the broken mask left its bubble in the
  // cell to drop with the rest.
  EXPECT_EQ(dropped.size(), 14u);
  EXPECT_NE(copy, original);
  EXPECT_EQ(cells->Board(), original);
  EXPECT_EQ(Occupied(), 14);
}

}  // namespace
}  // namespace board_test

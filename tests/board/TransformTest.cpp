// Transforming bubbles: recolouring, the morph bomb, the bombs' random targets, and the
// glue, colour and UFO effects that fly to them and change them on arrival.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardEffects.h"
#include "engine/Random.h"
#include "engine/RecordingAudio.h"
#include "engine/render/SpriteRenderer.h"
#include "support/AllocationCounter.h"

namespace board_test {
namespace {

using game::CellControl;
namespace kind0 = game::kind0;
namespace kind1 = game::kind1;

constexpr int kSeed = 20240611;

class Transform : public BoardTest {
 protected:
  // The raw pointer is taken before ownership moves to the engine. `sounds` may be used only while
  // the engine still holds this backend, so a test that sets another one must not touch it
  // afterwards.
  Transform() {
    auto recording = std::make_unique<engine::RecordingAudio>();
    sounds = recording.get();
    engine.SetAudio(std::move(recording));
    engine.GameRandom().InitState(kSeed);
  }

  int Sounds(int k) const {
    const std::vector<std::string> clips = sounds->EffectClips();
    return static_cast<int>(
        std::count(clips.begin(), clips.end(), "bubbleShooter3_SFX_" + std::to_string(k)));
  }

  // An effect counts as flying while its node is active; an inactive node marks a free pool entry.
  int Flying() const {
    int n = 0;
    for (game::BoardEffect* e : pools->BS3_expandEffectPool) n += e->node().ActiveSelf();
    return n;
  }

  int Count(bool (*test)(const CellControl&)) const {
    int n = 0;
    for (CellControl* c : pools->cellControlPool) n += test(*c);
    return n;
  }

  /// Frames until every flight has landed.
  void LandAll() {
    // The cap turns a flight that never lands into a failed assertion instead of an endless loop.
    // A fatal assertion in a helper leaves only the helper, so the calling test still runs on.
    for (int f = 0; f < 600 && Flying() > 0; ++f) engine.Step();
    ASSERT_EQ(Flying(), 0);
  }

  engine::RecordingAudio* sounds = nullptr;
};

// `BubbleOn` is checked as well as the kind, so a cell that is switched off is not counted as
// glued whatever its numbers say.
bool IsGlued(const CellControl& c) {
  return c.BubbleOn && c.specialBubbleNumber[1] == kind1::kGlue;
}

// A random change must draw a colour other than the present one and plays effect 2. A given colour
// is taken as it is and plays effect 5. In both modes a duet's second colour must differ from its
// first, while a change without a duet ends as a plain bubble, even when the cell was a duet
// before.
TEST_F(Transform, ChangeColorRecoloursAndMakesDuets) {
  struct Case {
    const char* code;
    bool isRandom, isDuet;
    int color1, color2;
    int sound;
  } cases[] = {
      {"O-1-13x", true, false, 0, -1, 2},  // another colour, still plain
      {"O-1-13x", true, true, 0, -1, 2},   // another colour, and a duet of a third
      {"O02-124", true, true, 0, -1, 2},
      {"O-1-13x", false, false, 5, -1, 5},  // the given colour, even its own
      {"O-1-13x", false, true, 1, 4, 5},
  };
  for (const Case& c : cases) {
    // One draw could avoid the old colour by luck, so the random rules are checked over many
    // seeds. The rows with given colours must come out the same for all of them.
    for (int seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE(std::string(c.code) + " seed " + std::to_string(seed));
      Show({"..........."});
      CellControl& cell = Put(0, 0, c.code);
      const int before = cell.colorNumber[0];
      engine.GameRandom().InitState(seed);
      // Cleared after the cell is set up, so the count below covers the sounds of `ChangeColor`
      // alone.
      sounds->effects.clear();
      cell.ChangeColor(c.isRandom, c.isDuet, c.color1, c.color2);
      if (c.isRandom) {
        EXPECT_NE(cell.colorNumber[0], before);
      } else {
        EXPECT_EQ(cell.colorNumber[0], c.color1);
      }
      EXPECT_EQ(cell.cellSpriteRenderer_0->sprite, resources->Bubble(cell.colorNumber[0]));
      if (c.isDuet) {
        EXPECT_EQ(cell.specialBubbleNumber[0], kind0::kDuet);
        EXPECT_NE(cell.colorNumber[1], cell.colorNumber[0]);
        if (!c.isRandom) {
          EXPECT_EQ(cell.colorNumber[1], c.color2);
        }
        EXPECT_EQ(cell.cellSpriteRenderer_1->sprite, resources->Duet(cell.colorNumber[1]));
      } else {
        EXPECT_EQ(cell.specialBubbleNumber[0], kind0::kNormal);
      }
      EXPECT_EQ(Sounds(c.sound), 1);
    }
  }
  // A bubble without colour (stone) keeps everything and plays nothing.
  CellControl& stone = Put(0, 1, "O00-10x");
  // The stone has colour -1. Even a call that asks for a random duet must return before it touches
  // colour, kind or sound.
  sounds->effects.clear();
  stone.ChangeColor(true, true, 0, -1);
  EXPECT_EQ(stone.colorNumber[0], -1);
  EXPECT_EQ(stone.specialBubbleNumber[0], kind0::kStone);
  EXPECT_TRUE(sounds->effects.empty());
}

TEST_F(Transform, TheMorphBombRecoloursOnlyItsPlainNeighbours) {
  // The bomb at (1,5); around it plain, glued, duet, stone, masked and an empty cell.
  Show({".....r.....", "....RbD....", ".....S....."});
  Put(2, 6, "O-1240x");  // masked red, lower right
  CellControl& bomb = Put(1, 5, "O-1260x");
  for (int seed = 0; seed < 20; ++seed) {
    engine.GameRandom().InitState(seed);
    // The previous round recoloured this cell. It goes back to red by hand, or the check that it
    // is no longer 0 would already hold before the bomb acts.
    Cell(0, 5).colorNumber[0] = 0;  // the upper right neighbour
    // The first pop used the bomb up and left its cell empty, so its kind and its flag are
    // restored before each further pop.
    bomb.specialBubbleNumber[1] = kind1::kMorphBomb;
    bomb.BubbleOn = true;
    bomb.Pop();
    // `Pop` only queues the bomb in the pool; the neighbours change when
    // `ChangeAroundColorsRandom` runs. The test empties the queue itself, which is why the size is
    // 1 in each round.
    ASSERT_EQ(pools->morphBombCellControlPool.size(), 1u);
    pools->morphBombCellControlPool.front()->ChangeAroundColorsRandom();
    pools->morphBombCellControlPool.clear();
    EXPECT_NE(Cell(0, 5).colorNumber[0], 0) << seed;
  }
  EXPECT_EQ(Cell(1, 4).colorNumber[0], 0);                        // glued
  EXPECT_EQ(Cell(1, 6).colorNumber, (std::array<int, 2>{0, 4}));  // duet
  EXPECT_EQ(Cell(2, 6).colorNumber[0], 0);                        // masked
  EXPECT_EQ(Cell(2, 5).specialBubbleNumber[0], kind0::kStone);
  EXPECT_FALSE(Cell(1, 5).BubbleOn);
}

// The result is the smaller of `count` and the number of candidates: visible cells with no special
// kind whose colour is not `exceptColor`. In the first case the reds are excluded, leaving g, b, s
// and y, so 4 come back although 6 were asked for. An `exceptColor` of -1 excludes no colour. In
// the second case only the lower-case r and g are plain, which gives 2.
TEST_F(Transform, BombsTargetVisiblePlainBubblesOnly) {
  struct Case {
    const char* label;
    std::vector<std::string_view> rows;
    int topCell;
    int count, exceptColor;
    int expected;
  } cases[] = {
      {"red colour bomb, four others", {"rrrrgrrrrrr", "rrbrrrrsrry"}, 0, 6, 0, 4},
      {"specials never", {"RRMMSSIICCD", "RRRrMMMgDDK"}, 0, 6, -1, 2},
      {"six of many", {"rrrrrrrrrrr", "bbbbbbbbbbb"}, 0, 6, -1, 6},
      {"row 0 above the screen", {"rrrrrrrrrrr", "RRRRRgRRRRR"}, 11, 6, -1, 1},
      {"none", {"RRRRRRRRRRR"}, 0, 6, -1, 0},
  };
  for (const Case& c : cases) {
    for (int seed = 0; seed < 10; ++seed) {
      SCOPED_TRACE(std::string(c.label) + " seed " + std::to_string(seed));
      Show(c.rows);
      // Set after `Show`, so that the case decides where the visible range begins. A value of 11
      // hides the whole of row 0, and only the g in row 1 remains.
      cells->topCellIndex = c.topCell;
      engine.GameRandom().InitState(seed);
      // The choosing cell lies below the rows shown, so it cannot be one of its own candidates.
      CellControl& bomb = Cell(5, 0);
      const auto& chosen = bomb.SelectRandomNormalBubbles(c.count, c.exceptColor);
      ASSERT_EQ(static_cast<int>(chosen.size()), c.expected);
      std::set<CellControl*> distinct(chosen.begin(), chosen.end());
      EXPECT_EQ(distinct.size(), chosen.size());
      for (CellControl* t : chosen) {
        // The flag reserves the cell, which keeps another bomb in the same turn from choosing it
        // too.
        EXPECT_TRUE(t->selected);
        EXPECT_GE(t->cellNumber, c.topCell);
        EXPECT_EQ(t->specialBubbleNumber, (std::array<int, 2>{-1, -1}));
        EXPECT_NE(t->colorNumber[0], c.exceptColor);
      }
    }
  }
}

// Two bombs draw six cells each from the 22 plain ones without a redraw in between. Twelve
// distinct numbers show that the second bomb skipped the cells reserved by the first. The order of
// the picks must also depend on nothing but the seed.
TEST_F(Transform, ChoicesRepeatForASeedAndNeverRepeatACell) {
  auto choose = [&](uint32_t seed) {
    Show({"rrrrrrrrrrr", "bbbbbbbbbbb"});
    engine.GameRandom().InitState(seed);
    std::vector<int> picked;
    for (int bomb = 0; bomb < 2; ++bomb)
      for (CellControl* t : Cell(6, bomb).SelectRandomNormalBubbles(6, -1))
        picked.push_back(t->cellNumber);
    return picked;
  };
  const std::vector<int> first = choose(kSeed);
  EXPECT_EQ(choose(kSeed), first);
  EXPECT_NE(choose(kSeed + 1), first);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 12u);
  // Redrawing a cell frees it for the next turn's choice.
  Cell(0, 0).selected = true;
  Cell(0, 0).CellSet();
  EXPECT_FALSE(Cell(0, 0).selected);
}

// The two bombs replace the g and one b, which leaves 21 plain bubbles, enough for six targets
// each. Gluing has three stages: `Pop` queues the bomb, `ThrowGlue` reserves targets and starts
// the effects, and each arrival changes its own target.
TEST_F(Transform, TwoGlueBombsGlueTwelveBubblesWhenTheirGlueArrives) {
  Show({"rrrrrrrrrrr", "bbbbbbbbbbb", "g.........."});
  CellControl& a = Put(2, 0, "O-1270x");
  CellControl& b = Put(1, 0, "O-1270x");
  a.Pop();
  b.Pop();
  ASSERT_EQ(pools->glueBombCellControlPool.size(), 2u);
  for (CellControl* bomb : pools->glueBombCellControlPool) bomb->ThrowGlue();
  // In flight: nothing glued yet, twelve effects on their way, each getting closer.
  EXPECT_EQ(Count(IsGlued), 0);
  EXPECT_EQ(Flying(), 12);
  // `currentEffect` links a target to the effect flying towards it, so the distance between the
  // two must shrink from frame to frame.
  const CellControl& target = *a.selectedCells.front();
  const float start =
      (target.node().WorldPosition() - target.currentEffect->node().WorldPosition()).Length();
  engine.RunFrames(5);
  EXPECT_LT((target.node().WorldPosition() - target.currentEffect->node().WorldPosition()).Length(),
            start);
  EXPECT_EQ(Count(IsGlued), 0);
  LandAll();
  EXPECT_EQ(Count(IsGlued), 12);
  // Landing ends the reservation, so the glued cells are no longer marked as selected.
  EXPECT_EQ(Count([](const CellControl& c) { return c.selected; }), 0);
  EXPECT_EQ(Sounds(4), 12);
  // The bomb's list still names its targets after the landings, but their links to the effects
  // must be gone, because a landed effect goes back to the pool for other flights.
  for (CellControl* t : a.selectedCells) {
    EXPECT_EQ(t->specialCellSpriteRenderer_1->sprite, resources->Special1(kind1::kGlue));
    EXPECT_EQ(t->currentEffect, nullptr);
  }
}

// The bomb's colour is 0, so only the two b and the g qualify and three targets come back. The
// last character of the code sets the second colour: with 3 the targets become duets of 0 and 3,
// and with x they stay plain.
TEST_F(Transform, AColourBombPaintsOtherColoursInItsOwn) {
  struct Case {
    const char* bomb;
    std::array<int, 2> painted;
    int kind0;
  } cases[] = {
      {"O-1280x", {0, -1}, kind0::kNormal},
      {"O-12803", {0, 3}, kind0::kDuet},  // a duet bomb makes duets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bomb);
    Show({"rrbbrrgrrrr", "rrrrrrrrrrr", "..........."});
    CellControl& bomb = Put(2, 5, c.bomb);
    bomb.Pop();
    // Dropping what was recorded up to here leaves only the sounds of the throw and the landings,
    // one of effect 5 per target.
    sounds->effects.clear();
    pools->colorBombCellControlPool.front()->ThrowColor();
    pools->colorBombCellControlPool.clear();
    const std::vector<CellControl*> targets = bomb.selectedCells;
    ASSERT_EQ(targets.size(), 3u);
    for (CellControl* t : targets) EXPECT_NE(t->colorNumber[0], 0);  // until the paint lands
    LandAll();
    for (CellControl* t : targets) {
      EXPECT_EQ(t->colorNumber, c.painted);
      EXPECT_EQ(t->specialBubbleNumber[0], c.kind0);
      EXPECT_FALSE(t->selected);
    }
    EXPECT_EQ(Sounds(5), 3);
  }
}

// The new bubble's data is set at launch, so other code sees the cell as taken while the UFO is
// still in the air. Its sprite stays empty until the arrival draws it.
TEST_F(Transform, AUfoLandsANewBubbleInAFreeCellNextToTheBubbles) {
  struct Case {
    const char* ufo;
    bool duet;
  } cases[] = {{"O-1290x", false}, {"O-12904", true}};
  for (const Case& c : cases) {
    for (int seed = 0; seed < 8; ++seed) {
      SCOPED_TRACE(std::string(c.ufo) + " seed " + std::to_string(seed));
      Show({"rrrrrrrrrrr", "r.........."});
      engine.GameRandom().InitState(seed);
      // The UFO takes the place of the only bubble in row 1. Popping it frees that cell, which
      // then is a possible landing place itself.
      CellControl& ufo = Put(1, 0, c.ufo);
      ufo.Pop();
      sounds->effects.clear();
      pools->ufoCellControlPool.front()->LaunchUfo();
      pools->ufoCellControlPool.clear();
      ASSERT_EQ(ufo.selectedCells.size(), 1u);
      CellControl& landed = *ufo.selectedCells.front();
      EXPECT_LE(landed.gridY, 2);    // the visible rows and the one below
      EXPECT_TRUE(landed.BubbleOn);  // holds its cell at once, unseen unless it flew nowhere
      // If the UFO's own cell is chosen there is no distance to fly and the bubble is drawn at
      // once, so the empty sprite is expected only for other cells.
      if (&landed != &ufo) {
        EXPECT_EQ(landed.cellSpriteRenderer_0->sprite, nullptr);
      }
      EXPECT_EQ(landed.specialBubbleNumber,
                (std::array<int, 2>{c.duet ? kind0::kDuet : kind0::kNormal, kind1::kNone}));
      // The second colour is -1 unless the UFO is a duet, so this ties the colours to the kind
      // checked above.
      EXPECT_EQ(c.duet, landed.colorNumber[1] >= 0);
      EXPECT_NE(landed.colorNumber[1], landed.colorNumber[0]);
      EXPECT_EQ(Sounds(6), 1);
      LandAll();
      EXPECT_EQ(landed.cellSpriteRenderer_0->sprite, resources->Bubble(landed.colorNumber[0]));
      EXPECT_FALSE(landed.selected);
    }
  }
}

TEST_F(Transform, AUfoWithNoFreeCellNearTheBubblesLandsNothing) {
  // The visible rows 0 to 2 are full, and so is row 3 below them.
  Show({"rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr"});
  // Row 3 is filled by hand after `Show`, so the visible rows still end at row 2 while the one
  // extra row a UFO may use has no room either.
  for (int c = 0; c < 11; ++c) {
    Cell(3, c).BubbleOn = true;
    Cell(3, c).CellSet();
  }
  const int before = Occupied();
  // Without a free cell the launch must end before it places a bubble, takes an effect from the
  // pool or plays effect 6.
  Cell(2, 0).LaunchUfo();
  EXPECT_EQ(Occupied(), before);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Sounds(6), 0);
}

TEST_F(Transform, SwitchedOffTargetsStaySelectedAndBusyPoolsChangeAtOnce) {
  Show({"rrrrrrrrrrr", "..........."});
  CellControl& target = Cell(0, 3);
  // A target whose node is inactive is skipped entirely: no glue, no effect in flight, and its
  // reservation stays as it was.
  target.node().SetActive(false);
  target.selected = true;
  target.GlueBomb_Pop({0, -5});
  EXPECT_EQ(target.specialBubbleNumber[1], kind1::kNone);
  EXPECT_TRUE(target.selected);
  EXPECT_EQ(Flying(), 0);
  target.node().SetActive(true);

  // Every flying effect in use: the change happens without one.
  for (game::BoardEffect* e : pools->BS3_expandEffectPool) e->node().SetActive(true);
  Cell(0, 4).ColorBomb_Pop(2, -1, {0, -5});
  EXPECT_EQ(Cell(0, 4).colorNumber[0], 2);
}

TEST_F(Transform, AFlightStoppedOnTheWayFreesItsEffect) {
  // A level reset stops the cells' routines while their effects are in the air.
  Show({"rrrrrrrrrrr", "..........."});
  // The start point is far enough away that two frames do not finish the flight.
  Cell(0, 2).GlueBomb_Pop({0, -30});
  engine.RunFrames(2);
  ASSERT_EQ(Flying(), 1);
  // This cuts off the routine that would have changed the cell on arrival. The effect must still
  // switch itself off, or the pool would lose one entry with each reset, and the cell must stay
  // unglued.
  Cell(0, 2).StopAllCoroutines();
  engine.RunFrames(200);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Cell(0, 2).specialBubbleNumber[1], kind1::kNone);
}

TEST_F(Transform, MorphsAndTargetChoiceAllocateNothingOnceTheLevelRuns) {
  // One turn exercises plain and duet changes, the morph and both choosers. The reservations are
  // released by hand so that a later turn finds as many free cells as the first.
  auto turn = [&] {
    for (int c = 0; c < 11; ++c) Cell(0, c).ChangeColor(true, c % 2 == 1, 0, -1);
    Cell(1, 5).ChangeAroundColorsRandom();
    for (CellControl* t : Cell(2, 0).SelectRandomNormalBubbles(6, 0)) t->selected = false;
    for (CellControl* t : Cell(2, 0).SelectRandomBlanks(1)) t->selected = false;
  };
  // `sounds` must not be used from here on, because the recording backend has been replaced.
  engine.SetAudio(std::make_unique<engine::Audio>());  // recording sounds would allocate
  Show({"rrrrrrrrrrr", "bbbbbbbbbbb", "g.........."});
  // The first turn may allocate while the lists reach their working size. Only a turn after that
  // one is measured.
  turn();  // grows the lists once
  engine.RunFrames(60);
  EXPECT_EQ(test_support::CountAllocations(turn), 0);
}

}  // namespace
}  // namespace board_test

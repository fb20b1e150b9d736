// Obstacle bubbles: what a match, a blast or a touching shot does to each kind, peeling, ice
// and web spreading, counters, curtains, masks, the lightning bubble, and their sounds.

#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/DropBubbleControl.h"
#include "engine/Audio.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace board_test {
namespace {

using game::CellControl;

class RecordingAudio : public engine::Audio {
 public:
  std::vector<std::string> played;
  void PlayEffect(std::string_view clip, float) override { played.emplace_back(clip); }
  bool Played(std::string_view clip) const {
    for (const std::string& p : played)
      if (p == clip) return true;
    return false;
  }
};

std::string SpriteName(const engine::SpriteRenderer* r) {
  return r->sprite ? r->sprite->name : "";
}

class Obstacle : public BoardTest {
 protected:
  Obstacle() {
    auto recording = std::make_unique<RecordingAudio>();
    sounds = recording.get();
    engine.SetAudio(std::move(recording));
  }

  void Reset() {
    host->nextTurns = host->popCount = host->scored = host->scoreCalls = 0;
    host->comboCount = 0;
    host->comboCountUp = false;
    sounds->played.clear();
  }

  /// The turn's web steps as the session runs them: groups in pool order, then, when nothing
  /// popped, each group grows from its newest cell.
  void WebTurn() {
    host->webCount = cells->FindWebGroups();
    if (host->popCount == 0)
      for (int g = 0; g < host->webCount; ++g) {
        host->webTranslated[g] = false;
        const auto& group = pools->webCellControlPool[g];
        for (size_t k = group.size(); k-- > 0 && !host->webTranslated[g];)
          group[k]->WebTranslate(g);
      }
    host->popCount = 0;
  }

  RecordingAudio* sounds = nullptr;
};

struct After {
  bool on;
  int k0, k1;
};

// (0,2) touches (0,1) of the red group shot(1,0) + (0,0) + (0,1), and (0,2) itself is red.
TEST_F(Obstacle, WhatAMatchDoesToEachKind) {
  struct Case {
    const char* code;
    After after;
  } cases[] = {
      {"O00-10x", {true, 0, -1}},    // stone does not join
      {"O01-1xx", {true, 1, -1}},    // iron does not join
      {"O-1000x", {true, -1, -1}},   // chain: chain off, bubble stays
      {"O-1010x", {true, -1, 0}},    // chain lock becomes chain
      {"O-1020x", {false, -1, -1}},  // glue joins through the plain red
      {"O-1030x", {true, -1, -1}},   // web off
      {"O-1040x", {true, -1, -1}},   // ice off
      {"O-1090x", {false, -1, 9}},   // counters pop
      {"O-1150x", {true, -1, 2}},   {"O-1160x", {true, -1, 15}},
      {"O-1170x", {true, -1, 2}},   {"O-1180x", {true, -1, 2}},
      {"O-1190x", {true, -1, 0}},   {"O-1200x", {true, -1, 1}},
      {"O-1210x", {true, -1, 0}},   {"O-1220x", {true, -1, 1}},
      {"O-1230x", {true, -1, 23}},  // closed curtain blocks
      {"O-1240x", {true, -1, 24}},  // masked never joins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Load({"rr.bbbbbbbb", ".bbbbbbbbbb"});
    CellControl& cell = Put(0, 2, c.code);
    Reset();
    Land(Cell(1, 0), 0);
    RunToNextTurn();
    EXPECT_FALSE(Cell(0, 1).BubbleOn);
    EXPECT_EQ(cell.BubbleOn, c.after.on);
    if (!c.after.on) continue;
    EXPECT_EQ(cell.specialBubbleNumber, (std::array<int, 2>{c.after.k0, c.after.k1}));
    if (c.after.k0 == -1) {
      EXPECT_EQ(cell.colorNumber[0], 0);  // peeled bubbles keep colour
    }
  }
}

// The bomb lands at (2,3); (0,3) is two rows up, inside its radius but not next to the landing.
TEST_F(Obstacle, WhatABlastDoesToEachKind) {
  struct Case {
    const char* code;
    int curtain;
    After after;
    int maskHits;
  } cases[] = {
      {"O00-10x", -1, {false, 0, -1}, -1},  {"O01-1xx", -1, {true, 1, -1}, -1},
      {"O03-1xx", -1, {false, 3, -1}, -1},  {"O04-1xx", -1, {false, 4, -1}, -1},
      {"O-1000x", -1, {true, -1, -1}, -1},  {"O-1010x", -1, {true, -1, 0}, -1},
      {"O-1020x", -1, {false, -1, 2}, -1},  {"O-1030x", -1, {true, -1, -1}, -1},
      {"O-1040x", -1, {true, -1, -1}, -1},  {"O-1050x", -1, {false, -1, 5}, -1},
      {"O0003xx", -1, {true, 0, -1}, -1},  // the web comes off a stone, the stone stays
      {"O-1230x", 0, {true, -1, 23}, -1},  // closed curtains are skipped
      {"O-1230x", 1, {false, -1, 23}, -1},  {"O-1240x", -1, {true, -1, 24}, 1},
      {"O-1140x", -1, {false, -1, 14}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " curtain " + std::to_string(c.curtain));
    Load({"ggg.ggggggg", "bbbbbbbbbbb", "ggg.ggggggg"});
    CellControl& cell = Put(0, 3, c.code);
    if (c.curtain >= 0) cell.specialCount = c.curtain;
    Reset();
    Land(Cell(2, 3), 0, game::item::kBomb);
    EXPECT_EQ(host->nextTurns, 1);
    EXPECT_EQ(cell.BubbleOn, c.after.on);
    if (!c.after.on) continue;
    EXPECT_EQ(cell.specialBubbleNumber, (std::array<int, 2>{c.after.k0, c.after.k1}));
    EXPECT_EQ(cell.specialCount, c.maskHits == -1 ? c.curtain : c.maskHits);
  }
  // The lightning bubble caught last swept its row.
  EXPECT_FALSE(Cell(0, 10).BubbleOn);
}

TEST_F(Obstacle, ALightningBubbleBlastsItsRowThenPops) {
  // Popped with the red group, the lightning bubble at (0,2) sweeps row 0: iron stays, the
  // mask takes a hit, the closed curtain is skipped; row 1 is untouched.
  Load({"rr.bbbbbbbb", ".bbbbbbbbbb"});
  Put(0, 2, "O-1140x");
  Put(0, 5, "O01-1xx");
  Put(0, 7, "O-1240x");
  Put(0, 9, "O-1230x");
  Reset();
  Land(Cell(1, 0), 0);
  RunToNextTurn();
  EXPECT_FALSE(Cell(0, 2).BubbleOn);
  EXPECT_FALSE(Cell(0, 4).BubbleOn);
  EXPECT_FALSE(Cell(0, 10).BubbleOn);
  EXPECT_TRUE(Cell(0, 5).BubbleOn);
  EXPECT_EQ(Cell(0, 7).specialCount, 1);
  EXPECT_TRUE(Cell(0, 9).BubbleOn);
  EXPECT_TRUE(Cell(1, 4).BubbleOn);
  EXPECT_TRUE(sounds->Played("specialBubbleSound_2"));
}

TEST_F(Obstacle, TwoLightningBubblesInOneRowScoreEachBubbleOnce) {
  Load({"rr.bbbbbbbb", ".bbbbbbbbbb"});
  Put(0, 2, "O-1140x");
  Put(0, 6, "O-1144x");
  Reset();
  Land(Cell(1, 0), 0);
  RunToNextTurn();
  // The shot and the eleven of row 0, each scored once although each blast reaches the other.
  EXPECT_EQ(host->scoreCalls, 12);
  for (int c = 0; c < 11; ++c) EXPECT_FALSE(Cell(0, c).BubbleOn) << c;
}

TEST_F(Obstacle, EveryStateShowsItsPicture) {
  struct Case {
    const char* code;
    int count;  // specialCount set after loading, -2 to keep it
    const char* special1;
  } cases[] = {
      {"O-1150x", -2, "Bubble_Special_1_15_chainOverGlue"},
      {"O-1220x", -2, "Bubble_Special_1_22_iceOverChainLock"},
      {"O-1230x", 0, "Bubble_Special_1_23_curtain_closed"},
      {"O-1230x", 1, "Bubble_Special_1_23_curtain_open"},
      {"O-1240x", 0, "Bubble_Special_1_24_mask_0"},
      {"O-1240x", 1, "Bubble_Special_1_24_mask_1"},
      {"O-1240x", 2, "Bubble_Special_1_24_mask_2"},
      {"O-1240x", 9, "Bubble_Special_1_24_mask_2"},
      {"O-1070x", -2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.count));
    Load({"b"});
    CellControl& cell = Put(0, 0, c.code);
    if (c.count != -2) cell.specialCount = c.count;
    cell.CellSet();
    EXPECT_EQ(SpriteName(cell.specialCellSpriteRenderer_1), c.special1);
  }
  // A black hole shows its animation on the board and while it falls.
  Load({"...........", "H"});  // nothing holds it
  engine::Node* hole = Cell(1, 0).blackHole;
  ASSERT_NE(hole, nullptr);
  EXPECT_TRUE(hole->ActiveSelf());
  EXPECT_EQ(SpriteName(hole->GetComponent<engine::SpriteRenderer>()),
            "Bubble_Special_0_03_blackhole");
  cells->UnconnectedCellCheck();
  engine.Step();
  const game::DropBubbleControl* falling = nullptr;
  for (const auto* drop : pools->dropBubblePool)
    if (drop->node().ActiveSelf()) falling = drop;
  ASSERT_NE(falling, nullptr);
  EXPECT_TRUE(falling->pictures.blackHole->ActiveSelf());
  EXPECT_EQ(SpriteName(falling->pictures.blackHole->GetComponent<engine::SpriteRenderer>()),
            "Bubble_Special_0_03_blackhole");
}

TEST_F(Obstacle, PoppedIceSpreadsToAtMostTwoBareNeighboursOutsideTheGroup) {
  // Ice on (0,2) pops with the red group. Its neighbours in order: (0,1) group, (0,3),
  // (1,1), (1,2).
  struct Case {
    const char* name;
    const char* ice;
    int peeled;  // layer-1 kind of (0,2) afterwards
    const char* at11;
    std::array<int, 3> iced;  // layer-1 kind of (0,3), (1,1), (1,2) afterwards
  } cases[] = {
      {"the first two bare", "O-1040x", -1, nullptr, {4, 4, -1}},
      {"a chained one is passed", "O-1040x", -1, "O-1004x", {4, 0, 4}},
      {"a stone takes it", "O-1040x", -1, "O00-1xx", {4, 4, -1}},
      {"ice over chain spreads too", "O-1210x", 0, nullptr, {4, 4, -1}},
      {"ice over glue spreads too", "O-1170x", 2, nullptr, {4, 4, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({"rr.bbbbbbbb", ".bbbbbbbbbb"});
    Put(0, 2, c.ice);
    if (c.at11) Put(1, 1, c.at11);
    Reset();
    Land(Cell(1, 0), 0);
    RunToNextTurn();
    EXPECT_EQ(Cell(0, 2).specialBubbleNumber[1], c.peeled);
    EXPECT_EQ(Cell(0, 1).specialBubbleNumber[1], -1);
    EXPECT_EQ(Cell(0, 3).specialBubbleNumber[1], c.iced[0]);
    EXPECT_EQ(Cell(1, 1).specialBubbleNumber[1], c.iced[1]);
    EXPECT_EQ(Cell(1, 2).specialBubbleNumber[1], c.iced[2]);
  }
}

TEST_F(Obstacle, WebsGrowOneCellPerGroupOnlyAfterAShotThatPoppedNothing) {
  // Webs at (0,0) and (0,6); the web on (0,0) links to the web-over-glue on (0,1).
  Load({"...........", "...........", "..........."});
  for (int c = 0; c < 11; ++c) Put(0, c, "O-1-14x");
  Put(0, 0, "O-1034x");
  Put(0, 1, "O-1184x");
  Put(0, 6, "O-1034x");
  host->popCount = 1;
  WebTurn();
  EXPECT_EQ(host->webCount, 2);
  EXPECT_EQ(pools->webCellControlPool[0].size(), 2u);
  EXPECT_EQ(Cell(0, 2).specialBubbleNumber[1], -1);  // a pop this turn: no spread

  WebTurn();
  // Group 0 grows from its newest cell (0,1): its first bare neighbour is (0,2). Group 1 from
  // (0,6): (0,5).
  EXPECT_EQ(Cell(0, 2).specialBubbleNumber[1], 3);
  EXPECT_EQ(Cell(0, 5).specialBubbleNumber[1], 3);
  EXPECT_EQ(Cell(0, 7).specialBubbleNumber[1], -1);
  EXPECT_TRUE(host->webTranslated[0] && host->webTranslated[1]);
  EXPECT_EQ(SpriteName(Cell(0, 2).specialCellSpriteRenderer_1), "Bubble_Special_1_03_web");
}

TEST_F(Obstacle, WebsTakeOnlyBarePlainStoneOrIronAndNotOffScreen) {
  struct Case {
    const char* name;
    const char* neighbour;
    float height;  // world y of the webbed cell
    float cameraY;
    bool spreads;
  } cases[] = {
      {"plain", "O-1-14x", 0, 0, true},        {"stone", "O00-1xx", 0, 0, true},
      {"iron", "O01-1xx", 0, 0, true},         {"duet", "O02-145", 0, 0, false},
      {"cloud", "O04-1xx", 0, 0, false},       {"glued", "O-1024x", 0, 0, false},
      {"off screen", "O-1-14x", 10, 0, false}, {"the camera came up", "O-1-14x", 10, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({"...........", "...........", "..........."});
    CellControl& web = Put(1, 4, "O-1034x");
    CellControl& n = Put(1, 5, c.neighbour);
    web.node().SetWorldPosition({web.node().WorldPosition().x, c.height});
    camera->SetWorldPosition({0, c.cameraY});
    WebTurn();
    EXPECT_EQ(n.specialBubbleNumber[1] == 3, c.spreads);
  }
}

TEST_F(Obstacle, WebGroupsFloodThroughWebsButNotThroughWebOverChain) {
  Load({"...........", "...........", "..........."});
  Put(0, 0, "O-1034x");
  Put(0, 1, "O-1204x");  // web over chain lock links
  Put(0, 2, "O-1194x");  // web over chain does not: a group of its own
  host->popCount = 1;
  WebTurn();
  EXPECT_EQ(host->webCount, 2);
  EXPECT_EQ(pools->webCellControlPool[0].size(), 2u);
  EXPECT_EQ(pools->webCellControlPool[1].front(), &Cell(0, 2));
}

TEST_F(Obstacle, CountersCountDownAndTurnToIronAfterOne) {
  struct Case {
    const char* code;
    bool changed;
    int k0, k1, color;
    const char *digit, *special0;
  } cases[] = {
      {"O-1134x", true, -1, 12, 4, "Bubble_Special_counter_8", ""},
      {"O-1064x", true, -1, 5, 4, "Bubble_Special_counter_1", ""},
      {"O-1054x", true, 1, -1, -1, "", "Bubble_Special_0_01_iron"},
      {"O-1034x", false, -1, 3, 4, "", ""},
      {"X-1054x", false, -1, 5, 4, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Load({"b"});
    CellControl& cell = Put(0, 0, c.code);
    EXPECT_EQ(cells->CountDownCounters() == 1, c.changed);
    EXPECT_EQ(cell.specialBubbleNumber, (std::array<int, 2>{c.k0, c.k1}));
    EXPECT_EQ(cell.colorNumber[0], c.color);
    if (!c.changed) continue;
    EXPECT_EQ(SpriteName(cell.counterSprite), c.digit);
    EXPECT_EQ(SpriteName(cell.specialCellSpriteRenderer_0), c.special0);
  }
}

TEST_F(Obstacle, CurtainsFlipEveryTurnWithPictureAndSound) {
  Load({"b"});
  CellControl& curtain = Put(0, 0, "O-1230x");
  // Each state has its own picture, and neither is iron's: a curtain opens again.
  const std::string closed = SpriteName(curtain.specialCellSpriteRenderer_1);
  EXPECT_EQ(closed, "Bubble_Special_1_23_curtain_closed");
  cells->FlipCurtains();
  EXPECT_EQ(curtain.specialCount, 1);
  const std::string open = SpriteName(curtain.specialCellSpriteRenderer_1);
  EXPECT_EQ(open, "Bubble_Special_1_23_curtain_open");
  curtain.CellSet();  // a redraw keeps it open
  EXPECT_EQ(SpriteName(curtain.specialCellSpriteRenderer_1), open);
  cells->FlipCurtains();
  EXPECT_EQ(curtain.specialCount, 0);
  EXPECT_EQ(SpriteName(curtain.specialCellSpriteRenderer_1), closed);
  Put(0, 1, "O01-10x");
  const std::string iron = SpriteName(Cell(0, 1).specialCellSpriteRenderer_0);
  EXPECT_EQ(iron, "Bubble_Special_0_01_iron");
  EXPECT_NE(closed, iron);
  EXPECT_NE(open, iron);
  EXPECT_EQ(sounds->played,
            (std::vector<std::string>{"bubbleShooter3_SFX_0", "bubbleShooter3_SFX_0"}));
}

TEST_F(Obstacle, AMaskTakesThreeHitsThenComesOffAtTheEndOfTheTurn) {
  struct Hit {
    int points, count;
    const char* picture;
  } hits[] = {
      {10, 1, "Bubble_Special_1_24_mask_1"},
      {20, 2, "Bubble_Special_1_24_mask_2"},
      {30, 9, "Bubble_Special_1_24_mask_2"},
      {100, 9, "Bubble_Special_1_24_mask_2"},  // broken, hit again before the turn's end
  };
  Load({"bbbbbbbbbbb", "..........."});
  CellControl& mask = Put(0, 1, "O-1240x");
  for (const Hit& h : hits) {
    SCOPED_TRACE(h.points);
    Reset();
    Land(Cell(1, 0), 3);                // a sky shot: no match, only the hit
    EXPECT_FALSE(Cell(1, 0).BubbleOn);  // the hitting bubble is used up
    EXPECT_EQ(host->scored, h.points);
    EXPECT_EQ(host->popCount, 1);
    EXPECT_EQ(mask.specialCount, h.count);
    EXPECT_EQ(SpriteName(mask.specialCellSpriteRenderer_1), h.picture);
    EXPECT_TRUE(sounds->Played("bubbleShooter3_SFX_1"));
  }
  cells->RemoveBrokenMasks();
  EXPECT_EQ(mask.specialBubbleNumber[1], -1);
  EXPECT_EQ(mask.specialCount, -1);
  EXPECT_EQ(SpriteName(mask.specialCellSpriteRenderer_1), "");
}

TEST_F(Obstacle, TheLaserHitsAMaskWithoutUsingUpABubble) {
  Load({"bbbbbbbbbbb"});
  CellControl& mask = Put(0, 1, "O-1240x");
  mask.UpdateMaskState(mask, true);
  EXPECT_TRUE(mask.BubbleOn);
  EXPECT_EQ(mask.specialCount, 1);
  EXPECT_EQ(host->popCount, 1);
}

TEST_F(Obstacle, PopStepsAndLandingsPlayTheirKindsSounds) {
  struct Case {
    const char* name;
    const char* code;  // put at (0,2), next to the red group of shot + (0,0) + (0,1)
    int landColumn;
    const char* sound;
  } cases[] = {
      {"chain in a step", "O-1000x", 0, "chainSound"},
      {"ice in a step", "O-1040x", 0, "iceSound"},
      {"glue next to the landing", "O-1024x", 2, "glueSound"},
      {"cloud next to the landing", "O04-1xx", 2, "cloudSound"},
      {"black hole next to the landing", "O03-1xx", 2, "blackHoleSound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({"rr.bbbbbbbb", "..........."});
    Put(0, 2, c.code);
    Reset();
    Land(Cell(1, c.landColumn), 0);
    RunToNextTurn();
    EXPECT_TRUE(sounds->Played(c.sound));
  }
}

}  // namespace
}  // namespace board_test

// The level map: the looks of a button for each state of progress, the gift levels, the marker,
// the scroll position and limit, the row layout per screen ratio, and a built map on a
// 720 x 1280 canvas driven through prefs and taps.

#include "ui/LevelMap.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "session/GameManager.h"
#include "ui/LevelMapButton.h"
#include "ui/LevelMapList.h"

namespace level_map_test {
namespace {

using namespace engine;
using game::LevelButtonLook;
using game::LevelButtonManager;
using game::LevelLook;
using game::LevelMap;
using game::LevelSummary;
using game::RowLayout;
using game::ScrollCell;

/// The built map's row length: 80 per level.
constexpr float kRow = LevelMap::kLevelLength * LevelMap::kButtonsPerRow;

// The values are the level, its difficulty, the coin and item of its reward, and the large mark. A
// difficulty of 1 is what gives a button its hard look.
LevelSummary Hard(int level) {
  return {level, 1, 0, "x0000", false};
}

// LookFor gets the whole state as arguments, so these rules are checked without building a map.
// Progress decides first: a level up to clearLevel is cleared, the one after it is next, and
// higher ones are locked. The summary then turns a look into its hard form or adds the large mark.
TEST(LevelMapRules, ButtonLookPerState) {
  const LevelSummary plain{}, large{7, 0, 50, "x0100", true};
  // Fields left out at the end of a look keep their defaults, so {LevelLook::None} expects no
  // glow, stars, gift or marker.
  struct Case {
    const char* name;
    int level, stars, clearLevel, levelCount;
    LevelSummary summary;
    LevelButtonLook look;  // look, glow, stars, gift, marker, large
  } cases[] = {
      {"first start: level 1 is next", 1, 0, 0, 100, plain, {LevelLook::Now, true, 0, false, true}},
      {"locked", 2, 0, 0, 100, plain, {LevelLook::None, false, 0, false, false}},
      {"cleared with stars", 3, 2, 5, 100, plain, {LevelLook::Nomal, false, 2, false, false}},
      {"stars beyond three clamp", 3, 7, 5, 100, plain, {LevelLook::Nomal, false, 3}},
      {"all cleared: last level",
       100,
       3,
       100,
       100,
       plain,
       {LevelLook::Nomal, false, 3, false, true}},
      {"above the count: no summary", 101, 0, 100, 100, Hard(101), {LevelLook::None}},
      {"above the count while playing", 150, 0, 5, 100, large, {LevelLook::None}},
      {"hard next keeps its glow", 10, 0, 9, 100, Hard(10), {LevelLook::Hard, true, 0, true, true}},
      {"hard locked", 12, 0, 9, 100, Hard(12), {LevelLook::NoneHard}},
      {"hard cleared", 12, 1, 20, 100, Hard(12), {LevelLook::Hard, false, 1}},
      {"large level", 7, 0, 6, 100, large, {LevelLook::Now, true, 0, false, true, true}},
      {"no levels at all", 1, 0, 0, 0, plain, {LevelLook::None, false, 0, false, false}},
  };
  // Two rows show how the rules combine. Level 10 with 9 cleared is next, hard and a reward level,
  // so it has the hard look, the glow, the gift and the marker together. Level 100 with all 100
  // cleared has no successor, so it keeps the marker but looks cleared and has no glow.
  for (const Case& c : cases) {
    EXPECT_EQ(LevelButtonManager::LookFor(c.level, c.stars, c.clearLevel, c.levelCount, c.summary),
              c.look)
        << c.name;
  }
}

// A multiple of ten is not enough for a gift: 10, 20, 40, 60, 80 and 100 have one, 30 and 50 do
// not, and 4 does. It goes as soon as the level itself is cleared, so level 40 has it at 39
// cleared and not at 40.
TEST(LevelMapRules, GiftsOnRewardLevelsUntilCleared) {
  struct Case {
    int level, clearLevel;
    bool gift;
  } cases[] = {{4, 3, true},    {4, 4, false},  {5, 0, false},   {10, 0, true},  {20, 19, true},
               {30, 0, false},  {40, 39, true}, {40, 40, false}, {50, 0, false}, {60, 59, true},
               {60, 60, false}, {80, 10, true}, {100, 99, true}, {0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelButtonManager::HasGift(c.level, c.clearLevel), c.gift)
        << "level " << c.level << " clear " << c.clearLevel;
  }
}

// The level to play is the one after the last cleared, held at the level count: 99 of 100 gives
// 100, and so does 100. With no levels the result is 0, which is no level at all.
TEST(LevelMapRules, TargetLevelAndLocks) {
  struct Case {
    int clearLevel, levelCount, target;
  } targets[] = {{0, 100, 1}, {99, 100, 100}, {100, 100, 100}, {0, 0, 0}};
  for (const Case& c : targets)
    EXPECT_EQ(LevelMap::TargetLevel(c.clearLevel, c.levelCount), c.target);

  // The order of the rules matters. A level above the count is locked even for the editor and even
  // with 200 cleared; below that the editor opens everything, and a player gets as far as
  // clearLevel + 1.
  struct Lock {
    int level, clearLevel, levelCount;
    bool editor, locked;
  } locks[] = {{1, 0, 100, false, false},   {2, 0, 100, false, true},
               {2, 0, 100, true, false},    {101, 100, 100, false, true},
               {101, 200, 100, true, true}, {50, 60, 100, false, false}};
  for (const Lock& l : locks) {
    EXPECT_EQ(LevelMap::IsLevelLocked(l.level, l.clearLevel, l.levelCount, l.editor), l.locked)
        << l.level << " " << l.clearLevel << " " << l.editor;
  }
}

TEST(LevelMapRules, ScrollPositionLimitAndCloud) {
  // The position is 1000 cells plus 300 of padding, less 80 for each cleared level. For a cell of
  // 400 and 17 cleared that is 400000 + 300 - 1360 = 398940. It falls as the player advances, so a
  // smaller y lies nearer the higher levels.
  struct Position {
    float cellSize;
    int clearLevel;
    float y;
  } positions[] = {{400, 0, 400300}, {400, 17, 398940}, {400, 100, 392300}, {320.5f, 3, 320560}};
  for (const Position& p : positions)
    EXPECT_FLOAT_EQ(LevelMap::ScrollPositionFor(p.cellSize, p.clearLevel), p.y);

  // The second term is the canvas height less 1280, cut after the subtraction. A height of 1200.5
  // gives -79.5 and so -79; cutting the height first would give -80 and a limit of 392470.
  struct Limit {
    float cellSize, canvasHeight;
    int levelCount, limit;
  } limits[] = {
      {400, 1280, 100, 392550},        // 400000 + 0 + 550 - 8000
      {400.9f, 1560.7f, 100, 392830},  // the cell size and the height cut toward zero
      {400, 1200.5f, 100, 392471},     // -79.5 cuts to -79
      {400, 1280, 0, 400550},
  };
  for (const Limit& l : limits)
    EXPECT_EQ(LevelMap::ScrollLimitFor(l.cellSize, l.canvasHeight, l.levelCount), l.limit)
        << l.cellSize << " " << l.canvasHeight;

  // The 8000 is 100 levels of 80, and the 200000 is 500 cells of 400.
  EXPECT_EQ(LevelMap::CloudPositionFor(400, 100), (Vec2{0, 8000 - 200000 + 250}));
}

class LevelMapTest : public ui_test::UiFixture {
 protected:
  // The order matters. The manager's start runs in the first step, and only then are the level
  // count and summaries set by hand, so that start cannot replace them. The map is built from that
  // data, and its rows exist only after the second step.
  LevelMapTest() {
    gm = &scene->Root().AddChild("GameManager").AddComponent<game::GameManager>();
    engine.Step();  // the game scene's start reads no level data here
    gm->levelCount = 100;
    // Levels 10, 12 and 41 are hard, and level 7 is large with a reward of 50 coins. The tests
    // below choose their progress around these numbers.
    gm->levelSummaries = {Hard(10), Hard(12), Hard(41), {7, 0, 50, "x0100", true}};
    map = &LevelMap::Build(*canvasNode, *gm);
    // Requests to open a level are recorded in order and open no window, so a tap that was refused
    // shows as an entry that is not there.
    map->openMissionWindow = [this](int level) { opened.push_back(level); };
    engine.Step();  // the rows fill
    map->SetLevelCount();
  }

  // Changes the store only. The map shows it after RefreshButtons or LevelScrollPosSet.
  void SetClear(int clearLevel) { engine.Prefs().SetInt("CLEAR_LEVEL", clearLevel); }

  /// The live, shown button of level (null when its row is not live).
  LevelButtonManager* ButtonOf(int level) const {
    // The pool's buttons are reused for other levels as rows recycle, so a matching number is not
    // enough: the button must also be in a row that is shown now.
    for (LevelButtonManager* b : map->levelButtonPool)
      if (b->level == level && b->node().ActiveInHierarchy()) return b;
    return nullptr;
  }
  // A null node counts as not shown, so an expected false also holds for a part the button does
  // not have.
  static bool Shown(const Node* n) { return n && n->ActiveSelf(); }
  float ContentY() const { return map->scrollContents->AnchoredPosition().y; }
  // The marker lies inside the scrolled content, so its place is converted to the canvas. There y
  // is 0 in the middle and -640 at the bottom edge of a height of 1280.
  Vec2 MarkerInCanvas() const {
    return canvasNode->WorldToLocal(map->currentLevelPoint->node().WorldPosition());
  }
  // Takes the centre of the button's rectangle and not its node's position, which need not be the
  // middle.
  Vec2 CentreInCanvas(const LevelButtonManager& button) const {
    return InCanvas(button.node()).Center();
  }
  bool MarkerShown() const { return map->currentLevelPoint->node().ActiveSelf(); }
  /// Scrolls to the level to play for clearLevel, its buttons redrawn.
  void ShowLevelToPlay(int clearLevel) {
    // The buttons read their state from the store, so it is written before they are redrawn. The
    // step at the end lets the scrolled rows settle before a test measures them.
    SetClear(clearLevel);
    map->RefreshButtons();
    map->LevelScrollPosSet();
    engine.Step();
  }

  game::GameManager* gm = nullptr;
  LevelMap* map = nullptr;
  std::vector<int> opened;
};

TEST_F(LevelMapTest, FirstStartMarksLevelOneAndScrollsToIt) {
  map->LevelScrollPosSet();
  engine.Step();
  EXPECT_EQ(map->m_oShortcutBtnText->GetText(), "Level 1");
  EXPECT_FALSE(Shown(map->m_oShortcutBtnHard));
  // With nothing cleared the position is 400 * 1000 + 300 = 400300.
  EXPECT_FLOAT_EQ(ContentY(), kRow * 1000 + 300);
  LevelButtonManager* one = ButtonOf(1);
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(Shown(one->now));
  EXPECT_TRUE(Shown(one->noweffect));
  EXPECT_FALSE(Shown(one->nomal));
  EXPECT_EQ(one->levelLabel->GetText(), "1");
  EXPECT_EQ(map->currentLevelButton, one);
  // The level to play sits 340 units above the view's bottom: 300 of padding, half a level.
  EXPECT_NEAR(MarkerInCanvas().y, -640 + 340, 0.01);
  EXPECT_TRUE(Shown(ButtonOf(4)->gift));
  EXPECT_FALSE(Shown(ButtonOf(5)->gift));
  EXPECT_TRUE(Shown(ButtonOf(7)->pixelMark));
  EXPECT_EQ(ButtonOf(7)->levelRewardCoin, 50);
  EXPECT_EQ(ButtonOf(7)->levelRewardItem, "x0100");
}

TEST_F(LevelMapTest, TheLevelToPlayLandsAtTheSameHeightAfterAJump) {
  struct Case {
    int clearLevel;
    int marked;
    const char* shortcut;
    bool hardBadge;
  } cases[] = {{40, 41, "Level 41", true}, {9, 10, "Level 10", true}, {63, 64, "Level 64", false}};
  // Only LevelScrollPosSet is called after the store has changed, so the jump itself must also
  // move the marker and the glow to the new level. The height of -300 is the same one that level 1
  // has at the first start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clearLevel);
    SetClear(c.clearLevel);
    map->LevelScrollPosSet();
    engine.Step();
    EXPECT_EQ(map->m_oShortcutBtnText->GetText(), c.shortcut);
    EXPECT_EQ(Shown(map->m_oShortcutBtnHard), c.hardBadge);
    ASSERT_NE(map->currentLevelButton, nullptr);
    EXPECT_EQ(map->currentLevelButton->level, c.marked);
    EXPECT_EQ(ButtonOf(c.marked), map->currentLevelButton);
    EXPECT_NEAR(MarkerInCanvas().y, -300, 0.01);
    EXPECT_TRUE(Shown(map->currentLevelButton->noweffect));
    // The recycled rows keep the layer of the cloud and the marker over them.
    const Node& content = map->scrollContents->node();
    const Node* top = content.Child(content.ChildCount() - 1);
    EXPECT_EQ(map->comingSoonCloud->node().Parent(), top);
    EXPECT_EQ(map->currentLevelPoint->node().Parent(), top);
  }
}

TEST_F(LevelMapTest, EveryLevelClearedPointsAtTheLastOne) {
  SetClear(100);
  map->LevelScrollPosSet();
  map->RefreshButtons();
  engine.Step();
  EXPECT_EQ(map->m_oShortcutBtnText->GetText(), "Level 100");
  LevelButtonManager* last = ButtonOf(100);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(map->currentLevelButton, last);
  EXPECT_TRUE(Shown(last->nomal));
  // Goes through the whole pool, including buttons whose rows are not shown, so no leftover "now"
  // look can come back with a recycled row.
  for (LevelButtonManager* b : map->levelButtonPool) EXPECT_FALSE(Shown(b->now)) << b->level;
  // Rows hold five levels, so 101 begins the row above the last level. That row is live, and its
  // buttons must look locked although there is no such level.
  LevelButtonManager* above = ButtonOf(101);
  ASSERT_NE(above, nullptr);
  EXPECT_TRUE(Shown(above->none));
  EXPECT_EQ(above->starCount, 0);
}

// Progress first goes up to 12 and then back to 9, so RefreshButtons must also take looks away.
// Neither a jump nor a step follows: the live buttons change within the call.
TEST_F(LevelMapTest, RefreshRedrawsStarsAndHardLooksFromTheStore) {
  SetClear(12);
  engine.Prefs().SetInt("CLEAR_STAR_COUNT_2", 2);
  map->RefreshButtons();
  LevelButtonManager* two = ButtonOf(2);
  // One object is shown for each star count, not one for each star: two stars show starObject[1]
  // alone.
  EXPECT_TRUE(Shown(two->starObject[1]));
  EXPECT_FALSE(Shown(two->starObject[0]) || Shown(two->starObject[2]));
  EXPECT_TRUE(Shown(ButtonOf(10)->hard));
  EXPECT_EQ(ButtonOf(10)->difficulty, 1);
  EXPECT_TRUE(Shown(ButtonOf(12)->hard));
  EXPECT_TRUE(Shown(ButtonOf(13)->now));
  // Level 12 goes from cleared to locked and changes to the locked hard look. Level 10 becomes the
  // next one, so it keeps its hard look and gains the glow.
  SetClear(9);
  map->RefreshButtons();
  EXPECT_TRUE(Shown(ButtonOf(12)->none_hard));
  EXPECT_FALSE(Shown(ButtonOf(12)->hard));
  EXPECT_TRUE(Shown(ButtonOf(10)->hard) && Shown(ButtonOf(10)->noweffect));
}

TEST_F(LevelMapTest, FlingingPastTheLastLevelStopsAtTheLimit) {
  SetClear(90);
  map->LevelScrollPosSet();
  engine.Step();
  ASSERT_EQ(map->scrollLimit, LevelMap::ScrollLimitFor(kRow, 1280, 100));
  // With 90 cleared the content stands at 393100 and the limit is 392550, so 550 units are left. A
  // negative velocity runs toward the higher levels and would soon pass that.
  map->scrollRect->velocity = {0, -20000};
  for (int frame = 0; frame < 30; ++frame) {
    engine.Step();
    // Checked in each frame, so overshooting and springing back would fail too.
    EXPECT_GE(ContentY(), map->scrollLimit) << frame;
  }
  EXPECT_FLOAT_EQ(ContentY(), map->scrollLimit);
  // The speed has to be cleared as well, or it would go on pushing against the limit.
  EXPECT_EQ(map->scrollRect->velocity, Vec2{});
  // The marker still sits on its button.
  EXPECT_NEAR((MarkerInCanvas() - CentreInCanvas(*map->currentLevelButton)).Length(), 0, 0.01);
}

// The levels are chosen for their columns: 1 and 9 lie in the centre, 2 and 6 on the right, 4 and
// 8 on the left. The distance covers both directions, so a marker at the right height but in the
// wrong column fails.
TEST_F(LevelMapTest, TheMarkerSitsOnTheCentreOfItsButtonInEveryColumn) {
  struct Case {
    int clearLevel;
    const char* column;
  } cases[] = {{0, "centre"}, {1, "right"}, {3, "left"}, {5, "right"}, {7, "left"}, {8, "centre"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.clearLevel + 1 << ", " << c.column);
    ShowLevelToPlay(c.clearLevel);
    ASSERT_NE(map->currentLevelButton, nullptr);
    EXPECT_EQ(map->currentLevelButton->level, c.clearLevel + 1);
    EXPECT_TRUE(MarkerShown());
    EXPECT_NEAR((MarkerInCanvas() - CentreInCanvas(*map->currentLevelButton)).Length(), 0, 0.01);
  }
}

// The rows are recycled while the map glides far toward the higher levels and back: the marker
// keeps to level 6's button, and hides while no live row holds level 6.
TEST_F(LevelMapTest, TheMarkerStaysWithItsLevelWhileTheRowsRecycle) {
  ShowLevelToPlay(5);
  const float start = ContentY();
  // Pushes the map with a given velocity until done returns true, for 600 frames at most, and
  // checks in each frame with a visible marker that it lies on level 6's button. A failed ASSERT
  // leaves only this lambda, not the whole test.
  auto glide = [this](float velocity, auto done) {
    map->scrollRect->velocity = {0, velocity};
    for (int frame = 0; frame < 600 && !done(); ++frame) {
      // The speed can run down to zero before the goal is reached, so it is given again each time
      // the map has stopped.
      if (map->scrollRect->velocity == Vec2{}) map->scrollRect->velocity = {0, velocity};
      engine.Step();
      if (!MarkerShown()) continue;
      ASSERT_NE(map->currentLevelButton, nullptr);
      ASSERT_EQ(map->currentLevelButton->level, 6) << "frame " << frame;
      ASSERT_NEAR((MarkerInCanvas() - CentreInCanvas(*map->currentLevelButton)).Length(), 0, 0.01);
    }
  };
  // Twelve rows are 4800 units or 60 levels, far enough for level 6's row to be reused for other
  // levels.
  glide(-3000, [&] { return ContentY() < start - 12 * kRow; });
  EXPECT_FALSE(MarkerShown());
  EXPECT_EQ(ButtonOf(6), nullptr);
  // On the way back the marker has to find level 6 again, possibly on another pooled button than
  // before, so the check below compares it with the button that holds the level now.
  glide(3000, [&] { return ContentY() > start; });
  ASSERT_NE(ButtonOf(6), nullptr);
  EXPECT_EQ(map->currentLevelButton, ButtonOf(6));
  EXPECT_TRUE(MarkerShown());
}

// The map stops at its limit under the finger: a drag held there and let go leaves it there
// (it used to fling back toward level 1), and turning back moves it at once.
TEST_F(LevelMapTest, AtTheLimitTheMapStopsUnderTheFinger) {
  // With 95 cleared the content stands at 392700, which is 150 units before the limit of 392550.
  ShowLevelToPlay(95);
  const float limit = static_cast<float>(map->scrollLimit);
  // The finger goes from y 400 down to -400 in 20 moves of 40. These 800 units are far more than
  // the 150 left, so most of the drag happens at the limit.
  auto pushPastTheLimit = [this, limit] {
    Pointer(PointerPhase::Down, {0, 400});
    engine.Step();
    for (int i = 1; i <= 20; ++i) {
      Pointer(PointerPhase::Move, {0, 400 - 40.f * static_cast<float>(i)});
      engine.Step();
      EXPECT_GE(ContentY(), limit);
    }
    for (int frame = 0; frame < 10; ++frame) engine.Step();  // held still
  };
  pushPastTheLimit();
  Pointer(PointerPhase::Up, {0, -400});
  // Time enough for a speed left over from the drag, or a spring back, to show.
  for (int frame = 0; frame < 90; ++frame) engine.Step();
  EXPECT_FLOAT_EQ(ContentY(), limit);
  EXPECT_EQ(map->scrollRect->velocity, Vec2{});

  pushPastTheLimit();
  // The finger turns back by 120, from -400 to -280, and the content must follow by the same 120
  // at once. If the drag past the limit were still being counted, this move would only use up part
  // of it and the map would stand still.
  Pointer(PointerPhase::Move, {0, -280});
  engine.Step();
  EXPECT_NEAR(ContentY(), limit + 120, 0.01);
  Pointer(PointerPhase::Up, {0, -280});
  engine.Step();
}

TEST_F(LevelMapTest, TapsOpenOnlyOpenLevels) {
  SetClear(3);
  map->LevelScrollPosSet();
  engine.Step();
  // The marker lies over the button here, so this also shows that it does not keep the tap from
  // opening the level.
  Tap(MarkerInCanvas());  // level 4, the next to play
  ButtonOf(2)->LevelStart();
  ButtonOf(5)->LevelStart();  // locked
  map->OnTouchShortcutBtn();
  // Level 5 leaves no entry, since with 3 cleared only levels up to 4 are open. The last 4 comes
  // from the shortcut, which opens the level to play.
  EXPECT_EQ(opened, (std::vector<int>{4, 2, 4}));
  gm->csvReader.isLevelEditor = true;  // the editor opens every existing level
  ButtonOf(5)->LevelStart();
  // Level 101 is above the count of 100, so even the editor does not open it: the last entry stays
  // 5 and the total stays at 4.
  map->MissionWindowOpen(101);
  EXPECT_EQ(opened.back(), 5);
  EXPECT_EQ(opened.size(), 4u);
}

TEST_F(LevelMapTest, CloudHangsAboveTheLastLevel) {
  EXPECT_EQ(map->comingSoonCloud->AnchoredPosition(), LevelMap::CloudPositionFor(kRow, 100));
  SetClear(99);
  map->LevelScrollPosSet();
  engine.Step();
  // Both places are converted to the canvas, because the cloud and the button hang under different
  // parents and their own positions cannot be compared.
  float cloudY = canvasNode->WorldToLocal(map->comingSoonCloud->node().WorldPosition()).y;
  float lastY = canvasNode->WorldToLocal(ButtonOf(100)->node().WorldPosition()).y;
  EXPECT_NEAR(cloudY - lastY, 140, 0.01);
}

// A jump toward higher levels leaves the head row holding the active area's near end, and one
// back toward level 1 the tail row holding its far end; from CL 17 one row more is moved over.
TEST_F(LevelMapTest, FromLevel17AJumpNudgesOneRowTheWayItWent) {
  // Turns a position along the content into a row index by taking off the 300 of padding and
  // dividing by the row length: 400300 gives row 1000, which is level 1's. Indices fall toward the
  // higher levels.
  auto rowAt = [](float u) { return static_cast<int>(std::floor((u - 300) / kRow)); };
  // The nudge depends on where the jump ends, not on where it starts: ending at 17, 30 or 60 gives
  // 1, ending at 5, 12 or 16 gives 0.
  struct Case {
    int from, to, nudge;
  } cases[] = {{0, 60, 1}, {60, 30, 1}, {30, 16, 0}, {16, 17, 1}, {17, 5, 0}, {5, 12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    SetClear(c.from);
    // The first jump only brings the map to its starting place. No step follows the second one, so
    // the rows are checked just as the jump left them.
    map->LevelScrollPosSet();
    SetClear(c.to);
    map->LevelScrollPosSet();
    // The front cell is the head, with the lowest index, and the back cell is the tail. One row
    // more toward the higher levels is therefore one less at the front, and toward level 1 one
    // more at the back.
    const auto& cells = map->scrollController->Cells();
    if (c.to > c.from)
      EXPECT_EQ(cells.front()->dataIndex, rowAt(map->scrollController->ActiveHeadEdge()) - c.nudge);
    else
      EXPECT_EQ(cells.back()->dataIndex, rowAt(map->scrollController->ActiveTailEdge()) + c.nudge);
  }
}

TEST_F(LevelMapTest, RowsNarrowOnTallScreens) {
  ScrollCell& row = *map->scrollController->Cells().front()->node().GetComponent<ScrollCell>();
  // The ratio is rounded to four decimals before it is used: 1.77776 counts as 1.7778 and narrows
  // the row, while 1.77774 counts as 1.7777 and keeps the fixed 400. At 1.7778 the formula gives
  // nearly 400 and 33 as well, so the layout does not jump at the change.
  struct Case {
    float ratio;
    RowLayout layout;
  } cases[] = {
      {16.f / 9, {880 - 270 * 1.7778f, 71.4f - 21.6f * 1.7778f, -(71.4f - 21.6f * 1.7778f)}},
      {1.77776f, {880 - 270 * 1.7778f, 71.4f - 21.6f * 1.7778f, -(71.4f - 21.6f * 1.7778f)}},
      {2.1667f, {880 - 270 * 2.1667f, 71.4f - 21.6f * 2.1667f, -(71.4f - 21.6f * 2.1667f)}},
      {1.77774f, {400, 33, -33}},
      {1.5f, {400, 33, -33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    RowLayout got = row.LayoutFor(c.ratio);
    // The tolerance is tight enough to notice the rounding: using 1.77776 unrounded would make the
    // width differ by about 0.011.
    EXPECT_NEAR(got.backgroundWidth, c.layout.backgroundWidth, 1e-3);
    EXPECT_NEAR(got.leftX, c.layout.leftX, 1e-4);
    EXPECT_NEAR(got.rightX, c.layout.rightX, 1e-4);
    // LayoutFor only computes, and ResolutionSet puts the result on the row's background and its
    // side buttons.
    row.ResolutionSet(c.ratio);
    EXPECT_NEAR(row.background->SizeDelta().x, got.backgroundWidth, 1e-4);
    EXPECT_NEAR(row.levelButtonsLeft.front()->AnchoredPosition().x, got.leftX, 1e-4);
    EXPECT_NEAR(row.levelButtonsRight.front()->AnchoredPosition().x, got.rightX, 1e-4);
  }
  // The ratio it already has changes nothing, even a width moved by hand.
  row.background->SetSizeDelta({123, row.background->SizeDelta().y});
  // This must be the ratio of the last case above, 1.5, because the row skips the work only for
  // the ratio it was given last.
  row.ResolutionSet(1.5f);
  EXPECT_EQ(row.background->SizeDelta().x, 123);
}

}  // namespace
}  // namespace level_map_test

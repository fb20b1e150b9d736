// The level clear over the real game scene: stars strictly above the thresholds, the coin box,
// first clear against replay with the clear rewards and the reward gauge, the bonus bubbles
// and their points, the touch skip, and the clear window's buttons.

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "app/PlayControl.h"
#include "board/PoolManager.h"
#include "common/CSlider.h"
#include "data/LevelCatalog.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "progress/ItemLabel.h"
#include "progress/LobbyEvents.h"
#include "session/GameManager.h"
#include "session/PiggyAnimator.h"
#include "shooter/BubbleShooter.h"
#include "support/CaseNames.h"
#include "ui/UIManager.h"

namespace {

using test_support::PrintTo;

using game::GameManager;
using game::Window;

TEST(ClearRules, StarsAreEarnedStrictlyAboveTheThresholds) {
  const std::array<int, 3> thresholds{1000, 2000, 3000};
  const struct {
    int score, stars;
  } cases[] = {{0, 0}, {1000, 0}, {1001, 1}, {2000, 1}, {3000, 2}, {3001, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(GameManager::StarsFor(c.score, thresholds), c.stars) << c.score;
}

TEST(ClearRules, TheRewardGaugeFillsBetweenTheRewardLevelsAround) {
  const std::vector<int> levels{4, 10, 20, 40, 60};
  const struct {
    int taken, level;
    float fill;
  } cases[] = {{0, 0, 0},    {0, 3, 0.75f}, {0, 4, 1},     {1, 4, 0},
               {1, 7, 0.5f}, {2, 15, 0.5f}, {4, 50, 0.5f}, {5, 70, 1}};  // all paid: full
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(GameManager::ClearGauge(levels, c.taken, c.level), c.fill)
        << c.taken << " " << c.level;
}

// A level of the shipped data in play, ready to shoot.
class ClearTest : public testing::Test {
 protected:
  void Start(int level) {
    app::GameSceneSettings settings;
    settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
    settings.level = level;
    app::RegisterGameScene(engine.Scenes(), settings);
    scene = engine.Scenes().LoadScene(app::kGameSceneName);
    gm = scene->FindObjectOfType<GameManager>(true);
    ASSERT_TRUE(app::RunUntilReady(engine, *gm, 30));
    ASSERT_EQ(gm->CurrentWindow(), Window::InGame);
  }

  /// The clear with this score (and shots left), run until the window settles.
  void Clear(int score, int shotsLeft = 0) {
    gm->score = score;
    gm->Context().shooter->leftBubbleCount = shotsLeft;
    gm->LevelClear();
    Settle();
  }
  void Settle() {
    EXPECT_TRUE(engine.RunUntil(
        [this] {
          const Window window = gm->CurrentWindow();
          return !gm->isClearAim && (window == Window::Clear || window == Window::ClearReward);
        },
        30));
  }
  int Pref(const std::string& key) { return engine.Prefs().GetInt(key, -1); }
  void Press(const char* handler) {
    for (engine::Button* button : engine::FindButtonsBoundTo(*scene, handler))
      if (button->node().ActiveInHierarchy()) return button->Invoke();
    ADD_FAILURE() << "no shown button calls " << handler;
  }

  engine::Engine engine{engine::EngineConfig{{720, 1280, {0, 0, 720, 1280}}, {}}};
  engine::Scene* scene = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(ClearTest, TheCoinBoxGrowsAboveLevel21UpToItsCapacity) {
  Start(1);
  gm->starScore = {1000, 2000, 3000};
  const struct {
    int level, difficulty, score, inBox, changes;
  } cases[] = {
      {22, 1, 5000, 0, 15}, {22, 0, 5000, 0, 10}, {22, 0, 1500, 7, 10},
      {21, 1, 5000, 0, 0},  {22, 0, 500, 4, 4},   {30, 0, 5000, 495, 500},
  };
  for (const auto& c : cases) {
    gm->level = c.level;
    gm->levelDifficulty = c.difficulty;
    gm->score = c.score;
    engine.Prefs().SetInt("COIN_BOX_CHANGES", c.inBox);
    gm->ResultCalculate();
    EXPECT_EQ(gm->nChanges, c.changes) << c.level << " " << c.score;
    EXPECT_EQ(gm->bIsNeedCoinFX, c.changes != c.inBox);
  }
}

TEST_F(ClearTest, ADailyMissionLeavesTheCoinBoxAsItIs) {
  Start(1);
  gm->level = 30;
  gm->starScore = {1000, 2000, 3000};
  gm->score = 5000;
  engine.Prefs().SetInt("COIN_BOX_CHANGES", 40);
  gm->Context().windowStack->isPlayingDailyMission = true;
  gm->ResultCalculate();
  EXPECT_EQ(gm->starCount, 0);
  EXPECT_EQ(gm->nChanges, 40);
  EXPECT_FALSE(gm->bIsNeedCoinFX);
}

// A daily mission's level number is no main level: clearing mission level 10 past "CLEAR_LEVEL"
// 9 sets its type's flag and nothing of the main levels' progress, their clear reward included.
TEST_F(ClearTest, ADailyMissionClearSetsItsFlagAndNoLevelProgress) {
  Start(1);
  engine.Prefs().SetInt("CLEAR_LEVEL", 9);
  gm->level = 10;
  gm->starScore = {1000, 2000, 3000};
  gm->Context().windowStack->isPlayingDailyMission = true;
  gm->Context().windowStack->dailyMissionType = 2;
  Clear(5000);
  EXPECT_EQ(gm->CurrentWindow(), Window::Clear);
  EXPECT_TRUE(engine.Prefs().GetBool("IS_CLEAR_HARD_MISSION", false));
  EXPECT_FALSE(engine.Prefs().GetBool("IS_CLEAR_NORMAL_MISSION", false));
  EXPECT_EQ(Pref("CLEAR_LEVEL"), 9);
  for (const char* key : {"CLEAR_REWARD", "CLEAR_STAR_COUNT_10", "TOTAL_STAR"})
    EXPECT_FALSE(engine.Prefs().HasKey(key)) << key;
}

// The score, the reward gauge, retry and next belong to the main levels: a daily mission's
// clear window hides them, and the next level's clear window shows them again.
TEST_F(ClearTest, ADailyMissionClearHidesTheLevelPartsOnlyForItself) {
  Start(1);
  ASSERT_EQ(gm->clearLevelOnly.size(), 4u);
  ASSERT_EQ(gm->clearDailyOnly.size(), 1u);
  for (bool daily : {true, false}) {
    gm->Context().windowStack->isPlayingDailyMission = daily;
    gm->ResultCalculate();
    for (engine::Node* part : gm->clearLevelOnly)
      EXPECT_EQ(part->ActiveSelf(), !daily) << part->name << (daily ? " daily" : " level");
    EXPECT_EQ(gm->clearDailyOnly[0]->ActiveSelf(), daily);
  }
}

// The coin box animation between the clear show and the clear window.
class CoinBoxFxTest : public ClearTest {
 protected:
  /// A clear of the level with three stars and the box holding fill; run until the animation
  /// shows (or the clear window, when there is none).
  void ClearWithBox(int level, int fill, int difficulty = 0) {
    engine.Prefs().SetInt("COIN_BOX_CHANGES", fill);
    engine.Prefs().SetInt("CLEAR_LEVEL", level);  // a replay: no reward window
    Start(level);
    gm->levelDifficulty = difficulty;
    gm->starScore = {0, 0, 0};
    totalStars = engine.Prefs().GetInt("TOTAL_STAR", 0);
    gm->LevelClear();
    ASSERT_TRUE(engine.RunUntil(
        [this] { return gm->coinBoxFxWindow->ActiveSelf() || gm->clearWindow->ActiveSelf(); }, 20));
  }
  std::string Count(size_t label) { return gm->coinBoxLabels.at(label)->GetText(); }
  int StarsShown() {
    return static_cast<int>(std::count_if(gm->coinBoxStars.begin(), gm->coinBoxStars.end(),
                                          [](engine::Node* star) { return star->ActiveSelf(); }));
  }
  int totalStars = 0;
};

TEST_F(CoinBoxFxTest, AClearThatFillsTheBoxShowsTheStarsLandingInThePiggy) {
  ClearWithBox(22, 495, 1);
  ASSERT_TRUE(gm->coinBoxFxWindow->ActiveSelf());
  EXPECT_FALSE(gm->clearWindow->ActiveSelf());
  EXPECT_TRUE(gm->coinBoxPiggyNormal->node().ActiveSelf());
  EXPECT_FALSE(gm->coinBoxPiggyFull->node().ActiveSelf());
  EXPECT_TRUE(gm->isPiggyFullThisTime);
  EXPECT_EQ(gm->nCoinBoxChanges, 500);
  EXPECT_EQ(gm->coinBoxPiggyNormal->StarCount(), 3);
  EXPECT_EQ(Count(0), "495");
  EXPECT_EQ(Count(1), "495");
  EXPECT_EQ(StarsShown(), 0);

  // One star every half second, then the new fill; a second more and the clear window.
  engine.RunSeconds(0.55);
  EXPECT_EQ(StarsShown(), 1);
  EXPECT_TRUE(gm->coinBoxPiggyNormal->coin->ActiveSelf()) << "a coin drops into the slot";
  // It falls from above the piggy into its slot, 205 over the piggy's feet in the layout.
  engine::Node& coin = *gm->coinBoxPiggyNormal->coin;
  EXPECT_GT(coin.Rect()->AnchoredPosition().y, 205);
  engine.RunSeconds(0.5);
  EXPECT_EQ(StarsShown(), 2);
  EXPECT_EQ(Count(0), "495");
  EXPECT_EQ(gm->CurrentWindow(), Window::PiggyFx);
  engine.RunSeconds(0.5);
  EXPECT_EQ(StarsShown(), 3);
  EXPECT_EQ(Count(0), "500");
  EXPECT_EQ(Count(1), "500");
  EXPECT_TRUE(gm->coinBoxFxWindow->ActiveSelf());
  engine.RunSeconds(1.05);
  EXPECT_FALSE(gm->coinBoxFxWindow->ActiveSelf());
  EXPECT_EQ(gm->coinBoxPiggyNormal->StarCount(), -1);
  EXPECT_FALSE(coin.ActiveSelf());
  EXPECT_FLOAT_EQ(coin.Rect()->AnchoredPosition().y, 205);
  Settle();
  EXPECT_TRUE(gm->clearWindow->ActiveSelf());
  EXPECT_EQ(Pref("COIN_BOX_CHANGES"), 500);
  EXPECT_EQ(Pref("TOTAL_STAR"), totalStars + 3);

  // The mark lasts until the next level starts.
  EXPECT_TRUE(gm->isPiggyFullThisTime);
  Press("OnButton_Game_Clear_Retry");
  ASSERT_TRUE(engine.RunUntil([this] { return gm->CurrentWindow() == Window::GameReady; }, 10));
  ASSERT_TRUE(app::RunUntilReady(engine, *gm, 30));
  EXPECT_FALSE(gm->isPiggyFullThisTime);
}

TEST_F(CoinBoxFxTest, AClearThatLeavesTheBoxGoesStraightToTheClearWindow) {
  for (auto [level, fill] : {std::pair{22, 500}, std::pair{21, 0}}) {
    ClearWithBox(level, fill);
    EXPECT_FALSE(gm->coinBoxFxWindow->ActiveSelf()) << level;
    EXPECT_TRUE(gm->clearWindow->ActiveSelf()) << level;
    EXPECT_FALSE(gm->isPiggyFullThisTime) << level;
    Settle();
    EXPECT_EQ(Pref("COIN_BOX_CHANGES"), fill) << level;
  }
}

TEST_F(CoinBoxFxTest, ABankFullBeforeShowsTheFullPiggyAndIsNotFilledAgain) {
  ClearWithBox(22, 500);  // no animation of its own: the fill stays
  Settle();
  gm->StartCoinBoxFX(500, 2);
  EXPECT_TRUE(gm->coinBoxPiggyFull->node().ActiveSelf());
  EXPECT_FALSE(gm->coinBoxPiggyNormal->node().ActiveSelf());
  EXPECT_EQ(gm->coinBoxPiggyFull->StarCount(), 2);
  EXPECT_FALSE(gm->isPiggyFullThisTime);
  gm->OnTouchCoinBoxFXSkipBtn();
  EXPECT_EQ(gm->coinBoxPiggyFull->StarCount(), -1);
  EXPECT_FALSE(gm->coinBoxFxWindow->ActiveSelf());
}

TEST_F(CoinBoxFxTest, TheSkipEndsTheAnimationOnceAndThenDoesNothing) {
  ClearWithBox(23, 120);
  ASSERT_TRUE(gm->coinBoxFxWindow->ActiveSelf());
  engine.RunSeconds(0.2);  // before the window takes its name
  Press("OnButton_Game_PiggySkip");
  EXPECT_FALSE(gm->coinBoxFxWindow->ActiveSelf());
  EXPECT_EQ(gm->coinBoxPiggyNormal->StarCount(), -1);
  ASSERT_TRUE(engine.RunUntil([this] { return gm->clearWindow->ActiveSelf(); }, 5));
  // The clear window has started: skips now change nothing, however they come.
  for (int skip = 0; skip < 2; ++skip) {
    gm->OnTouchCoinBoxFXSkipBtn();
    engine.RunSeconds(0.5);
  }
  Settle();
  EXPECT_EQ(gm->CurrentWindow(), Window::Clear);
  EXPECT_EQ(Pref("COIN_BOX_CHANGES"), 130);
  EXPECT_EQ(Pref("TOTAL_STAR"), totalStars + 3);  // stored once
  gm->OnTouchCoinBoxFXSkipBtn();
  engine.RunSeconds(1);
  EXPECT_EQ(gm->CurrentWindow(), Window::Clear);
  EXPECT_EQ(Pref("TOTAL_STAR"), totalStars + 3);
}

// Reward levels 4, 10, 20, 40, 60 …: a first clear fills the gauge and, on a reward level,
// hands out its item; a replay only adds its stars.
struct RewardCase {
  const char* name;
  int level, clearedBefore, rewardsTaken, bestBefore, stars;
  float gaugeAfter;
  int rewardItem;  // -1 none, 4 any (random)
};

class ClearRewardTest : public ClearTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(ClearRewardTest, FirstClearAndReplayStoreAndReward) {
  const RewardCase c = GetParam();
  engine.Prefs().SetInt("CLEAR_LEVEL", c.clearedBefore);
  engine.Prefs().SetInt("CLEAR_REWARD", c.rewardsTaken);
  engine.Prefs().SetInt("CLEAR_STAR_COUNT_" + std::to_string(c.level), c.bestBefore);
  engine.Prefs().SetInt("TOTAL_STAR", 10);
  Start(4);
  gm->level = c.level;
  gm->clearRewardLevel = game::LevelCatalog::ClearRewardLevels(100);
  gm->starScore = {1000, 2000, 3000};
  const auto stockBefore = gm->Context().shooter->specialBubbleCount;
  Clear(c.stars * 1000 + 1);

  EXPECT_EQ(gm->starCount, c.stars);
  EXPECT_EQ(Pref("CLEAR_LEVEL"), std::max(c.level, c.clearedBefore));
  EXPECT_EQ(Pref("CLEAR_STAR_COUNT_" + std::to_string(c.level)), std::max(c.bestBefore, c.stars));
  EXPECT_EQ(Pref("TOTAL_STAR"), 10 + c.stars);
  EXPECT_NEAR(gm->ClearSlider->Percent(), c.gaugeAfter, 1e-4);
  const bool rewarded = c.rewardItem >= 0;
  EXPECT_EQ(Pref("CLEAR_REWARD"), c.rewardsTaken + (rewarded ? 1 : 0));
  EXPECT_EQ(gm->CurrentWindow(), rewarded ? Window::ClearReward : Window::Clear);
  EXPECT_EQ(gm->CurrentPhase(), game::Phase::ClearShow);
  EXPECT_EQ(gm->clearRewardWindow->ActiveSelf(), rewarded);
  int granted = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int more =
        gm->Context().shooter->specialBubbleCount[k] - stockBefore[k] - gm->rewardItem[k];
    granted += more;
    if (more > 0 && c.rewardItem < 4) {
      EXPECT_EQ(static_cast<int>(k), c.rewardItem);
    }
  }
  EXPECT_EQ(granted, rewarded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ClearRewardTest,
    testing::Values(RewardCase{"FirstClearOf4GivesABomb", 4, 3, 0, 0, 2, 1, 0},
                    RewardCase{"ReplayGivesNothingAndKeepsTheBest", 4, 10, 2, 3, 1, 0, -1},
                    RewardCase{"Between4And10TheGaugeIsHalf", 7, 6, 1, 0, 3, 0.5f, -1},
                    RewardCase{"At10ARainbow", 10, 9, 1, 0, 3, 1, 1},
                    RewardCase{"At20ALaser", 20, 19, 2, 0, 3, 1, 3},
                    RewardCase{"At40ALightningEvenWithoutAStar", 40, 39, 3, 0, 0, 1, 2},
                    RewardCase{"At60ARandomItem", 60, 59, 4, 0, 3, 1, 4},
                    RewardCase{"Between40And60TheGaugeIsHalf", 50, 49, 4, 0, 3, 0.5f, -1}),
    test_support::CaseName<RewardCase>);

TEST_F(ClearTest, ShotsLeftAreFiredAsBonusBubblesGaugesCashedInAndTheRewardPaid) {
  Start(1);
  gm->Context().shooter->itemGaugeValue = {1, 0.5f};
  gm->rewardCoin = 30;
  gm->rewardItem = {0, 2, 0, 0};
  const int coins = gm->coin;
  const int rainbows = gm->Context().shooter->specialBubbleCount[1];
  Clear(2000, 8);
  EXPECT_EQ(gm->coin, coins + 30);  // the level's own reward, paid once
  EXPECT_EQ(gm->Context().shooter->specialBubbleCount[1], rainbows + 2);
  // The window lists what it paid: the coins and the rainbows, nothing else.
  const char* shown[] = {"x30", nullptr, "x2", nullptr, nullptr};
  for (size_t i = 0; i < 5; ++i) {
    engine::Node* entry = gm->clearRewardEntries[i];
    EXPECT_EQ(entry->ActiveSelf(), shown[i] != nullptr) << i;
    if (shown[i]) {
      EXPECT_EQ(entry->Find("Label")->GetComponent<engine::Text>()->GetText(), shown[i]);
    }
  }
  EXPECT_EQ(gm->bonusShotCount, 8);
  EXPECT_EQ(gm->Context().shooter->leftBubbleCount, 0);
  EXPECT_EQ(gm->score, 2000 + 8 * 500 + 1000);
  EXPECT_EQ(gm->Context().shooter->itemGaugeValue[0], 0);
  EXPECT_TRUE(gm->clearWindow->ActiveSelf());
}

TEST_F(ClearTest, EveryShotLeftScoresEvenWithoutAFreeBubbleToShowIt) {
  Start(1);
  gm->Context().pools->dropBubblePool.clear();  // every falling bubble in use
  const int shown = gm->displayScore;
  Clear(2000, 3);
  EXPECT_EQ(gm->bonusShotCount, 3);
  EXPECT_EQ(gm->score, 2000 + 3 * 500);
  EXPECT_EQ(gm->displayScore, shown + 3 * 500);
}

// The top edge of a node of the clear window in the window body's space.
float Top(engine::Node& node, engine::Node& body) {
  engine::Vec2 corners[4];
  node.Rect()->GetCornersIn(body, corners);
  return corners[1].y;
}
float Bottom(engine::Node& node, engine::Node& body) {
  engine::Vec2 corners[4];
  node.Rect()->GetCornersIn(body, corners);
  return corners[0].y;
}

TEST_F(ClearTest, TheRewardBoxShowsOnlyWithARewardAndTheWindowClosesUpWithoutIt) {
  Start(1);
  engine::Node& body = *gm->clearWindow->Find("Popup");
  engine::Node& box = *body.Find("Reward");
  engine::Node& gauge = *body.Find("Gauge");
  engine::Node& next = *body.Find("Next");
  gm->rewardCoin = 30;
  Clear(2000);
  ASSERT_TRUE(box.ActiveSelf());
  const float withReward = body.Rect()->SizeDelta().y;
  const float gap = Bottom(gauge, body) - Top(box, body);
  EXPECT_GT(gap, 0) << "the box sits under the gauge";
  EXPECT_NEAR(Bottom(box, body) - Top(next, body), gap, 8) << "and as far above the buttons";

  for (int pass = 0; pass < 2; ++pass) {  // no reward, again and again: the same window
    gm->clearWindow->SetActive(false);
    gm->clear = false;
    gm->rewardCoin = 0;
    gm->rewardItem = {};
    Clear(2000);
    EXPECT_FALSE(box.ActiveSelf());
    EXPECT_LT(body.Rect()->SizeDelta().y, withReward);
    EXPECT_NEAR(Bottom(gauge, body) - Top(next, body), gap, 1e-3f) << "the buttons move up";
  }

  gm->clearWindow->SetActive(false);
  gm->clear = false;
  gm->rewardItem = {0, 0, 1, 0};
  Clear(2000);
  EXPECT_TRUE(box.ActiveSelf());
  EXPECT_FLOAT_EQ(body.Rect()->SizeDelta().y, withReward);
}

TEST_F(ClearTest, ATouchSkipsTheShowAndWhatIsNotYetFiredEarnsNothing) {
  Start(1);
  gm->score = 2000;
  gm->Context().shooter->leftBubbleCount = 8;
  gm->Context().shooter->itemGaugeValue = {1, 0};
  gm->LevelClear();
  engine.RunSeconds(0.5);
  Press("OnButton_Game_Clear_Skip");
  Settle();
  EXPECT_EQ(gm->bonusShotCount, 0);
  EXPECT_EQ(gm->score, 2000);
  EXPECT_TRUE(gm->clearWindow->ActiveSelf());
  EXPECT_FALSE(gm->window_touchskip->ActiveSelf());
}

// The clear window's buttons wait for the show, then lead on. Level 0 stands for the last
// level of the shipped data.
struct ButtonCase {
  const char* name;
  const char* handler;
  int level;
  Window window;
  int levelAfter;
};

class ClearButtonTest : public ClearTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ClearButtonTest, LeadsOnOnceTheShowIsOver) {
  const ButtonCase c = GetParam();
  int shippedLevels = 0;
  std::ifstream(PLINKWHIRL_SOURCE_DATA_DIR "/LevelCount.txt") >> shippedLevels;
  const int level = c.level > 0 ? c.level : shippedLevels;
  const int levelAfter = c.levelAfter > 0 ? c.levelAfter : shippedLevels;
  engine.Prefs().SetInt("CLEAR_LEVEL", level);  // a replay: no reward window
  // Every introduction shown before: the buttons alone decide where they lead.
  for (const game::lobby::Introduction& row : game::lobby::kIntroductions)
    engine.Prefs().SetBool(std::string(row.shownOnce.name), true);
  Start(level);
  gm->starScore = {0, 0, 0};  // three stars land
  gm->LevelClear();
  ASSERT_TRUE(engine.RunUntil([&] { return gm->clearWindow->ActiveSelf(); }, 10));
  ASSERT_TRUE(gm->isClearAim);
  Press(c.handler);  // still animating: ignored
  EXPECT_TRUE(gm->clearWindow->ActiveSelf());
  Settle();
  Press(c.handler);
  EXPECT_TRUE(engine.RunUntil([&] { return gm->CurrentWindow() == c.window; }, 10));
  EXPECT_EQ(gm->level, levelAfter);
  EXPECT_FALSE(gm->clearWindow->ActiveSelf());
  if (c.window != Window::GameReady) return;
  // The level starts again with the shooter's pictures the clear emptied.
  ASSERT_TRUE(app::RunUntilReady(engine, *gm, 30));
  EXPECT_FALSE(gm->clear);
  for (engine::SpriteRenderer* picture : gm->Context().shooter->bubbleSprite)
    EXPECT_NE(picture->sprite, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ClearButtonTest,
    testing::Values(
        ButtonCase{"NextPlaysTheNextLevel", "OnButton_Game_Clear_Next", 2, Window::GameReady, 3},
        ButtonCase{"RetryPlaysTheLevelAgain", "OnButton_Game_Clear_Retry", 2, Window::GameReady, 2},
        ButtonCase{"CloseGoesToTheLobby", "OnButton_Game_Clear_Close", 2, Window::Main, 2},
        ButtonCase{"NextAfterTheLastLevelGoesToTheLobby", "OnButton_Game_Clear_Next", 0,
                   Window::Main, 0}),
    test_support::CaseName<ButtonCase>);

TEST_F(ClearTest, TheRewardWindowsCloseCountsTheItemInAndReturnsToTheClearWindow) {
  engine.Prefs().SetInt("CLEAR_LEVEL", 3);
  engine.Prefs().SetInt("CLEAR_REWARD", 0);
  Start(4);
  Clear(0);
  ASSERT_EQ(gm->CurrentWindow(), Window::ClearReward);
  const int stock = gm->Context().shooter->specialBubbleCount[0];
  Press("OnButton_Game_Reward_Close");
  EXPECT_TRUE(engine.RunUntil([&] { return gm->CurrentWindow() == Window::Clear; }, 10));
  EXPECT_FALSE(gm->clearRewardWindow->ActiveSelf());
  EXPECT_EQ(gm->clearRewardItemLabel->count->GetText(), std::to_string(stock));
}

// The season pass counts only the stars above the level's best before this clear (then stored),
// from level 32 on, twice on a hard level; the clear window's badges show the new stars.
struct PassCase {
  const char* name;
  int level, difficulty, bestBefore, stars, exp;
  const char* badge;  // the badges' picture; none when no EXP is earned
};

class ClearPassTest : public ClearTest, public testing::WithParamInterface<PassCase> {};

TEST_P(ClearPassTest, NewStarsFillTheSeasonPass) {
  const PassCase c = GetParam();
  engine.Prefs().SetInt("CLEAR_STAR_COUNT_" + std::to_string(c.level), c.bestBefore);
  Start(1);
  gm->level = c.level;
  gm->levelDifficulty = c.difficulty;
  gm->starScore = {1000, 2000, 3000};
  Clear(c.stars * 1000 + 1);

  EXPECT_EQ(Pref("PP_Total_Exp"), c.exp);
  EXPECT_EQ(Pref("CLEAR_STAR_COUNT_" + std::to_string(c.level)), std::max(c.bestBefore, c.stars));
  const engine::Node* badges = scene->Find("LevelPopupCanvas/ClearWindow/Popup/PassBadges");
  ASSERT_NE(badges, nullptr);
  int shown = 0;
  for (const auto& badge : badges->Children()) {
    if (!badge->ActiveSelf()) continue;
    ++shown;
    EXPECT_EQ(badge->GetComponent<engine::Image>()->SpriteName(), c.badge);
  }
  EXPECT_EQ(shown, c.exp > 0 ? c.stars - c.bestBefore : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ClearPassTest,
    testing::Values(PassCase{"Hard40ThreeStarsAfterOne", 40, 1, 1, 3, 4, "UI_PP_Badge_Exp2"},
                    PassCase{"Level32FirstClear", 32, 0, 0, 2, 2, "UI_PP_Badge_Exp"},
                    PassCase{"Level31EarnsNothing", 31, 0, 0, 3, 0, ""},
                    PassCase{"NoBetterThanTheBest", 45, 0, 3, 3, 0, ""}),
    test_support::CaseName<PassCase>);

}  // namespace

// Running out of shots in the real game scene with its own windows: the continues' prices and
// contents, the video continue once per level, ten more shots, the fail window's retry and
// close, and the item window's purchase. Virtual clock; the test ads grant every video.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/BoardEffects.h"
#include "board/CellManager.h"
#include "board/DropBubbleControl.h"
#include "board/PoolManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/LanguageManager.h"
#include "ui/UIManager.h"

namespace {

using game::GameManager;
using game::Window;
using game::WindowName;

// Every test starts in level 1 of the real scene with the InGame window up and nothing bought: the
// constructor loads the scene and steps the engine until the first start has got that far. The
// tests then end turns with RunOutOfShots, press buttons by node path through Click, and read
// coins, shots, stock and recorded sounds back from the live objects. State carries over between
// the cases of one test, so a case that needs a clean start has to restore it itself.
class FailTest : public testing::Test {
 protected:
  FailTest() {
    auto sound = std::make_unique<engine::RecordingAudio>();
    // The raw pointer has to be taken before the move, because SetAudio receives the ownership and
    // leaves `sound` empty.
    audio = sound.get();
    engine.SetAudio(std::move(sound));
    engine.Scenes().Register(app::kGameSceneName, [](engine::Scene& scene) {
      app::GameSceneSettings settings;
      settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
      app::BuildGameScene(scene, settings);
    });
    engine::Scene* scene = engine.Scenes().LoadScene(app::kGameSceneName);
    gm = scene->FindObjectOfType<GameManager>(true);
    ui = scene->FindObjectOfType<game::UIManager>(true);
    // A fresh profile: the first start goes straight into level 1.
    EXPECT_TRUE(RunUntilWindow(Window::InGame, 60));
    EXPECT_EQ(gm->level, 1);
  }

  // The window is tested before each step, so a window already up costs no frame, and once more
  // after the loop, so one reached by the last step still counts. At 60 frames a second, `seconds`
  // of 1 allows at most 60 steps.
  bool RunUntilWindow(Window window, double seconds) {
    for (int frame = 0; frame < seconds * 60 && ui->currentWindow != window; ++frame) engine.Step();
    return ui->currentWindow == window;
  }

  /// The last shot's turn ends: the window it leads to, once it takes input.
  WindowName RunOutOfShots() {
    gm->OnTouchOutOfShots();
    // The turn must be over and the window past both InGame and Opening, since buttons pressed
    // during Opening are dropped. After 300 frames without that, the current window is returned as
    // it is and the caller's comparison fails.
    for (int frame = 0; frame < 5 * 60; ++frame) {
      engine.Step();
      if (!gm->nextTurning && ui->currentWindow != Window::Opening &&
          ui->currentWindow != Window::InGame)
        return ui->currentWindow;
    }
    return ui->currentWindow;
  }

  // ASSERT_NE needs a function returning void, and its failure leaves Click but not the calling
  // test. Invoke runs the button's action directly, without a pointer event or a hit test.
  static void Click(engine::Node* root, const std::string& path) {
    engine::Node* node = root->Find(path);
    ASSERT_NE(node, nullptr) << path;
    node->GetComponent<engine::Button>()->Invoke();
  }
  // CoinUp takes a change and not a balance: with 1 coin held, SetCoins(70) adds 69. The change
  // may be negative.
  void SetCoins(int coins) { gm->CoinUp(coins - gm->coin); }
  int Shots() const { return gm->Context().shooter->leftBubbleCount; }
  // Returned by value, so a `before` taken from it keeps the old counts while the shooter's own
  // array changes.
  std::array<int, 4> Stock() const { return gm->Context().shooter->specialBubbleCount; }
  // Counts from the start of the test or from the last `effects.clear()`, so a test that doesn't
  // clear compares against an earlier count.
  int Sounds(const std::string& clip) const {
    auto clips = audio->EffectClips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
  }
  engine::Node* Content(int n) const { return gm->moveMoreContents[static_cast<size_t>(n)]; }

  // Owns the scene and the audio that the pointers below refer to.
  engine::Engine engine;
  engine::RecordingAudio* audio = nullptr;
  GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;
};

TEST_F(FailTest, AContinueNeedsMoreCoinsThanItsPrice) {
  struct Case {
    // `taken` is the number of continues already used, which selects the offer and its price;
    // `coins` is the balance when Buy is pressed.
    int taken, coins;
    bool bought;
    std::array<int, 4> items;  // stock added
  };
  // Each price is tried at the exact balance and one coin above it. With 70 coins the first offer,
  // priced 70, is refused; with 71 it is bought and 1 coin is left. The same holds for 140 and
  // 210.
  const Case cases[] = {
      {0, 70, false, {}},           {0, 71, true, {}},   {2, 140, false, {}},
      {2, 141, true, {1, 0, 0, 0}}, {3, 210, false, {}}, {3, 211, true, {1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "continue " << c.taken << " with " << c.coins);
    // Setting the counter directly brings up the third or fourth offer without buying the ones
    // before it.
    gm->moveMoreCount = c.taken;
    ASSERT_EQ(RunOutOfShots(), Window::OutOfShot);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Content(n)->ActiveSelf(), n == c.taken);
    // Exactly one, because the recorded effects are cleared at the end of each case.
    EXPECT_EQ(Sounds("outshotSound"), 1);
    SetCoins(c.coins);
    const std::array<int, 4> before = Stock();
    Click(Content(c.taken), "Buy");
    // The balance in a buying row is the price plus one, so the remainder is 1 in each of them, as
    // in 141 - 140.
    EXPECT_EQ(gm->coin, c.bought ? 1 : c.coins);
    EXPECT_EQ(Shots(), c.bought ? 5 : 0);
    EXPECT_EQ(gm->moveMoreCount, c.taken + (c.bought ? 1 : 0));
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Stock()[k], before[k] + c.items[k]) << k;
    EXPECT_EQ(gm->outofshotsWindow->ActiveSelf(), !c.bought);
    if (c.bought) {
      EXPECT_TRUE(RunUntilWindow(Window::InGame, 1));
    } else {
      EXPECT_EQ(ui->currentWindow, Window::OutOfShot) << "the offer stays";
      // A refused purchase leaves the offer up. It is put away by hand because the window's own
      // Close button would fail the level and leave nothing for the next case to play.
      gm->outofshotsWindow->SetActive(false);
      ui->currentWindow = Window::InGame;
    }
    audio->effects.clear();
  }
}

TEST_F(FailTest, FourContinuesInARowThenTheFifthTimeFailsAtOnce) {
  // The sum of the four prices plus 4. The balance goes 494, 424, 354, 214 and then 4, so before
  // each purchase it is above the price, as the strict comparison demands; without the extra coins
  // the last one would be refused.
  SetCoins(70 + 70 + 140 + 210 + 4);
  const std::array<int, 4> before = Stock();
  for (int n = 0; n < 4; ++n) {
    ASSERT_EQ(RunOutOfShots(), Window::OutOfShot) << n;
    EXPECT_EQ(gm->CurrentPhase(), game::Phase::OutOfShots) << n;
    Click(Content(n), "Buy");
    // The phase is back at Aiming as soon as Buy returns, before the window has come back to
    // InGame.
    EXPECT_EQ(gm->CurrentPhase(), game::Phase::Aiming) << n;
    ASSERT_TRUE(RunUntilWindow(Window::InGame, 1));
  }
  EXPECT_EQ(gm->coin, 4);
  // The third and the fourth continue each add one of item 0, and the fourth also adds one of item
  // 2.
  EXPECT_EQ(Stock()[0], before[0] + 2);
  EXPECT_EQ(Stock()[2], before[2] + 1);
  // The counter now stands at 4 and the offers are numbered 0 to 3, so the turn ends in the fail
  // window without showing an offer.
  EXPECT_EQ(RunOutOfShots(), Window::Fail);
  EXPECT_TRUE(gm->failWindow->ActiveSelf());
  EXPECT_FALSE(gm->outofshotsWindow->ActiveSelf());
  EXPECT_FALSE(gm->inGame);
  EXPECT_EQ(gm->CurrentPhase(), game::Phase::Failed);
  EXPECT_EQ(Sounds("failSound"), 1);
}

TEST_F(FailTest, TheVideoContinueGivesThreeShotsOncePerLevel) {
  // The cast is unchecked, so the engine's ad service must really be a TestAds here.
  auto& ads = static_cast<engine::TestAds&>(*engine.Services().ads);
  ASSERT_EQ(RunOutOfShots(), Window::OutOfShot);
  Click(gm->outofshotsWindow, "Popup/Ads");
  EXPECT_EQ(Shots(), 3);
  EXPECT_EQ(gm->moveMoreCount, 1);
  ASSERT_TRUE(RunUntilWindow(Window::InGame, 1));

  ASSERT_EQ(RunOutOfShots(), Window::OutOfShot);
  // The flag set by the first video switches the look when the offer opens again: the Ads button
  // gives way to NoAds and the popup sits at (0, -60).
  EXPECT_FALSE(gm->outofshotsWindow->Find("Popup/Ads")->ActiveSelf());
  EXPECT_TRUE(gm->outofshotsWindow->Find("Popup/NoAds")->ActiveSelf());
  EXPECT_EQ(gm->outofshotsPopup->Rect()->AnchoredPosition(), (engine::Vec2{0, -60}));
  EXPECT_TRUE(Content(1)->ActiveSelf()) << "the video counts as a continue";
  Click(gm->outofshotsWindow, "Popup/Ads");  // the grey button does nothing
  EXPECT_EQ(Shots(), 0);
  // Still one video: the second press did not even start one.
  EXPECT_EQ(ads.shown.size(), 1u);

  ads.grantsReward = false;  // a video closed early gives nothing
  // Clearing the flag by hand makes the video available again within the same level, so the
  // refusal that follows comes from the missing reward and not from the once-per-level rule.
  gm->continueByVideo = false;
  Click(gm->outofshotsWindow, "Popup/Ads");
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(ui->currentWindow, Window::OutOfShot);
}

TEST_F(FailTest, TenMoreShotsForFifteenCoinsThenRunningOutFailsWithoutAnOffer) {
  // One coin short of the price of 15.
  SetCoins(14);
  ASSERT_EQ(RunOutOfShots(), Window::OutOfShot);
  Click(gm->outofshotsWindow, "Popup/MoreBubbles");  // the offer takes the continue's place
  EXPECT_FALSE(gm->outofshotsWindow->ActiveSelf());
  ASSERT_TRUE(RunUntilWindow(Window::MoreBubble, 1));
  Click(gm->moreBubbleWindow, "Popup/Buy");
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(ui->currentWindow, Window::MoreBubble);

  // A balance equal to the price is enough here, unlike the continues, which need at least one
  // coin more.
  SetCoins(15);
  Click(gm->moreBubbleWindow, "Popup/Buy");
  EXPECT_EQ(gm->coin, 0);
  EXPECT_EQ(Shots(), 10);
  EXPECT_FALSE(gm->moreBubbleWindow->ActiveSelf());
  ASSERT_TRUE(RunUntilWindow(Window::InGame, 1));
  // The first offer has already sounded, so the later check compares with this count instead of
  // with zero.
  const int offers = Sounds("outshotSound");
  // No continue was bought in this test, so it is the purchase of the ten shots, and not a used-up
  // list of continues, that makes the next run-out fail at once.
  EXPECT_EQ(RunOutOfShots(), Window::Fail);
  EXPECT_EQ(Sounds("outshotSound"), offers) << "no offer the second time";
}

TEST_F(FailTest, ClosingTheTenMoreShotsReturnsToTheOfferItCameFrom) {
  // Both values differ from those of a fresh level. If closing the window reset them, Content(0)
  // or the Ads button would show up below.
  gm->moveMoreCount = 2;
  gm->continueByVideo = true;
  ASSERT_EQ(RunOutOfShots(), Window::OutOfShot);
  Click(gm->outofshotsWindow, "Popup/MoreBubbles");
  ASSERT_TRUE(RunUntilWindow(Window::MoreBubble, 1));
  Click(gm->moreBubbleWindow, "Popup/Close");
  EXPECT_FALSE(gm->moreBubbleWindow->ActiveSelf());
  EXPECT_FALSE(gm->failWindow->ActiveSelf());
  EXPECT_EQ(Sounds("failSound"), 0);
  ASSERT_TRUE(RunUntilWindow(Window::OutOfShot, 1));
  EXPECT_TRUE(gm->outofshotsWindow->ActiveSelf());
  for (int n = 0; n < 4; ++n) EXPECT_EQ(Content(n)->ActiveSelf(), n == 2) << n;
  EXPECT_FALSE(gm->outofshotsWindow->Find("Popup/Ads")->ActiveSelf()) << "the video stays used";
  EXPECT_TRUE(gm->outofshotsWindow->Find("Popup/NoAds")->ActiveSelf());

  SetCoins(141);  // the offer shown is the one it was
  Click(Content(2), "Buy");
  EXPECT_EQ(Shots(), 5);
  // Going to the ten more shots and back used up no continue: the counter was still 2 when this
  // purchase raised it to 3.
  EXPECT_EQ(gm->moveMoreCount, 3);
}

TEST_F(FailTest, TheFailWindowTitleNamesTheLevelInTheLanguageInUse) {
  struct Case {
    int language, level;
    const char* title;
  };
  // The number's place and spacing belong to the language's text: it follows "レベル" directly, but
  // comes after a space in the other two.
  for (const Case& c : {Case{3, 1, "レベル1"}, Case{15, 12, "Niveau 12"}, Case{1, 7, "Level 7"}}) {
    SCOPED_TRACE(c.title);
    gm->scene().FindObjectOfType<game::LanguageManager>(true)->LanguageSet(c.language);
    gm->level = c.level;
    // Called directly, so no shots have to run out first; language and level are already set when
    // the window opens.
    gm->LevelFail();
    ASSERT_TRUE(RunUntilWindow(Window::Fail, 2));
    EXPECT_EQ(gm->failWindow->Find("Popup/Title/Label")->GetComponent<engine::Text>()->ShownText(),
              c.title);
    gm->failWindow->SetActive(false);
  }
}

TEST_F(FailTest, DecliningFailsAndTheFailWindowRetriesWithFreshCountersOrGoesBack) {
  struct Case {
    const char* button;
    Window endWindow;
    bool inGame;
  };
  // Retry has to come first, since it ends in a level that the next case can run out of shots in.
  // Close ends in the lobby with no level in play.
  const Case cases[] = {{"Popup/Retry", Window::InGame, true},
                        {"Popup/Close", Window::Main, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Non-default values, so that the zero and the false checked after Retry can only come from
    // the reset.
    gm->moveMoreCount = 1;
    gm->continueByVideo = true;
    ASSERT_EQ(RunOutOfShots(), Window::OutOfShot);
    Click(gm->outofshotsWindow, "Popup/Close");
    EXPECT_FALSE(gm->inGame);
    EXPECT_TRUE(gm->failWindow->ActiveSelf());
    Click(gm->failWindow, c.button);  // dropped while the window opens
    EXPECT_TRUE(gm->failWindow->ActiveSelf());
    // The button that was ignored a moment ago works once the window has left Opening.
    ASSERT_TRUE(RunUntilWindow(Window::Fail, 1));
    Click(gm->failWindow, c.button);
    EXPECT_FALSE(gm->failWindow->ActiveSelf());
    ASSERT_TRUE(RunUntilWindow(c.endWindow, 30));
    EXPECT_EQ(gm->inGame, c.inGame);
    if (c.inGame) {
      EXPECT_EQ(gm->moveMoreCount, 0);
      EXPECT_FALSE(gm->continueByVideo);
      EXPECT_EQ(Shots(), gm->maxBubbleCount);
    }
  }
}

TEST_F(FailTest, RetryStartsTheLevelWithoutTheLastLevelsScoreTextsAndEffects) {
  ASSERT_EQ(RunOutOfShots(), Window::OutOfShot);
  Click(gm->outofshotsWindow, "Popup/Close");
  ASSERT_TRUE(RunUntilWindow(Window::Fail, 1));
  // What the last pops and drops still show.
  game::PoolManager& pools = *gm->Context().pools;
  for (int n = 0; n < 3; ++n) gm->Context().cellManager->ShowPlusScore({0, 0}, 100, {1, 1, 1, 1});
  // One item of each of the three pools is put on screen by the route the game uses, so that Retry
  // has something to remove from each.
  pools.collectBubbleControlPool.front()->Launch({0, 0}, {});
  gm->Context().cellManager->PlayEffect(pools.bubblePopEffectPool, {0, 0}, 1, {1, 1, 1, 1});
  // No frame runs between this click and the checks below, so the texts and effects can't have
  // faded out by themselves; Retry must have put them away within the call.
  Click(gm->failWindow, "Popup/Retry");
  ASSERT_EQ(Shots(), gm->maxBubbleCount) << "the level starts again";
  // A generic lambda, because the three pools hold different element types. A pooled object counts
  // as in use while its node is active.
  const auto shown = [](const auto& pool) {
    return std::count_if(pool.begin(), pool.end(),
                         [](const auto* pooled) { return pooled->node().ActiveSelf(); });
  };
  EXPECT_EQ(shown(pools.plusScoreTextPool), 0);
  EXPECT_EQ(shown(pools.collectBubbleControlPool), 0);
  EXPECT_EQ(shown(pools.bubblePopEffectPool), 0);
}

TEST_F(FailTest, LevelFailShowsTheStarsTheScorePassed) {
  struct Case {
    int score, stars;
  };
  // A score has to be above a threshold to earn its star: 100 earns none, 101 earns one, 250
  // passes 100 and 200 for two, and 301 passes all three.
  gm->starScore = {100, 200, 300};
  for (const Case& c : {Case{100, 0}, Case{101, 1}, Case{250, 2}, Case{301, 3}}) {
    SCOPED_TRACE(c.score);
    gm->score = c.score;
    gm->LevelFail();
    ASSERT_TRUE(RunUntilWindow(Window::Fail, 2));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(gm->failWindowStar[static_cast<size_t>(k)]->ActiveSelf(), k < c.stars) << k;
      // The star boxes show whatever the score, so that an unearned star leaves its empty place
      // visible.
      EXPECT_TRUE(gm->failWindowStarBox[static_cast<size_t>(k)]->ActiveSelf());
    }
  }
}

TEST_F(FailTest, TheItemWindowSellsThreeForItsPriceAndAnEqualBalanceIsEnough) {
  struct Case {
    int coins;
    bool bought;
  };
  for (const Case& c : {Case{19, false}, Case{20, true}}) {
    SCOPED_TRACE(c.coins);
    // The control takes a change, so passing minus the current stock brings it to 0 whatever an
    // earlier case left.
    gm->Context().shooter->SpecialBubbleCountControl(1, -Stock()[1]);
    gm->Context().shooter->SpecialBubbleReady(1);  // no rainbow in stock: the item window
    ASSERT_TRUE(RunUntilWindow(Window::MoreSpecialBubble, 1));
    for (size_t n = 0; n < 4; ++n) EXPECT_EQ(ui->itemPlusWindowContents[n]->ActiveSelf(), n == 1);
    SetCoins(c.coins);
    Click(ui->itemPlusWindowContents[1], "Buy");
    // The price is 20 for three pieces: 19 coins buy nothing and stay, 20 buy three and leave 0.
    EXPECT_EQ(Stock()[1], c.bought ? 3 : 0);
    EXPECT_EQ(gm->coin, c.bought ? 0 : c.coins);
    EXPECT_EQ(ui->itemPlusWindow->ActiveSelf(), !c.bought);
    if (c.bought) {
      EXPECT_TRUE(RunUntilWindow(Window::InGame, 1));
    } else {
      EXPECT_EQ(ui->currentWindow, Window::MoreSpecialBubble);
      // Closing by the window's own button brings back InGame, from which the next case opens the
      // window again.
      Click(ui->itemPlusWindow, "Popup/Close");
      ASSERT_TRUE(RunUntilWindow(Window::InGame, 1));
    }
  }
}

TEST_F(FailTest, APriceTheBalanceCannotPayShakesFlashesRedAndSoundsTheError) {
  struct Case {
    const char* name;
    // The openers run in table order and build on each other: the third closes the item window
    // left by the second, and the fourth starts from the offer opened by the third. Reordering the
    // rows breaks them.
    std::function<engine::Node*()> open;  // the window opened; the price tag to press
    const char* label;
  };
  const Case cases[] = {
      {"shop",
       [&] {
         return gm->scene().Find("MainCanvas/Lobby/Pager/Pages/ShopPage/Shop/Items/Item_3/Buy");
       },
       "Label"},
      {"item window",
       [&] {
         gm->Context().shooter->SpecialBubbleCountControl(1, -Stock()[1]);
         gm->Context().shooter->SpecialBubbleReady(1);
         EXPECT_TRUE(RunUntilWindow(Window::MoreSpecialBubble, 1));
         return ui->itemPlusWindowContents[1]->Find("Buy");
       },
       "Price"},
      {"continue offer",
       [&] {
         Click(ui->itemPlusWindow, "Popup/Close");
         EXPECT_TRUE(RunUntilWindow(Window::InGame, 1));
         EXPECT_EQ(RunOutOfShots(), Window::OutOfShot);
         return Content(0)->Find("Buy");
       },
       "Price"},
      {"ten more shots",
       [&] {
         Click(gm->outofshotsWindow, "Popup/MoreBubbles");
         EXPECT_TRUE(RunUntilWindow(Window::MoreBubble, 1));
         return gm->moreBubbleWindow->Find("Popup/Buy");
       },
       "Price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCoins(0);
    engine::Node* tag = c.open();
    ASSERT_NE(tag, nullptr);
    auto* price = tag->Find(c.label)->GetComponent<engine::Text>();
    // The rest position, colour, stock, shots and error count are read after the opener has run,
    // because opening can change them: the item window's opener empties a stock and the offer's
    // opener uses up the shots.
    const engine::Vec2 rest = tag->Rect()->AnchoredPosition();
    const engine::Color colour = price->color;
    const std::array<int, 4> stock = Stock();
    const int shots = Shots();
    const int errors = Sounds("errorSound");
    tag->GetComponent<engine::Button>()->Invoke();
    EXPECT_EQ(Sounds("errorSound"), errors + 1);
    EXPECT_EQ(Stock(), stock) << "nothing bought";
    EXPECT_EQ(Shots(), shots);
    engine.RunFrames(4);
    EXPECT_GT(std::abs(tag->Rect()->AnchoredPosition().x - rest.x), 1) << "it shakes";
    EXPECT_GT(price->color.r - price->color.g, 0.3f) << "it flashes red";
    // The second press comes while the tag is displaced. Were the current position taken as the
    // resting place, the tag would settle off its mark, and the exact comparison below would fail.
    tag->GetComponent<engine::Button>()->Invoke();  // again while it shakes
    engine.RunFrames(60);
    EXPECT_EQ(tag->Rect()->AnchoredPosition(), rest) << "and comes to rest where it was";
    EXPECT_EQ(price->color, colour);
  }
}

}  // namespace

// The booster items on the shooter: what readying costs (stock, a full gauge, the item taught),
// cancelling, the buttons and looks that follow, the bomb and laser gauges, and the combo rule
// of the turn's end.

#include <string>

#include "ShooterScene.h"
#include "engine/render/SpriteRenderer.h"

using shooter_test::ShooterScene;
namespace item = game::item;

// Only row 0 of the three rows holds bubbles, and the shooter stands 8 below its cell 5. The HUD
// is made of bare nodes, enough for the shooter to switch on and off, so the tests read its
// decisions from their active flags.
class ItemTest : public ShooterScene {
 protected:
  void SetUp() override {
    BuildBoard(3, 11, [](int n) { return n < 11; });
    // This step has to come before the assignments below, so that the shooter's own start cannot
    // overwrite them.
    engine.Step();  // the shooter starts and loads its stock
    PlaceShooter(Cell(5).node().WorldPosition() + engine::Vec2{0, -8});
    shooter->itemUseAble = {true, true, true, true};
    // The direction is set by hand, straight up, which lets the tests call ShootBubble without
    // aiming first.
    shooter->pointerAngle = {0, 1};
    shooter->shootAngle = {0, 1};
    engine::Node& hud = scene->Root().AddChild("Hud");
    for (size_t k = 0; k < 4; ++k) {
      shooter->itemUseButton[k] = &hud.AddChild("Item_" + std::to_string(k));
      shooter->itemLockImgs[k] = &hud.AddChild("Lock_" + std::to_string(k));
    }
    for (size_t g = 0; g < 2; ++g) {
      shooter->itemButtonMask[g] = &hud.AddChild("Mask_" + std::to_string(g));
      shooter->itemCounterObject[g] = &hud.AddChild("Counter_" + std::to_string(g));
    }
    shooter->Item_Cancel = &hud.AddChild("Item_Cancel");
    shooter->bubbleChangeButton = &hud.AddChild("Swap");
    shooter->boomPopUp = &hud.AddChild("BoomPopUp");
    shooter->chargebomb = &hud.AddChild("ChargeBomb");
    shooter->chargebomb->AddChild("Inner");
    // Called only now that every HUD pointer is filled, since both calls set looks that the tests
    // then check.
    shooter->Item_Show();
    shooter->ResetItems();  // as the level start leaves them
  }
  void Frames(int n) {
    for (int f = 0; f < n; ++f) engine.Step();
  }
  static bool Shown(const engine::Node* n) { return n->ActiveSelf(); }
};

// Readying and paying are separate steps: SpecialBubbleReady only selects the item, and
// ShootBubble takes the price. With two bombs and an empty gauge the stock is still 2 after
// readying and 1 after the shot.
TEST_F(ItemTest, ReadyingPaysByStockFullGaugeOrTheItemTaughtAndTheShotTakesIt) {
  struct Case {
    const char* name;
    int num, stock;
    bool gaugeFull, taught;
    bool readied, cancelShown;
    int stockAfterShot;
  };
  const Case cases[] = {
      {"bomb out of stock, empty gauge: the item window, nothing readied", item::kBomb, 0, false,
       false, false, false, 0},
      {"bomb out of stock, full gauge: free, no cancel", item::kBomb, 0, true, false, true, false,
       0},
      {"bomb in stock, full gauge: the gauge pays", item::kBomb, 2, true, false, true, false, 2},
      {"bomb in stock: one taken", item::kBomb, 2, false, false, true, true, 1},
      {"laser out of stock, full gauge: free", item::kLaser, 0, true, false, true, false, 0},
      {"laser in stock: one taken", item::kLaser, 1, false, false, true, true, 0},
      {"rainbow taught: free even out of stock", item::kRainbow, 0, false, true, true, true, 0},
      {"rainbow taught and in stock: none taken", item::kRainbow, 1, false, true, true, true, 1},
      {"rainbow out of stock: nothing readied", item::kRainbow, 0, false, false, false, false, 0},
      {"lightning in stock: one taken", item::kLightning, 3, false, false, true, true, 2},
      {"lightning: a full gauge does not pay for it", item::kLightning, 0, true, false, false,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t k = static_cast<size_t>(c.num);
    // The shooter is shared by all cases and a shot leaves specialBubbleShooted set, which alone
    // would refuse the next item; so the whole state is written anew each time.
    shooter->specialBubbleNumber = item::kNone;
    shooter->specialBubbleShooted = false;
    shooter->shootAble = true;
    shooter->specialBubbleCount[k] = c.stock;
    // Both gauges are filled together, so the lightning case shows that a full gauge pays for its
    // own item only.
    shooter->itemGaugeValue = {c.gaugeFull ? 1.f : 0.f, c.gaugeFull ? 1.f : 0.f};
    shooter->itemTutorialNum = c.taught ? c.num : -2;
    // Both flags start true, so that a free item can be seen clearing the one that belongs to its
    // gauge.
    shooter->isbomb = shooter->isrocket = true;
    host->comboCountUp = false;

    shooter->SpecialBubbleReady(c.num);
    EXPECT_EQ(shooter->specialBubbleNumber, c.readied ? c.num : item::kNone);
    EXPECT_EQ(Shown(shooter->Item_Cancel), c.cancelShown);
    EXPECT_EQ(shooter->specialBubbleCount[k], c.stock) << "readying takes nothing yet";
    if (!c.readied) continue;
    EXPECT_FALSE(Shown(shooter->bubbleChangeButton));
    EXPECT_FALSE(Shown(shooter->itemUseButton[k]));
    // Gauge 0 belongs to the bomb and gauge 1 to the laser; -1 marks the items that have none.
    const int gauge = c.num == item::kBomb ? 0 : c.num == item::kLaser ? 1 : -1;
    // A full gauge goes before the stock: the bomb with two in stock is fired and both are still
    // there.
    const bool freeByGauge = gauge >= 0 && c.gaugeFull;
    if (freeByGauge) {
      EXPECT_FALSE(gauge == 0 ? shooter->isbomb : shooter->isrocket);
    }

    shooter->ShootBubble();
    EXPECT_EQ(shooter->specialBubbleCount[k], c.stockAfterShot);
    if (freeByGauge) {
      // The shot empties the gauge that paid for it, so the next free item needs a whole new
      // filling.
      EXPECT_EQ(shooter->itemGaugeValue[static_cast<size_t>(gauge)], 0);
    }
    EXPECT_EQ(host->comboCountUp, freeByGauge && c.num == item::kLaser)
        << "a free laser counts as a combo turn";
    EXPECT_EQ(Flying() != nullptr, c.num != item::kLaser) << "only the laser launches nothing";
    EXPECT_TRUE(shooter->specialBubbleShooted);
    // An item shot carries no bubble colour, which -1 records.
    EXPECT_EQ(shooter->shootBubbleColor, -1);
    EXPECT_TRUE(Shown(shooter->bubbleChangeButton));
    EXPECT_FALSE(Shown(shooter->Item_Cancel));
    EXPECT_TRUE(Shown(shooter->itemUseButton[k]));
    // No flight is run to its end here, so the launched body is put away and the running
    // coroutines are stopped by hand; otherwise they would reach into the next case.
    for (engine::Node* n : pool->bubbleRigidbodyPool) n->SetActive(false);
    shooter->StopAllCoroutines();
  }
}

TEST_F(ItemTest, CancellingGivesTheBubbleBackAndLeavesTheStock) {
  shooter->bubbleColorNum = {2, 3};
  shooter->SpecialBubbleReady(item::kLaser);
  ASSERT_EQ(shooter->specialBubbleNumber, item::kLaser);
  EXPECT_TRUE(Shown(shooter->laserEffect));
  EXPECT_TRUE(Shown(shooter->laserBg));
  EXPECT_FALSE(Shown(shooter->bombBg));
  EXPECT_FALSE(Shown(shooter->shooterRotater));
  EXPECT_FALSE(Shown(&shooter->bubbleSprite[1]->node()));
  // While one item is readied all four buttons are hidden, so a second cannot be chosen on top of
  // it.
  for (engine::Node* button : shooter->itemUseButton) EXPECT_FALSE(Shown(button));

  shooter->SpecialBubbleCancel();
  EXPECT_EQ(shooter->specialBubbleNumber, item::kNone);
  // Nothing is paid before the shot, so cancelling has nothing to refund: the one laser from the
  // set-up is still there.
  EXPECT_EQ(shooter->specialBubbleCount[item::kLaser], 1);
  // Checks the looks of every item, not just the laser's, since cancelling must leave none of them
  // behind.
  for (engine::Node* look : {shooter->laserEffect, shooter->laserBg, shooter->bombEffect,
                             shooter->bombBg, shooter->lightBg, shooter->rainbowBg})
    EXPECT_FALSE(Shown(look));
  EXPECT_TRUE(Shown(shooter->shooterRotater));
  EXPECT_TRUE(Shown(&shooter->bubbleSprite[1]->node()));
  EXPECT_TRUE(Shown(shooter->bubbleChangeButton));
  EXPECT_FALSE(Shown(shooter->Item_Cancel));
  for (engine::Node* button : shooter->itemUseButton) EXPECT_TRUE(Shown(button));
}

TEST_F(ItemTest, NothingIsReadiedWhileTheShooterIsNotReadyOrTheItemIsLocked) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to plain function pointers and get the
    // shooter and host as arguments.
    void (*set)(game::BubbleShooter&, game::RecordingLevelHost&);
    int num;
  };
  const Case cases[] = {
      {"swap running", [](auto& s, auto&) { s.bubbleColorChanging = true; }, item::kBomb},
      {"shooting not allowed", [](auto& s, auto&) { s.shootAble = false; }, item::kBomb},
      {"level cleared", [](auto&, auto& h) { h.clear = true; }, item::kBomb},
      {"item shot not over", [](auto& s, auto&) { s.specialBubbleShooted = true; }, item::kBomb},
      {"locked in this level", [](auto& s, auto&) { s.itemUseAble[2] = false; }, item::kLightning},
      {"no such item", [](auto&, auto&) {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils exactly one condition of an otherwise ready shooter, so a refusal can only
    // come from that one. The last case changes nothing and asks for item 4, one past the last
    // slot, 3.
    c.set(*shooter, *host);
    shooter->SpecialBubbleReady(c.num);
    EXPECT_EQ(shooter->specialBubbleNumber, item::kNone);
    // Restores whatever the case changed, or the next one would be refused for the wrong reason.
    shooter->bubbleColorChanging = shooter->specialBubbleShooted = host->clear = false;
    shooter->shootAble = true;
    shooter->itemUseAble = {true, true, true, true};
  }
}

TEST_F(ItemTest, TwentyCollectedBubblesFillTheBombGaugeAndTheNextAddsNothing) {
  // Gains requested while the gauge is still rising add up: 19 * 0.05 = 0.95, which at 0.01 a
  // frame takes about 95 of the 120 frames.
  for (int i = 0; i < 19; ++i) shooter->ItemGaugeUp(0, 0.05f);
  Frames(120);
  EXPECT_NEAR(shooter->itemGaugeValue[0], 0.95f, 1e-4f);
  EXPECT_TRUE(Shown(shooter->itemCounterObject[0]));
  EXPECT_TRUE(Shown(shooter->boomPopUp)) << "the hint while it fills";
  EXPECT_FALSE(shooter->isbomb);

  // The twentieth gain closes the last 0.05 in about five frames. Reaching 1 swaps the counter for
  // the mask and starts the charge animation.
  shooter->ItemGaugeUp(0, 0.05f);
  Frames(10);
  EXPECT_EQ(shooter->itemGaugeValue[0], 1);
  EXPECT_TRUE(Shown(shooter->itemButtonMask[0]));
  EXPECT_FALSE(Shown(shooter->itemCounterObject[0]));
  EXPECT_TRUE(shooter->isbomb) << "the charge animation plays";
  EXPECT_TRUE(Shown(shooter->chargebomb));
  Frames(90);
  EXPECT_FALSE(Shown(shooter->chargebomb)) << "and goes";

  // At a full gauge another gain must neither push the value past 1 nor play the animation again.
  shooter->ItemGaugeUp(0, 0.05f);
  Frames(10);
  EXPECT_EQ(shooter->itemGaugeValue[0], 1);
  EXPECT_FALSE(Shown(shooter->chargebomb)) << "once per charge";
}

TEST_F(ItemTest, TheGaugeRisesOneHundredthAFrame) {
  shooter->ItemGaugeUp(1, 0.15f);
  // No frame has run yet: the first hundredth is added within the call itself. Five frames then
  // make 0.06.
  EXPECT_NEAR(shooter->itemGaugeValue[1], 0.01f, 1e-5f);
  Frames(5);
  EXPECT_NEAR(shooter->itemGaugeValue[1], 0.06f, 1e-5f);
  Frames(20);
  // Twenty more steps would give 0.26, so the rise has to stop at the amount asked for.
  EXPECT_NEAR(shooter->itemGaugeValue[1], 0.15f, 1e-5f);
}

TEST_F(ItemTest, TheTurnsEndDrainsTheLaserGaugeUnlessTheTurnWasACombo) {
  struct Case {
    const char* name;
    int combos;  // turns in a row that each add 0.15
    bool comboThisTurn;
    float after;
    int comboCount;
  };
  const Case cases[] = {
      {"seven combos fill it (1.05 shown as full) and a plain turn keeps it", 7, false, 1, 7},
      {"six combos and a plain turn drain it to 0", 6, false, 0, 0},
      {"six combos and a seventh keep it", 6, true, 0.9f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shooter->itemGaugeValue = {};
    shooter->specialBubbleShooted = false;
    host->comboCount = 0;
    for (int t = 0; t < c.combos; ++t) {
      ++host->comboCount;
      // Each combo asks for 0.15, which needs 15 steps, so 20 frames finish it before the next
      // one. Six combos give 0.9; seven would give 1.05 and are held at 1.
      shooter->ItemGaugeUp(1, 0.15f);
      Frames(20);
    }
    // The combo of the closing turn raises only the count, not the gauge, so the third case ends
    // at 0.9 with a count of 7.
    if (c.comboThisTurn) ++host->comboCount;
    host->comboCountUp = c.comboThisTurn;
    // ShootReady is where the turn's end is decided: a full gauge or a combo this turn keeps both
    // gauge and count, otherwise both go back to 0. The frames after it give the draining time to
    // finish.
    shooter->ShootReady();
    Frames(120);
    EXPECT_NEAR(shooter->itemGaugeValue[1], c.after, 1e-4f);
    EXPECT_EQ(host->comboCount, c.comboCount);
  }
}

TEST_F(ItemTest, TheLevelStartForgetsTheReadiedItemAndTheChargeFlags) {
  shooter->SpecialBubbleReady(item::kBomb);
  shooter->isbomb = shooter->isrocket = true;
  shooter->ItemGaugeUp(0, 0.5f);
  // No frame runs between the gain and the reset, so the fill has made only its first step of
  // 0.01.
  shooter->ResetItems();
  Frames(60);
  EXPECT_EQ(shooter->specialBubbleNumber, item::kNone);
  EXPECT_FALSE(shooter->isbomb || shooter->isrocket);
  EXPECT_FALSE(Shown(shooter->bombBg));
  EXPECT_FALSE(Shown(shooter->Item_Cancel));
  EXPECT_FALSE(Shown(shooter->boomPopUp));
  // ResetItems ends the fill but does not clear the gauge. Had the fill gone on, these 60 frames
  // would have brought it to 0.5.
  EXPECT_NEAR(shooter->itemGaugeValue[0], 0.01f, 1e-5f) << "a fill under way stops";
}

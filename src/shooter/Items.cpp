// The booster items on the shooter: readying and cancelling, the preview while aiming, what a
// shot item costs, the laser's beam, and the bomb and laser gauges with their charge animations.
// What an item does where it lands is the board's (CellControl::SpecialBubblePop).

#include <algorithm>
#include <cmath>

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "common/GlobalDefine.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "progress/PlayerPrefsKeys.h"
#include "shooter/BubbleShooter.h"
#include "shooter/GuideLine.h"
#include "shooter/ItemWindow.h"

namespace game {

namespace {

// Gauges fill and drain in hundredths: ItemGaugeUp turns a rise of 0.15 into 15 whole steps, and
// the laser's drain takes off one step at a time.
constexpr float kGaugeStep = 0.01f;
// A gauge this close to full counts as full (seven combos of 0.15 land a little short or over).
constexpr float kGaugeFullFrom = 0.97f;
// The travel equals the 40-unit length that ShooterBuilder gives the beam's bar, so the bright
// head runs from the shooter to the bar's far end.
constexpr float kBeamTravel = 40, kBeamSeconds = 1;
// Gauge 0 belongs to the bomb's button, gauge 1 to the laser's.
constexpr int kGaugeItem[] = {item::kBomb, item::kLaser};

// Null nodes are skipped, so display objects that were never wired need no check at the call
// sites.
void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// Relies on the item numbers running without gaps from bomb to laser; callers use a number that
// passes as an array index.
bool IsItem(int num) {
  return num >= item::kBomb && num <= item::kLaser;
}

// The gauge that makes the item free, or -1.
int GaugeOf(int num) {
  return num == item::kBomb ? 0 : num == item::kLaser ? 1 : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Readying and cancelling

void BubbleShooter::SpecialBubbleReady(int num) {
  // An item cannot be readied in the middle of a colour change, when shooting is off, after the
  // level is cleared, or while a shot item is still at work.
  if (bubbleColorChanging || !shootAble || LevelCleared() || specialBubbleShooted) return;
  if (!IsItem(num)) {
    engine::log::Error("{}no item {}", LogPrefix(), num);
    return;
  }
  if (!itemUseAble[static_cast<size_t>(num)]) {
    engine::log::Warning("{}item {} is locked in this level", LogPrefix(), num);
    return;
  }
  // Bomb and laser are free only through a full gauge, the other two only while being taught.
  // Nothing is paid here: ItemShotBookkeeping charges for the item once it is shot.
  const int gauge = GaugeOf(num);
  const bool freeByGauge = gauge >= 0 && ItemGaugeFull(gauge);
  const bool freeByTutorial = gauge < 0 && itemTutorialNum == num;
  if (!freeByGauge && !freeByTutorial && specialBubbleCount[static_cast<size_t>(num)] < 1) {
    // Returns before any state changes, so the shooter keeps its ordinary bubble while the window
    // is open.
    ItemPlusWindowOpen(num);
    return;
  }
  // A free item starts a new charge: its animation may play again when the gauge refills.
  if (freeByGauge) (gauge == 0 ? isbomb : isrocket) = false;

  Show(boomPopUp, false);
  Show(comboPopUp, false);
  if (bubbleSprite[1]) bubbleSprite[1]->node().SetActive(false);
  Show(shooterRotater, false);
  specialBubbleNumber = num;
  // Only the picture becomes the item's; bubbleColorNum[0] keeps the bubble's colour, which
  // SpecialBubbleCancel needs to restore it.
  if (bubbleSprite[0]) bubbleSprite[0]->SetSprite(GlobalDefine::itemSprites[num]);
  ShowReadiedLook(num);
  readiedByGauge = freeByGauge;
  // An item readied by its gauge gets no cancel button; one from stock or from the tutorial does.
  Show(Item_Cancel, !readiedByGauge);
  Show(bubbleChangeButton, false);
  // Analytics fill the item-use event here ("SpecialBubble", the item).
  engine::log::Info("{}SpecialBubble : {}", LogPrefix(), num);
  Item_Hide();
}

// Undoes SpecialBubbleReady without a refund, since stock is taken only at the shot. Once the item
// has been shot, or when none is readied, the call does nothing.
void BubbleShooter::SpecialBubbleCancel() {
  if (specialBubbleNumber == item::kNone || specialBubbleShooted) return;
  if (bubbleSprite[1]) bubbleSprite[1]->node().SetActive(true);
  Show(shooterRotater, true);
  specialBubbleNumber = item::kNone;
  SetPicture(0, bubbleColorNum[0]);
  ShowReadiedLook(item::kNone);
  Show(bubbleChangeButton, true);
  Show(Item_Cancel, false);
  Item_Show();
  // The outlines mark the cells the item would have reached and would otherwise stay lit after it
  // is gone.
  HideCellPreviewOutlines();
}

// The item's own looks; every other one hidden (kNone hides all six).
void BubbleShooter::ShowReadiedLook(int num) {
  Show(bombEffect, num == item::kBomb);
  Show(bombBg, num == item::kBomb);
  Show(rainbowBg, num == item::kRainbow);
  Show(lightBg, num == item::kLightning);
  Show(laserEffect, num == item::kLaser);
  Show(laserBg, num == item::kLaser);
}

// Clears the display only; specialBubbleNumber still holds the item, so a caller that wants it
// dropped must reset that too.
void BubbleShooter::SpecialOff() {
  ShowReadiedLook(item::kNone);
  Show(Item_Cancel, false);
}

void BubbleShooter::Item_Hide() {
  for (size_t k = 0; k < itemUseButton.size(); ++k) {
    Show(itemUseButton[k], false);
    Show(itemLockImgs[k], false);
  }
}

void BubbleShooter::Item_Show() {
  for (size_t k = 0; k < itemUseButton.size(); ++k) {
    // Button and lock picture are opposites: each item shows exactly one of them, depending on
    // whether this level allows it.
    Show(itemUseButton[k], itemUseAble[k]);
    Show(itemLockImgs[k], !itemUseAble[k]);
    if (!itemUseAble[k]) ShowUnlockLevel(static_cast<int>(k));
  }
  // The rainbow's and the lightning's free use while they are taught.
  for (size_t k = 0; k < itemTutorialCounter.size(); ++k)
    Show(itemTutorialCounter[k], itemTutorialNum == int(k));
  Show(itemTutorialBg[0], itemTutorialNum == item::kRainbow);
  Show(itemTutorialBg[1], itemTutorialNum == item::kLightning);
}

void BubbleShooter::ShowUnlockLevel(int num) {
  const size_t k = static_cast<size_t>(num);
  // With no callback set the text is empty, and an empty text hides the tag.
  const std::string text = itemUnlockText ? itemUnlockText(num) : std::string();
  if (itemUnlockLabel[k]) itemUnlockLabel[k]->SetText(text);
  Show(itemUnlockTag[k], !text.empty());
}

void BubbleShooter::ItemPlusWindowOpen(int num) {
  if (itemWindow)
    itemWindow->ItemPlusWindowOpen(num);
  else
    engine::log::Info("{}no stock of item {} and no item window", LogPrefix(), num);
}

// Puts item state back to its start. The gauge values are left as they are; only fill steps still
// waiting and a running drain are dropped.
void BubbleShooter::ResetItems() {
  specialBubbleNumber = item::kNone;
  isbomb = isrocket = false;
  for (auto [charge, sequence] : {std::pair{chargebomb, &chargebombSequence},
                                  std::pair{chargerocket, &chargerocketSequence}}) {
    sequence->Kill();
    // The sequence hides its node only in its last step, so one cut short needs the node hidden
    // here.
    Show(charge, false);
  }
  gaugePending_ = {};
  gaugeDraining_ = false;
  previousBoomGauge = 0;
  SpecialOff();
  Show(boomPopUp, false);
}

// ---------------------------------------------------------------------------------------------
// Preview

void BubbleShooter::HideCellPreviewOutlines() {
  if (!poolManager) return;
  for (CellControl* cell : poolManager->cellControlPool)
    if (cell->outLine) cell->outLine->SetActive(false);
}

void BubbleShooter::SpecialBubblePopPreview() {
  // Clearing comes before the checks, so every early return below leaves no stale outline from the
  // previous aim.
  HideCellPreviewOutlines();
  if (!targetCellControl || !shootAble || bubbleColorChanging || leftBubbleCount <= 0 ||
      BoardScrolling() || !pointerDown || LevelCleared() || !AimValid())
    return;
  switch (specialBubbleNumber) {
    case item::kBomb:
      FindBombBlast(cellManager->CurrentBoard(), targetCellControl->cellNumber, cellArray);
      break;
    case item::kRainbow:
      // The rainbow does its own outlining and does not fill cellArray, so it must skip the shared
      // loop below, which would light cells from an earlier search.
      targetCellControl->RainbowPopOutLineCheck();
      return;
    case item::kLightning:
      FindLightningBlast(cellManager->CurrentBoard(), targetCellControl->cellNumber, cellArray);
      break;
    case item::kLaser:
      FindLaserBeam();
      break;
    default:
      return;
  }
  // The lists hold pool indices. All three are outlined, so the preview covers every cell the
  // search reports, not just those that pop.
  const auto& pool = poolManager->cellControlPool;
  for (const auto* reached : {&cellArray.pops, &cellArray.maskHits, &cellArray.stays})
    for (int i : *reached)
      if (CellControl* cell = pool[static_cast<size_t>(i)]; cell->outLine)
        cell->outLine->SetActive(true);
}

// The start is passed relative to the pool's first cell, and the width as half of laserSize to
// either side. Preview and shot both search through here, so they follow the same geometry.
void BubbleShooter::FindLaserBeam() {
  const engine::Vec2 cellZero = poolManager->cellControlPool.front()->node().WorldPosition();
  FindBeam(cellManager->CurrentBoard(), ShooterPosition() - cellZero,
           SegmentDirection(0).Normalized(), laserSize * 0.5f, cellArray);
}

// ---------------------------------------------------------------------------------------------
// The shot

void BubbleShooter::ItemShotLooksOff() {
  // laserEffect is deliberately absent: LaserShoot switches it off when the beam's head has
  // finished its run.
  Show(bombEffect, false);
  Show(bombBg, false);
  Show(rainbowBg, false);
  Show(lightBg, false);
  Show(laserBg, false);
}

void BubbleShooter::LaserShoot() {
  if (laser && laserObj) {
    engine::TweenManager& tweens = engine().Tweens();
    // A run still in progress would keep moving the head and then hide the new beam, so it is
    // killed before the head returns to the start.
    tweens.Kill(*laserObj);
    laserObj->SetLocalPosition({});
    // Bar and head are children of this node, so turning it aims both, and the head's move along
    // local y follows the shot.
    SetUpAxis(*laser, shootAngle);
    laser->SetActive(true);
    tweens.LocalMove(*laserObj, {0, kBeamTravel}, kBeamSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
          Show(laser, false);
          Show(laserEffect, false);
        });
  }
  // The cells are handed over at once, without waiting for the one-second beam, which is display
  // only. cellArray is refilled first because the preview shares it.
  FindLaserBeam();
  cellManager->LaserPop(cellArray);
}

// Must run while specialBubbleNumber still names the shot item. A full gauge pays first, then
// stock, and a taught rainbow or lightning costs nothing.
void BubbleShooter::ItemShotBookkeeping() {
  const int num = specialBubbleNumber;
  const int gauge = GaugeOf(num);
  // Fullness is asked again rather than read from readiedByGauge, so a gauge that filled after the
  // item was readied from stock still pays.
  if (gauge >= 0 && ItemGaugeFull(gauge)) {
    itemGaugeValue[static_cast<size_t>(gauge)] = 0;
    // A rise of zero adds no steps; with none waiting it just redraws the emptied gauge.
    ItemGaugeUp(gauge, 0);
    // A free laser counts as a combo turn, so the turn's end does not drain its gauge.
    if (num == item::kLaser && gameManager) gameManager->comboCountUp = true;
  } else if (gauge >= 0 || itemTutorialNum != num) {
    SpecialBubbleCountControl(num, -1);
  } else {
    itemTutorialNum = item::kNone;  // the taught item is free once
  }
  Show(bubbleChangeButton, true);
  Show(Item_Cancel, false);
  Item_Show();
  if (num == item::kBomb || num == item::kLaser) {
    keys::Add(engine().Prefs(), num == item::kBomb ? keys::kBoostBomb : keys::kBoostLaser, 1);
    // Achievements fill the use-count tiers here.
  }
}

// ---------------------------------------------------------------------------------------------
// Gauges

// The gauges step in Update rather than in a routine per call: every collected bubble raises the
// bomb gauge, and a level must not allocate for each.
void BubbleShooter::ItemGaugeUp(int num, float value) {
  if (num < 0 || num > 1) {
    engine::log::Error("{}no gauge {}", LogPrefix(), num);
    return;
  }
  const size_t k = static_cast<size_t>(num);
  // A new fill stops the laser's drain, or the two would work against each other; a call with zero
  // lets it go on.
  if (num == 1 && value > 0) gaugeDraining_ = false;
  if (itemGaugeValue[k] < 1) {
    // Never beyond full, however many fills overlap.
    const int room = static_cast<int>(std::lround((1 - itemGaugeValue[k]) / kGaugeStep));
    // Waiting steps add up but stop at the room left: at 0.95 there is room for 5, so a rise of
    // 0.15 adds 5 steps, not 15.
    gaugePending_[k] =
        std::min(room, gaugePending_[k] + static_cast<int>(std::lround(value / kGaugeStep)));
    if (gaugePending_[k] > 0) {
      // The first step is taken in this call, the rest by StepGauges.
      GaugeStep(num);
      return;
    }
  }
  // Reached with a full gauge or a zero rise: nothing to animate, but the display and the charge
  // check are still brought up to date.
  if (gaugePending_[k] == 0) GaugeFilled(num);
}

void BubbleShooter::StepGauges() {
  for (int num = 0; num < 2; ++num)
    if (gaugePending_[static_cast<size_t>(num)] > 0) GaugeStep(num);
  if (!gaugeDraining_) return;
  float& gauge = itemGaugeValue[1];
  // Clamped at zero, which also ends the drain; a full gauge needs about 100 calls to empty.
  gauge = std::max(0.f, gauge - kGaugeStep);
  gaugeDraining_ = gauge > 0;
  ShowGauge(1);
}

// Call only with steps waiting: the count is lowered first and the gauge settles when it hits
// exactly zero.
void BubbleShooter::GaugeStep(int num) {
  const size_t k = static_cast<size_t>(num);
  itemGaugeValue[k] += kGaugeStep;
  ShowGauge(num);
  if (--gaugePending_[k] == 0) GaugeFilled(num);
}

void BubbleShooter::GaugeFilled(int num) {
  float& gauge = itemGaugeValue[static_cast<size_t>(num)];
  // Snapping to exactly 1 removes the rounding left by adding 0.01 repeatedly; ChargeCheck
  // compares with 1 and would miss 0.9999.
  if (gauge > kGaugeFullFrom) gauge = 1;
  ShowGauge(num);
  if (num == 0 && gauge > 0) {
    // The popup appears only if the bomb gauge last settled below full and the popup is not
    // already up.
    if (previousBoomGauge < 1 && boomPopUp && !boomPopUp->ActiveSelf()) boomPopUp->SetActive(true);
    previousBoomGauge = gauge;
  }
  ChargeCheck(num);
}

void BubbleShooter::ShowGauge(int num) {
  const size_t k = static_cast<size_t>(num);
  const bool full = itemGaugeValue[k] >= 1;
  if (itemGaugeImage[k]) itemGaugeImage[k]->fillAmount = std::clamp(itemGaugeValue[k], 0.f, 1.f);
  // A full gauge swaps the stock counter for the mask, since the item is then free.
  Show(itemButtonMask[k], full);
  Show(itemCounterObject[k], !full);
}

void BubbleShooter::ChargeCheck(int num) {
  const size_t k = static_cast<size_t>(num);
  if (itemGaugeValue[k] != 1 || leftBubbleCount <= 0 || LevelCleared()) return;
  if (!cellManager || cellManager->Get_Last_Bubble() <= 0) return;
  if (!itemUseAble[static_cast<size_t>(kGaugeItem[k])]) return;
  bool& played = num == 0 ? isbomb : isrocket;
  // Plays once per charge: the flag stays set until the free item is readied or ResetItems runs,
  // however often a full gauge is settled again.
  if (played) return;
  played = true;
  num == 0 ? StartBombSequence() : StartRocketSequence();
}

// Starts a gradual drain of the laser gauge instead of emptying it at once. Waiting fill steps are
// dropped, or StepGauges would raise and lower the gauge in the same call.
void BubbleShooter::ItemGaugeZero() {
  gaugePending_[1] = 0;
  gaugeDraining_ = itemGaugeValue[1] > 0;
}

void BubbleShooter::StartBombSequence() {
  if (chargebomb && chargebomb->ChildCount() > 0)
    CreatePopupSequence(*chargebomb, *chargebomb->Child(0), chargebombSequence);
}

void BubbleShooter::StartRocketSequence() {
  if (chargerocket && chargerocket->ChildCount() > 0)
    CreatePopupSequence(*chargerocket, *chargerocket->Child(0), chargerocketSequence);
}

void BubbleShooter::CreatePopupSequence(engine::Node& tr, engine::Node& child,
                                        engine::TweenRef& sequence) {
  // The node must be active before the tweens run, and the child starts at zero so that it grows
  // into view.
  tr.SetActive(true);
  child.SetLocalScale(0);
  sequence.Kill();
  engine::TweenManager& tweens = engine().Tweens();
  // Runs 1.2 seconds in all: 0.25 to grow, 0.1 for the parent's scale, 0.6 held, 0.25 to shrink,
  // then the node is hidden. The handle goes to the caller's member so ResetItems can stop it.
  sequence = tweens.NewSequence()
                 .Append(tweens.Scale(child, {1.2f, 1.2f}, 0.25f).SetEase(engine::Ease::OutBack))
                 .Append(tweens.Scale(tr, {1, 1}, 0.1f))
                 .AppendInterval(0.6f)
                 .Append(tweens.Scale(child, {0, 0}, 0.25f).SetEase(engine::Ease::InBack))
                 .AppendCallback([node = &tr] { node->SetActive(false); });
}

}  // namespace game

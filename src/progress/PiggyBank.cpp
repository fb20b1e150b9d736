/*
 * Computes the piggy bank's fill, looks and gauge share against a single cap, kCap. FillAfter
 * returns a new fill without saving it, while ReadFill and CutToCap work on the stored one.
 * FilledUp compares the fills before and after a clear, so a bank that was already full does not
 * count again.
 */
#include "progress/PiggyBank.h"

#include <algorithm>

#include "common/GlobalDefine.h"
#include "engine/Prefs.h"
#include "progress/PlayerPrefsKeys.h"

namespace game {

namespace {

constexpr int kCap = GlobalDefine::GetPiggyBankMax();

}  // namespace

int PiggyBank::FillAfter(int fill, int level, int stars, const BonusCoins& bonus) {
  // A fill over the cap has to leave here: the min below would lower 600 to 500.
  if (level <= kLastLevelWithoutFill || stars < 1 || IsFull(fill)) return fill;
  const int coins = bonus[static_cast<size_t>(std::min(stars, 3) - 1)];
  return std::min(fill + coins, kCap);
}

bool PiggyBank::IsFull(int fill) {
  return fill >= kCap;
}

bool PiggyBank::FilledUp(int before, int after) {
  return !IsFull(before) && IsFull(after);
}

PiggyBank::Look PiggyBank::ButtonLook(int fill) {
  return IsFull(fill) ? Look::Full : Look::Base;
}

PiggyBank::Look PiggyBank::WindowLook(int fill) {
  if (IsFull(fill)) return Look::Full;
  return fill >= kHalfWay ? Look::Normal : Look::Base;
}

float PiggyBank::Percent(int fill) {
  return std::clamp(static_cast<float>(fill) / static_cast<float>(kCap), 0.f, 1.f);
}

float PiggyBank::HalfWayShare() {
  return Percent(kHalfWay);
}

int PiggyBank::ReadFill(engine::PrefsStore& prefs) {
  // Caps the result only; the stored number stays as it is, and CutToCap is what lowers it.
  return std::min(keys::Read(prefs, keys::kCoinBoxChanges), kCap);
}

void PiggyBank::CutToCap(engine::PrefsStore& prefs) {
  if (keys::Read(prefs, keys::kCoinBoxChanges) > kCap)
    keys::Write(prefs, keys::kCoinBoxChanges, kCap);
}

}  // namespace game

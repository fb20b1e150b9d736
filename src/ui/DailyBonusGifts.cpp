/*
 * Holds the parts the reward windows share. The countdowns live in the UIManager: DailyCountdowns
 * reads them there and writes each change to both the live field and the preferences. Gift entries
 * are drawn into slots by ShowGift, and GiftBalance picks one balance to follow and reads its
 * current amount from the game manager or the shooter. Widgets and managers may be null and are
 * then skipped or read as 0.
 */
#include "ui/DailyBonusGifts.h"

#include <algorithm>
#include <string>

#include "common/GlobalDefine.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/services/Ads.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "progress/DailyRewards.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// Codes from 0 to kItemKinds - 1 index the sprite table; the range check comes first because any
// other code, kCoinReward's included, takes the coin icon.
const char* IconOf(int code) {
  if (code >= 0 && code < kItemKinds) return GlobalDefine::itemSprites[static_cast<size_t>(code)];
  return "UI_Icon_Coin";
}

}  // namespace

// --- the countdowns ---

int DailyCountdowns::DailyBonusTimeCount() const {
  return ui_.dailyBonusTimeCount;
}
void DailyCountdowns::SetDailyBonusTimeCount(int seconds) {
  ui_.dailyBonusTimeCount = seconds;
  keys::Write(ui_.engine().Prefs(), keys::kDailyBonusTimeCount, seconds);
}
int DailyCountdowns::FreeCoinTimeCount() const {
  return ui_.freeCoinTimeCount;
}
void DailyCountdowns::SetFreeCoinTimeCount(int seconds) {
  ui_.freeCoinTimeCount = seconds;
  keys::Write(ui_.engine().Prefs(), keys::kFreeCoinTimeCount, seconds);
}
int DailyCountdowns::SecondsUntilTomorrow() const {
  return GlobalDefine::GetSeconds_UntilTommorow(ui_.engine().Clock());
}
int DailyCountdowns::Today() const {
  return engine::DateTime::Now(ui_.engine().Clock()).Day();
}

// --- gifts ---

void GiftSlot::Show(const RewardEntry* entry, int multiplier) const {
  if (root) root->SetActive(entry != nullptr);
  if (!entry) return;
  if (icon) icon->SetSprite(IconOf(entry->code));
  if (amount) amount->SetText(daily::AmountText(*entry, multiplier));
}

void ShowGift(std::span<const GiftSlot> slots, std::span<const RewardEntry> gift, int multiplier) {
  // Slots beyond the gift get a null entry, which hides them: with three slots and two entries,
  // the third disappears. Entries beyond the slots are not shown.
  for (size_t k = 0; k < slots.size(); ++k)
    slots[k].Show(k < gift.size() ? &gift[k] : nullptr, multiplier);
}

void GiftBalance::Follow(std::span<const RewardEntry> gift, const SceneContext& context) {
  const bool coins =
      std::ranges::any_of(gift, [](const RewardEntry& e) { return e.code == kCoinReward; });
  // Coins win wherever they stand in the gift; an empty gift also falls back to coins, which keeps
  // front() from being called on an empty span.
  item = coins || gift.empty() ? kCoinReward : gift.front().code;
  if (icon) icon->SetSprite(IconOf(item));
  if (label) label->SetText(std::to_string(Held(context)));
}

// Reads the live amount on each call, so calling it before and after a grant gives the two ends of
// a count-up.
int GiftBalance::Held(const SceneContext& context) const {
  if (item == kCoinReward) return context.gameManager ? context.gameManager->coin : 0;
  if (item < 0 || item >= kItemKinds) return 0;
  return context.shooter ? context.shooter->specialBubbleCount[static_cast<size_t>(item)] : 0;
}

}  // namespace game

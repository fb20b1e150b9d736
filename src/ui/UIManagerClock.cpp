// The window stack's reward clock: the three countdowns, their tick and their catch-up.

#include "common/GlobalDefine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progress/PlayerPrefsKeys.h"
#include "progress/RewardClock.h"
#include "ui/UIManager.h"

namespace game {

namespace {

RewardCounters CountersOf(const UIManager& ui) {
  return {ui.dailyBonusTimeCount, ui.fortuneWheelTimeCount, ui.freeCoinTimeCount};
}

void SetCounters(UIManager& ui, const RewardCounters& c) {
  ui.dailyBonusTimeCount = c.dailyBonus;
  ui.fortuneWheelTimeCount = c.fortuneWheel;
  ui.freeCoinTimeCount = c.freeCoin;
}

}  // namespace

void UIManager::TimeCount() {
  engine::PrefsStore& prefs = engine().Prefs();
  const engine::DateTime now = engine::DateTime::Now(engine().Clock());
  secondsUntilTommorow = GlobalDefine::GetSeconds_UntilTommorow(now);
  SetCounters(*this, Tick(CountersOf(*this)));
  WriteCounters(prefs, CountersOf(*this));
  keys::WriteTimerTick(prefs, now);
  tickListeners_.Invoke();
}

void UIManager::CheckCountTime() {
  engine::PrefsStore& prefs = engine().Prefs();
  currentDate = engine::DateTime::Now(engine().Clock());
  // Fresh at once: a claim before the next tick must not count to a midnight long gone.
  secondsUntilTommorow = GlobalDefine::GetSeconds_UntilTommorow(currentDate);
  const int64_t elapsed = ElapsedSeconds(keys::ReadTimerTick(prefs), currentDate);
  SetCounters(*this, CatchUp(ReadCounters(prefs), elapsed));
  WriteCounters(prefs, CountersOf(*this));
  engine::log::Info("[Timer] {} s away: daily bonus {}, lucky spin {}, free coin {}", elapsed,
                    dailyBonusTimeCount, fortuneWheelTimeCount, freeCoinTimeCount);
}

void UIManager::ResetCountTime() {
  SetCounters(*this, {});
  WriteCounters(engine().Prefs(), {});
}

}  // namespace game

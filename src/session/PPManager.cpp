/*
 * Keeps the season pass in step with the stored season: total EXP is the source, and the level,
 * the EXP within it and the time left are worked out from it. A clear flows from ClearExp through
 * GetEXP into Calculate_Level, then into the save and the icon hooks. The prev values trail the
 * current ones while a level-up waits to be shown, and TakeReward judges rows by the trailing
 * level. Initialize must run first, since ClockStep does nothing until the season is loaded.
 */
#include "session/PPManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "progress/PiggyBank.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"

namespace game {

void PPManager::Initialize() {
  isLevelUp = false;
  season = pass::LoadSeason(engine().Prefs(), Now());
  // Set before ClockStep, which would otherwise return at once. An ended season is thus replaced
  // before the level is worked out from its EXP.
  loaded_ = true;
  ClockStep();
  Calculate_Level(false);
  prevLevel = currentLevel;
  prevEXP = currentExp;
  RefreshLobbyIcon();
  RefreshClearIcon();
  engine::log::Info("{} : <color=yellow>Start</color>",
                    season.ppStartDay.ToString(keys::kSeasonDayForm));
  engine::log::Info("{} : <color=yellow>End</color>",
                    season.ppEndDay.ToString(keys::kSeasonDayForm));
}

engine::DateTime PPManager::Now() const {
  return engine::DateTime::Now(engine().Clock());
}

void PPManager::ClockStep() {
  if (!loaded_) return;
  // Exactly zero seconds left counts as ended. The swap comes before the refreshes, so the
  // countdown and icons describe the new season.
  if (season.ppEndDay.SecondsSince(Now()) <= 0) StartNewSeason();
  RefreshTimeLeft();
  RefreshLobbyIcon();
  RefreshClearIcon();
}

void PPManager::RefreshTimeLeft() {
  ppLeftTime = season.ppEndDay.SecondsSince(Now());
  left = pass::SplitTimeLeft(ppLeftTime);
  totalDays = pass::SeasonDates(season.ppStartDay).totalDays;
}

void PPManager::StartNewSeason() {
  season = pass::NewSeason(Now());
  // Zeroed by hand because Calculate_Level is not run here.
  currentLevel = currentExp = prevLevel = prevEXP = 0;
  isLevelUp = false;
  PiggyBank::CutToCap(engine().Prefs());
  SavePremiumPassData();
  engine::log::Info("[PremiumPass] new season {} .. {}",
                    season.ppStartDay.ToString(keys::kSeasonDayForm),
                    season.ppEndDay.ToString(keys::kSeasonDayForm));
}

void PPManager::Calculate_Level(bool isGetExp) {
  const int previousLevel = currentLevel;
  const int previousExp = currentExp;
  const pass::PassLevel reached = pass::LevelFor(season.totalExp);
  currentLevel = reached.level;
  currentExp = reached.exp;
  engine::log::Info("<color=yellow>Level : {} / Exp : {}</color>", currentLevel, currentExp);
  if (isGetExp && currentLevel > previousLevel) {
    // The pass window animates from what the player saw last.
    if (!isLevelUp) {
      // Only the first unseen level-up records the start. Going from level 3 to 5 and then to 6
      // before ApplyLevelUp leaves prevLevel at 3.
      prevLevel = previousLevel;
      prevEXP = previousExp;
    }
    isLevelUp = true;
    engine::log::Info("<color=yellow>Level UP!</color>");
  } else if (!isLevelUp) {
    // A gain inside the same level has no level-up to show, so the shown values follow at once,
    // unless an earlier level-up is still waiting.
    prevLevel = currentLevel;
    prevEXP = currentExp;
  }
}

void PPManager::ApplyLevelUp() {
  prevLevel = currentLevel;
  prevEXP = currentExp;
  isLevelUp = false;
}

void PPManager::GetEXP(int addExp) {
  if (addExp < 0 || season.totalExp >= pass::maxExp) return;
  season.totalExp = std::min(season.totalExp + addExp, pass::maxExp);
  keys::Write(engine().Prefs(), keys::kPPTotalExp, season.totalExp);
  engine::log::Info("<color=yellow>Get Exp : {}</color>", addExp);
  Calculate_Level(true);
  SavePremiumPassData();
  RefreshLobbyIcon();
  RefreshClearIcon();
}

void PPManager::ClearExp(int level, int difficulty, int stars, int bestBefore) {
  const int exp = pass::ExpGain(level, difficulty, stars, bestBefore);
  if (exp <= 0 || isPP_AllClear()) return;
  // Three stars over an earlier best of one play two badges.
  if (playBadges) playBadges(stars - bestBefore, difficulty > 0);
  GetEXP(exp);
}

void PPManager::PresentItem(std::span<const RewardEntry> items) {
  for (const RewardEntry& entry : items) {
    if (entry.code == pass::FREE_SPIN || entry.code == pass::BONUS_SPIN) {
      if (openFreeSpins)
        openFreeSpins(entry.code, entry.count);
      else
        engine::log::Warning("[PremiumPass] no wheel for {} free spins of kind {}", entry.count,
                             entry.code);
    } else {
      // Paid one entry at a time, so items and free spins keep the order of the list.
      gameManager_.PresentReward(std::span(&entry, 1));
    }
  }
  // Also stores the taken flags: TakeReward and TakeBonus set theirs before calling here and do
  // not save themselves.
  SavePremiumPassData();
}

void PPManager::SavePremiumPassData() {
  pass::SaveSeason(engine().Prefs(), season);
}

bool PPManager::TakeReward(bool golden, int level) {
  pass::Flags& taken = golden ? season.getReward_Golden : season.getReward_Free;
  // Checked against prevLevel, so a level just reached opens its row only after ApplyLevelUp.
  if (!pass::CanTake(taken, level, prevLevel)) return false;
  taken[static_cast<size_t>(level)] = true;
  const auto& list = golden ? pass::PP_ItemList_Golden : pass::PP_ItemList_Free;
  PresentItem(list[static_cast<size_t>(level)]);
  RefreshLobbyIcon();
  return true;
}

bool PPManager::TakeBonus() {
  if (!pass::CanTakeBonus(season)) return false;
  season.getReward_Bonus = true;
  PresentItem(pass::PP_ItemList_BonusBank);
  RefreshLobbyIcon();
  return true;
}

void PPManager::RefreshLobbyIcon() {
  if (refreshLobbyIcon) refreshLobbyIcon();
}

void PPManager::RefreshClearIcon() {
  if (refreshClearIcon) refreshClearIcon();
}

bool PPManager::isPP_Showing() const {
  // The comparison is strict: a threshold of 14 shows the button from the 15th clear.
  return keys::Read(engine().Prefs(), keys::kClearLevel) > pass::kShowClears;
}

bool PPManager::isPP_Unlocked() const {
  return keys::Read(engine().Prefs(), keys::kClearLevel) > pass::kUnlockClears;
}

}  // namespace game

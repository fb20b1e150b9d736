#pragma once
// The season pass's rules on plain data: the half-month seasons from the 1st and the 16th, EXP
// to pass level, the EXP a clear earns, what can be taken, the season's saved state and the
// texts of the time left. PPManager drives them in the scene.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/PassTables.h"
#include "engine/DateTime.h"

namespace engine {
class PrefsStore;
}

namespace game::pass {

/// Levels numbered this or higher earn EXP.
inline constexpr int kFirstExpLevel = 32;
/// The lobby button shows above this many cleared levels, the pass opens above kUnlockClears.
inline constexpr int kShowClears = 14;
inline constexpr int kUnlockClears = 30;

using Flags = std::array<bool, kLevelCount>;

/// A season's bounds, both local midnights.
struct Season {
  engine::DateTime start;
  engine::DateTime end;
  /// Whole days from start to end.
  int totalDays = 0;
  friend bool operator==(const Season&, const Season&) = default;
};
/// The season of the day `today` falls on: from the latest 1st or 16th (today included) to the
/// next one (today excluded).
Season SeasonDates(engine::DateTime today);

/// A pass level and the EXP collected above its threshold.
struct PassLevel {
  int level = 0;
  int exp = 0;
  friend bool operator==(const PassLevel&, const PassLevel&) = default;
};
/// The level totalExp reaches (0..20) and the remainder.
PassLevel LevelFor(int totalExp);
/// EXP from level - 1 to level (1..20); 0 outside.
int ExpToReach(int level);

/// EXP for a clear of `level` with `stars` after a best of `bestBefore`: the new stars on
/// levels from 32 on, twice on a level whose difficulty mark is above 0.
int ExpGain(int level, int difficulty, int stars, int bestBefore);

/// What a season keeps, as stored.
struct SeasonState {
  int totalExp = 0;
  Flags getReward_Free{};
  Flags getReward_Golden{};
  bool getReward_Bonus = false;
  engine::DateTime ppStartDay;
  engine::DateTime ppEndDay;
};
/// A fresh season for the day: no EXP, nothing taken.
SeasonState NewSeason(engine::DateTime today);
/// `maxExp` reached.
bool IsAllClear(const SeasonState& season);
/// Something can be taken at pass level `level`: a free or golden reward of levels 0..level
/// untaken, or the bonus bank at the maximum.
bool HasNewReward(const SeasonState& season, int level);
/// A row's side can be taken: reached (at most `shownLevel`) and untaken.
bool CanTake(const Flags& taken, int level, int shownLevel);
/// The bonus bank can be taken: the maximum reached and the bank untaken.
bool CanTakeBonus(const SeasonState& season);

/// "True,False,…", 21 entries.
std::string FlagsText(const Flags& flags);
/// Reads FlagsText's form; an entry that is missing or no flag (a damaged store) counts as
/// taken, so nothing is granted twice, and the key is named in a warning.
Flags ReadFlags(std::string_view text, std::string_view key);

/// The season as stored (never stored: an ended one). EXP outside 0..maxExp reads as the nearer
/// end; bounds that are no season, or start more than a season after `now`'s (a year 9999),
/// read as `now`'s season with the EXP and the rewards taken kept; each with a warning.
SeasonState LoadSeason(engine::PrefsStore& prefs, engine::DateTime now);
void SaveSeason(engine::PrefsStore& prefs, const SeasonState& season);

/// Whole days, hours, minutes and seconds of a time left (negative counts as none).
struct TimeLeft {
  int days = 0, hours = 0, minutes = 0, seconds = 0;
};
TimeLeft SplitTimeLeft(double seconds);

/// A label as its string-table key and the numbers for its "{0}" and "{1}".
struct LabelText {
  std::string_view key;
  std::array<int, 2> numbers{};
};
/// The pass window's season label: "{0}d {1}h", "{0}h {1}m", "{0}m {1}s" or "{0}s".
LabelText WindowTimeLabel(TimeLeft left);
/// The lobby button's label: "{0} days" / "{0} day", then hours, minutes, seconds alike.
LabelText IconTimeLabel(TimeLeft left);
/// The text with "{0}" and "{1}" replaced by the label's numbers.
std::string FillNumbers(std::string text, const LabelText& label);

}  // namespace game::pass

/*
 * Works out the pass's rules from plain values: a date, a SeasonState or numbers go in and a
 * result comes back. SeasonDates is the base for the dates: NewSeason takes its bounds from it and
 * LoadSeason checks stored bounds against it. LoadSeason and SaveSeason are the two functions that
 * reach the preferences, and the reward flags pass through ReadFlags and FlagsText on the way. A
 * time left goes through SplitTimeLeft, then one of the label functions, then FillNumbers.
 */
#include "progress/PremiumPass.h"

#include <algorithm>
#include <cmath>

#include "common/GlobalDefine.h"
#include "engine/Log.h"
#include "progress/PlayerPrefsKeys.h"

namespace game::pass {

namespace {

// The days a season may start or end on.
bool SeasonDay(engine::DateTime day) {
  return day.Day() == 1 || day.Day() == 16;
}

}  // namespace

// Searches day by day from midnight. For 20 January the start is 16 January (n = -4), the end 1
// February (n = 12), and totalDays is 16.
Season SeasonDates(engine::DateTime today) {
  const engine::DateTime midnight = today.Date();
  engine::DateTime start = midnight.AddDays(-14);
  // Counting from 0 lets a 1st or 16th open its own season. A match lies at most 15 days back, so
  // the preset start is replaced.
  for (int n = 0; n >= -30; --n)
    if (SeasonDay(midnight.AddDays(n))) {
      start = midnight.AddDays(n);
      break;
    }
  engine::DateTime end = midnight.AddDays(15);
  // Counting from 1 keeps today out; from 0, a season's first day would also be its end.
  for (int n = 1; n <= 30; ++n)
    if (SeasonDay(midnight.AddDays(n))) {
      end = midnight.AddDays(n);
      break;
    }
  const auto days =
      static_cast<int>((end.Ticks() - start.Ticks()) / engine::DateTime::kTicksPerDay);
  return {start, end, days};
}

// Pays for one level after another out of the total. If the first two steps cost 5 and 10, a total
// of 12 gives level 1 with 7 left over.
PassLevel LevelFor(int totalExp) {
  PassLevel reached{0, std::max(totalExp, 0)};
  // The level test must come first, as it keeps the index inside PP_EXPList. At kMaxLevel the loop
  // stops and any surplus stays in exp.
  while (reached.level < kMaxLevel && reached.exp >= PP_EXPList[static_cast<size_t>(reached.level)])
    reached.exp -= PP_EXPList[static_cast<size_t>(reached.level++)];
  return reached;
}

int ExpToReach(int level) {
  // Entry level - 1 is the step LevelFor subtracts on reaching `level`, so a progress display
  // agrees with it.
  return level >= 1 && level <= kMaxLevel ? PP_EXPList[static_cast<size_t>(level - 1)] : 0;
}

int ExpGain(int level, int difficulty, int stars, int bestBefore) {
  if (level < kFirstExpLevel) return 0;
  // Only stars beyond the old best count, so repeating a clear earns nothing. Three stars after a
  // best of one gain 2, or 4 on a marked level.
  const int gain = std::max(stars - bestBefore, 0);
  return difficulty > 0 ? 2 * gain : gain;
}

SeasonState NewSeason(engine::DateTime today) {
  const Season season = SeasonDates(today);
  SeasonState state;
  state.ppStartDay = season.start;
  state.ppEndDay = season.end;
  return state;
}

bool IsAllClear(const SeasonState& season) {
  // Tests for equality, so it relies on totalExp being held at maxExp and not running past it.
  return maxExp > 0 && season.totalExp == maxExp;
}

bool HasNewReward(const SeasonState& season, int level) {
  // A count, not an index: level 0 checks one entry and level 20 all 21, which is the end of the
  // array.
  const auto reached = static_cast<size_t>(std::clamp(level, 0, kMaxLevel)) + 1;
  const auto untaken = [reached](const Flags& flags) {
    return std::any_of(flags.begin(), flags.begin() + static_cast<long>(reached),
                       [](bool taken) { return !taken; });
  };
  return untaken(season.getReward_Free) || untaken(season.getReward_Golden) || CanTakeBonus(season);
}

bool CanTake(const Flags& taken, int level, int shownLevel) {
  // The range tests stand before the array access, so a row number outside the table gives false
  // instead of reading past it.
  return level >= 0 && level <= kMaxLevel && level <= shownLevel &&
         !taken[static_cast<size_t>(level)];
}

bool CanTakeBonus(const SeasonState& season) {
  return season.totalExp >= maxExp && !season.getReward_Bonus;
}

std::string FlagsText(const Flags& flags) {
  std::string text;
  for (bool flag : flags) {
    if (!text.empty()) text += ',';
    text += flag ? "True" : "False";
  }
  return text;
}

Flags ReadFlags(std::string_view text, std::string_view key) {
  Flags flags;
  bool damaged = false;
  // Runs over the flags, not the text, so every flag is set even when the text is short. "False,x"
  // gives one untaken flag, then 20 taken ones: "x" and 19 empty entries.
  for (size_t i = 0; i < flags.size(); ++i) {
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const bool isFalse = entry == "False" || entry == "false";
    damaged = damaged || !(isFalse || entry == "True" || entry == "true");
    flags[i] = !isFalse;
  }
  // Text left after the last flag causes the warning too, but the flags already read stand.
  if (damaged || !text.empty())
    engine::log::Warning("[PremiumPass] {}: damaged flags; unreadable ones count as taken", key);
  return flags;
}

SeasonState LoadSeason(engine::PrefsStore& prefs, engine::DateTime now) {
  SeasonState season;
  // The key's range is the season's EXP: a stored value outside it reads as the nearer end.
  season.totalExp = keys::Read(prefs, keys::kPPTotalExp);
  season.getReward_Free =
      ReadFlags(keys::Read(prefs, keys::kPPGetRewardFree), keys::kPPGetRewardFree.name);
  season.getReward_Golden =
      ReadFlags(keys::Read(prefs, keys::kPPGetRewardGolden), keys::kPPGetRewardGolden.name);
  season.getReward_Bonus = keys::Read(prefs, keys::kPPGetRewardBonus);
  season.ppStartDay = keys::ReadMoment(prefs, keys::kPPStartDay, keys::kSeasonDayForm);
  season.ppEndDay = keys::ReadMoment(prefs, keys::kPPEndDay, keys::kSeasonDayForm);
  // Never stored: an ended season, so the clock step starts today's.
  const engine::DateTime absent =
      GlobalDefine::ToDateTime(keys::kPPStartDay.absent, keys::kSeasonDayForm)
          .value_or(engine::DateTime());
  // Both days must be absent to count as never stored; a single absent one goes on to the check
  // below.
  if (season.ppStartDay == absent && season.ppEndDay == absent) return season;
  // A stored season is one the calendar could have made, at most one season after today's (a
  // clock moved back a little keeps its season). Other bounds become today's season with the
  // EXP and the rewards taken kept, so nothing is granted twice.
  const Season today = SeasonDates(now);
  const Season shape = SeasonDates(season.ppStartDay);
  // Rebuilding the season from its start exposes a wrong end: 16 January to 3 February fails, as
  // the shape ends on 1 February. A past season passes unchanged, so it can still be seen as
  // ended.
  if (shape.start != season.ppStartDay || shape.end != season.ppEndDay ||
      season.ppStartDay > today.end) {
    // Logged before the bounds are replaced, so the warning shows the stored ones.
    engine::log::Warning(
        "[PremiumPass] {} .. {}: {} .. {} is no season; read as {} .. {}", keys::kPPStartDay.name,
        keys::kPPEndDay.name, season.ppStartDay.ToString(keys::kSeasonDayForm),
        season.ppEndDay.ToString(keys::kSeasonDayForm), today.start.ToString(keys::kSeasonDayForm),
        today.end.ToString(keys::kSeasonDayForm));
    season.ppStartDay = today.start;
    season.ppEndDay = today.end;
  }
  return season;
}

// The days must be written in the same form LoadSeason reads, or its comparison with the calendar
// would fail.
void SaveSeason(engine::PrefsStore& prefs, const SeasonState& season) {
  keys::Write(prefs, keys::kPPTotalExp, season.totalExp);
  keys::Write(prefs, keys::kPPGetRewardFree, FlagsText(season.getReward_Free));
  keys::Write(prefs, keys::kPPGetRewardGolden, FlagsText(season.getReward_Golden));
  keys::Write(prefs, keys::kPPGetRewardBonus, season.getReward_Bonus);
  keys::WriteMoment(prefs, keys::kPPStartDay, season.ppStartDay, keys::kSeasonDayForm);
  keys::WriteMoment(prefs, keys::kPPEndDay, season.ppEndDay, keys::kSeasonDayForm);
}

// Drops the fraction, then splits: 93784.9 becomes 93784, which is 1 day, 2 hours, 3 minutes and 4
// seconds.
TimeLeft SplitTimeLeft(double seconds) {
  const auto whole = static_cast<int64_t>(std::floor(std::max(seconds, 0.0)));
  return {static_cast<int>(whole / 86400), static_cast<int>(whole / 3600 % 24),
          static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60)};
}

// The largest unit that is not zero picks the key, and the next unit is shown even at zero, as in
// "1d 0h".
LabelText WindowTimeLabel(TimeLeft left) {
  if (left.days > 0) return {"{0}d {1}h", {left.days, left.hours}};
  if (left.hours > 0) return {"{0}h {1}m", {left.hours, left.minutes}};
  if (left.minutes > 0) return {"{0}m {1}s", {left.minutes, left.seconds}};
  return {"{0}s", {left.seconds, 0}};
}

// Smaller units are dropped, not rounded: 1 day and 23 hours reads "1 day".
LabelText IconTimeLabel(TimeLeft left) {
  if (left.days > 0) return {left.days > 1 ? "{0} days" : "{0} day", {left.days, 0}};
  if (left.hours > 0) return {left.hours > 1 ? "{0} hours" : "{0} hour", {left.hours, 0}};
  if (left.minutes > 0) return {left.minutes > 1 ? "{0} minutes" : "{0} minute", {left.minutes, 0}};
  return {left.seconds > 1 ? "{0} seconds" : "{0} second", {left.seconds, 0}};
}

std::string FillNumbers(std::string text, const LabelText& label) {
  for (size_t n = 0; n < label.numbers.size(); ++n) {
    const std::string mark = "{" + std::to_string(n) + "}";
    // The search resumes at the same place after a replacement. That ends because the inserted
    // digits hold no mark, and a translation may repeat or reorder the marks.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
      text.replace(at, mark.size(), std::to_string(label.numbers[n]));
  }
  return text;
}

}  // namespace game::pass

/*
 * Keeps the daily mission's state in the preferences store. DailyReset reads the last reset time
 * and, when IsNewDay reports a new day, clears the clear flags, draws a mission and stores it with
 * the current time.
 */
#include "progress/DailyMission.h"

#include "engine/Log.h"

namespace game::mission {

namespace {

// A clock set back by up to a year still reads its last reset; beyond that the value is damage.
constexpr double kLongestClockSetBackDays = 366;

}  // namespace

int MissionCount(int countOverride) {
  if (countOverride == -1) return 0;
  if (countOverride == 0) return kDefaultLevels;
  return countOverride;
}

engine::DateTime LastReset(engine::PrefsStore& prefs, engine::DateTime now) {
  const int64_t ticks = keys::Read(prefs, keys::kDailyMissionTicks);
  const int64_t latest = now.AddDays(kLongestClockSetBackDays).Ticks();
  if (ticks < 0 || ticks > latest) {
    engine::log::Warning("[PrefsStore] \"{}\" holds {}, outside 0..{}: read as absent",
                         keys::kDailyMissionTicks.name, ticks, latest);
    // Yesterday stands in for an unusable time, so IsNewDay reports true and the reset writes a
    // good value.
    return now.AddDays(-1);
  }
  // Zero lies within the accepted range, so it gets yesterday too, but without a warning.
  if (ticks == 0) return now.AddDays(-1);
  return engine::DateTime(ticks, engine::DateTimeKind::Local);
}

bool IsNewDay(engine::DateTime last, engine::DateTime now) {
  return last.Day() != now.Day();
}

int DailyReset(engine::PrefsStore& prefs, engine::Random& random, engine::DateTime now, int count,
               int todayMission) {
  const engine::DateTime last = LastReset(prefs, now);
  // Runs before the day check, so a same-day call also turns 0 into mission 1, or gives 0 when
  // there are no missions; that correction is returned, not stored.
  if (count == 0 || todayMission == 0) todayMission = count > 0 ? 1 : 0;
  if (!IsNewDay(last, now)) return todayMission;
  for (int type = 1; type <= kTypes; ++type) keys::Write(prefs, kClearFlags[type], false);
  if (count > 0) todayMission = random.Range(1, count + 1);
  keys::Write(prefs, keys::kMissionLevel, todayMission);
  // Storing the time is what makes later calls on the same day return early and keep the drawn
  // mission.
  keys::Write(prefs, keys::kDailyMissionTicks, now.Ticks());
  return todayMission;
}

int MissionLevel(engine::PrefsStore& prefs, int count) {
  return keys::InRange(keys::kMissionLevel.name, keys::Read(prefs, keys::kMissionLevel),
                       {0, count});
}

RewardEntry RewardOf(int type) {
  // An unknown type falls back to entry 0, keeping the index within the table.
  return kClearRewards[static_cast<size_t>(IsType(type) ? type : 0)];
}

}  // namespace game::mission

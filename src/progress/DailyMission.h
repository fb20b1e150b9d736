#pragma once
// The daily mission on plain values: one extra level a day in each of four difficulties, the
// same level number for all four, drawn anew when the day of the month changes.
//
//   const int today = mission::DailyReset(prefs, random, now, count, todayMission);
//   keys::Write(prefs, mission::kClearFlags[type], true);   // a clear of that type

#include <array>
#include <cstdint>

#include "common/DailyMissionTable.h"
#include "engine/DateTime.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "progress/PlayerPrefsKeys.h"

namespace game::mission {

/// The clear flag of each type; index 0 (no daily mission) is nameless.
inline constexpr std::array<keys::Key<bool>, kTypes + 1> kClearFlags{{
    {"", false},
    keys::kIsClearNormalMission,
    keys::kIsClearHardMission,
    keys::kIsClearVeryHardMission,
    keys::kIsClearSuperHardMission,
}};

/// Whether type is a mission type (1..kTypes).
constexpr bool IsType(int type) {
  return type >= 1 && type <= kTypes;
}

/// Levels per type for the scene setting: -1 turns daily missions off (0), 0 keeps the
/// default, anything else is the count.
int MissionCount(int countOverride);

/// The moment of the last reset: the stored local ticks, or now minus one day when they are
/// absent or 0. Ticks no clock could have stored (below 0, or more than a year after now, as a
/// year 9999 would be) read as absent, with a warning naming the key.
engine::DateTime LastReset(engine::PrefsStore& prefs, engine::DateTime now);

/// Whether the reset runs: only the day of the month counts, so the same day of the next month
/// is the same day, and a clock moved back to another day resets.
bool IsNewDay(engine::DateTime last, engine::DateTime now);

/// The lobby start's daily reset; returns today's mission level. A missing level (0, or no
/// missions) becomes 1, or 0 without missions. On a new day the four clear flags go off, the
/// level is drawn from 1..count (none without missions) and stored with now's ticks.
int DailyReset(engine::PrefsStore& prefs, engine::Random& random, engine::DateTime now, int count,
               int todayMission);

/// Today's level as stored ("MISSION_LEVEL"), within 0..count (a warning otherwise).
int MissionLevel(engine::PrefsStore& prefs, int count);

/// What a clear of the type pays; nothing (no coins) for a type outside 1..kTypes.
RewardEntry RewardOf(int type);

/// The level's difficulty in a daily mission: the type minus 1 (0 and 1 pick the normal and
/// the hard look).
constexpr int DifficultyOf(int type) {
  return type - 1;
}

}  // namespace game::mission

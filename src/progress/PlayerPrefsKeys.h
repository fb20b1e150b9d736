#pragma once
// Every saved key of the player, with its type and the value a reader assumes when it is absent,
// and for a number the values it can sensibly hold. Reading and writing through these keys
// leaves one place per default and range, so no two readers of a key can disagree about them.
//
//   keys::Read(prefs, keys::kCoin)                  // 3 on a first start
//   keys::Write(prefs, keys::ItemCount(2), 4);      // "SPECIAL_BUBBLE_ITEMCOUNT_2"
//   keys::Read(prefs, keys::kDailyCount)            // a stored 9 reads as 6, with a warning

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "common/DailyRewardTables.h"
#include "common/PassTables.h"
#include "engine/DateTime.h"
#include "engine/Prefs.h"

namespace game::keys {

/// How a key's absent value is written down: text keys keep theirs as a view.
template <class T>
using Absent = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

/// The values an int key can sensibly hold, ends included. A stored value outside them comes
/// from a damaged or tampered store: it is read as the nearer end, with a warning.
struct IntRange {
  int min = std::numeric_limits<int>::min();
  int max = std::numeric_limits<int>::max();
};
/// Only int keys have a range.
template <class T>
using Range = std::conditional_t<std::is_same_v<T, int>, IntRange, std::monostate>;

/// A key of fixed name. T is int, int64_t, bool or std::string.
template <class T>
struct Key {
  using Value = T;
  std::string_view name;
  Absent<T> absent;
  [[no_unique_address]] Range<T> range{};
};

/// A key whose name carries a number (built by the functions below).
template <class T>
struct NumberedKey {
  using Value = T;
  std::string name;
  Absent<T> absent;
};

/// A family of numbered keys, for the catalogue: its name form and what its keys hold.
template <class T>
struct Pattern {
  using Value = T;
  std::string_view form;
  Absent<T> absent;
};

template <class K>
concept AnyKey = requires(const K& key) {
  typename K::Value;
  std::string_view(key.name);
  key.absent;
};

/// The value within the range: the nearer end (with a warning naming the key) when outside.
int InRange(std::string_view key, int value, IntRange range);

/// The stored value, or the key's absent value when missing or of another type (with the
/// store's warning); an int outside its key's range is read as the nearer end (warning).
template <AnyKey K>
typename K::Value Read(engine::PrefsStore& prefs, const K& key) {
  using T = typename K::Value;
  if constexpr (requires { IntRange{key.range}; })
    return InRange(key.name, prefs.GetInt(key.name, key.absent), key.range);
  else if constexpr (std::is_same_v<T, int>)
    return prefs.GetInt(key.name, key.absent);
  else if constexpr (std::is_same_v<T, int64_t>)
    return prefs.GetLong(key.name, key.absent);
  else if constexpr (std::is_same_v<T, bool>)
    return prefs.GetBool(key.name, key.absent);
  else
    return prefs.GetString(key.name, key.absent);
}

/// Stores the value under the key's own type, at once.
template <AnyKey K>
void Write(engine::PrefsStore& prefs, const K& key, const typename K::Value& value) {
  using T = typename K::Value;
  if constexpr (std::is_same_v<T, int>)
    prefs.SetInt(key.name, value);
  else if constexpr (std::is_same_v<T, int64_t>)
    prefs.SetLong(key.name, value);
  else if constexpr (std::is_same_v<T, bool>)
    prefs.SetBool(key.name, value);
  else
    prefs.SetString(key.name, value);
}

/// Adds the amount to a counting key (absent reads as its default), stores and returns the sum.
template <AnyKey K>
requires std::is_same_v<typename K::Value, int>
int Add(engine::PrefsStore& prefs, const K& key, int amount) {
  const int sum = Read(prefs, key) + amount;
  Write(prefs, key, sum);
  return sum;
}

// --- progress and statistics ---
inline constexpr Key<int> kClearLevel{"CLEAR_LEVEL", 0};
inline constexpr Key<int> kTotalStar{"TOTAL_STAR", 0};
inline constexpr Key<int> kTotalScore{"TOTAL_SCORE", 0};
inline constexpr Key<int> kClearCount{"CLEAR_COUNT", 0};
inline constexpr Key<int> kTotalPop{"TOTAL_POP", 0};
inline constexpr Key<int> kTotalDrop{"TOTAL_DROP", 0};
inline constexpr Key<int> kPlayCount{"PLAY_COUNT", 0};
inline constexpr Key<int> kPlayTime{"PLAY_TIME", 0};
inline constexpr Key<int> kSessionTime{"SESSION_TIME", 0};
inline constexpr Key<int> kClearReward{"CLEAR_REWARD", 0};
inline constexpr Key<int> kBgIndex{"BG_INDEX", 0};
inline constexpr Key<int> kBoostBomb{"BOOST_BOMB", 0};
inline constexpr Key<int> kBoostLaser{"BOOST_LASER", 0};

// --- coins and items ---
inline constexpr Key<int> kCoin{"COIN", 3};
/// Coins in the piggy bank: never fewer than none.
inline constexpr Key<int> kCoinBoxChanges{"COIN_BOX_CHANGES", 0, {.min = 0}};

// --- daily rewards and timers ---
/// A reward countdown runs to the next midnight at most (a day, and an hour more on the day
/// summer time ends); twice a day leaves room for a clock set back. A catch-up may leave a
/// countdown far below 0 until the next tick, which is sound: the reward is ready.
inline constexpr int kLongestCountdownSeconds = 2 * 24 * 60 * 60;
inline constexpr IntRange kCountdownRange{.max = kLongestCountdownSeconds};
inline constexpr Key<int> kDailyCount{"DAILY_COUNT", 0, {0, daily::kCalendarDays - 1}};
inline constexpr Key<int> kDailyBonusTimeCount{"DAILY_BONUS_TIME_COUNT", 0, kCountdownRange};
inline constexpr Key<int> kFortuneWheelTimeCount{"FORTUNE_WHEEL_TIME_COUNT", 0, kCountdownRange};
inline constexpr Key<int> kFreeCoinTimeCount{"FREE_COIN_TIME_COUNT", 0, kCountdownRange};
/// The last timer tick as the decimal text of a binary moment (read it with ReadTimerTick).
inline constexpr Key<std::string> kSysString{"sysString", "-8587216042098720441"};
/// Free-coin videos claimed on FREE_COIN_DAY, at most the five of a day.
inline constexpr Key<int> kFreeCoin{"FREE_COIN", 0, {0, daily::kFreeCoinClaims}};
/// A day of the month, or 0 before the first claim.
inline constexpr Key<int> kFreeCoinDay{"FREE_COIN_DAY", 0, {0, 31}};

// --- premium pass ---
/// A season's EXP, at most the season's maximum.
inline constexpr Key<int> kPPTotalExp{"PP_Total_Exp", 0, {0, pass::maxExp}};
/// Season bounds in kSeasonDayForm (read them with ReadMoment).
inline constexpr Key<std::string> kPPStartDay{"PP_StartDay", "20230101-00:00:00"};
inline constexpr Key<std::string> kPPEndDay{"PP_EndDay", "20230101-00:00:00"};
/// 21 flags "True"/"False" joined by ",", one per pass level.
inline constexpr Key<std::string> kPPGetRewardFree{
    "PP_Get_Reward_Free",
    "False,False,False,False,False,False,False,False,False,False,False,False,False,False,False,"
    "False,False,False,False,False,False"};
inline constexpr Key<std::string> kPPGetRewardGolden{"PP_Get_Reward_Golden",
                                                     kPPGetRewardFree.absent};
inline constexpr Key<bool> kPPGetRewardBonus{"PP_Get_Reward_Bonus", false};

// --- lobby events and the daily mission ---
inline constexpr Key<bool> kPopupDailyReward{"POPUP_DAILY_REWARD", false};
inline constexpr Key<bool> kPopupDailySpin{"POPUP_DAILY_SPIN", false};
inline constexpr Key<bool> kPopupPiggy{"POPUP_PIGGY", false};
inline constexpr Key<bool> kPopupPremiumPass{"POPUP_PREMIUM_PASS", false};
inline constexpr Key<bool> kRateUs{"RATE_US", false};
/// Local date-time ticks of the last daily reset.
inline constexpr Key<int64_t> kDailyMissionTicks{"DAILY_MISSION_TICKS", 0};
/// Today's daily mission level, 0 without missions (at most the level count per type: read it
/// through mission::MissionLevel).
inline constexpr Key<int> kMissionLevel{"MISSION_LEVEL", 1, {.min = 0}};
inline constexpr Key<bool> kIsClearNormalMission{"IS_CLEAR_NORMAL_MISSION", false};
inline constexpr Key<bool> kIsClearHardMission{"IS_CLEAR_HARD_MISSION", false};
inline constexpr Key<bool> kIsClearVeryHardMission{"IS_CLEAR_VERY_HARD_MISSION", false};
inline constexpr Key<bool> kIsClearSuperHardMission{"IS_CLEAR_SUPER_HARD_MISSION", false};
inline constexpr Key<std::string> kAbTestGroup{"AB_TEST_GROUP", ""};
/// In kInstallDateForm, or "-1" before the first start wrote it.
inline constexpr Key<std::string> kFirstInstallDate{"FIRST_INSTALL_DATE", "-1"};
inline constexpr Key<bool> kFirstStart{"FIRST_START", true};

// --- tutorials ---
inline constexpr Key<bool> kTutorialBomb{"TUTORIAL_BOMB", false};
inline constexpr Key<bool> kTutorialRainbow{"TUTORIAL_RAINBOW", false};
inline constexpr Key<bool> kTutorialLightning{"TUTORIAL_LIGHTNING", false};
inline constexpr Key<bool> kTutorialLaser{"TUTORIAL_LASER", false};

// --- settings: 1 on, 0 off ---
inline constexpr Key<int> kSoundOn{"SOUND_ON", 1};
inline constexpr Key<int> kMusicOn{"MUSIC_ON", 1};
inline constexpr Key<int> kVibrationOn{"VIBRATION_ON", 1};
inline constexpr Key<int> kNotificationOn{"NOTIFICATION_ON", 1};
/// The chosen language number; -1 for none chosen.
inline constexpr Key<int> kLanguage{"language", -1};
inline constexpr Key<bool> kIsSetLanguage{"IS_SET_LANGUAGE", false};
inline constexpr Key<bool> kUsePreload{"UsePreload", true};

// --- services ---
inline constexpr Key<int> kAppOpenCount{"APP_OPEN_COUNT", 0};
inline constexpr Key<bool> kSendAppOpenCount{"SEND_APP_OPEN_COUNT", false};
inline constexpr Key<bool> kAgreementKo{"AGREEMENT_KO", false};
inline constexpr Key<bool> kAgreementEu{"AGREEMENT_EU", false};
inline constexpr Key<bool> kIsAgreeTracking{"IsAgreeTracking", false};
inline constexpr Key<bool> kIsEnableShowConsentView{"IsEnableShowConsentView", true};

// --- numbered keys ---
inline constexpr Pattern<int> kClearStarCountPattern{"CLEAR_STAR_COUNT_{0}", 0};
inline constexpr Pattern<int> kLevelFailCountPattern{"LEVEL_{0}_FAIL_COUNT", 0};
inline constexpr Pattern<bool> kPlayedPixelPattern{"PLAYED_PIXEL_{0:0000}", false};
inline constexpr Pattern<int> kItemCountPattern{"SPECIAL_BUBBLE_ITEMCOUNT_{0}", 1};
inline constexpr Pattern<bool> kTutorialPattern{"TUTORIAL_{0}_{1}", false};
inline constexpr Pattern<bool> kAchievementPattern{"ACHIEVEMENT_{0}", false};

/// "CLEAR_STAR_COUNT_12": the best stars 0..3 of a level.
NumberedKey<int> ClearStarCount(int level);
/// "LEVEL_7_FAIL_COUNT": fails of a level since its last clear.
NumberedKey<int> LevelFailCount(int level);
/// "PLAYED_PIXEL_0007", four digits at least ("PLAYED_PIXEL_12345").
NumberedKey<bool> PlayedPixel(int level);
/// "SPECIAL_BUBBLE_ITEMCOUNT_2": the stock of item 0..3 (no separator before the number).
NumberedKey<int> ItemCount(int item);
/// "TUTORIAL_1_5": tutorial n of special-bubble family 0 or 1.
NumberedKey<bool> Tutorial(int family, int number);
/// "ACHIEVEMENT_3".
NumberedKey<bool> Achievement(int number);

// --- the catalogue ---
using Entry = std::variant<Key<int>, Key<int64_t>, Key<bool>, Key<std::string>>;
using PatternEntry = std::variant<Pattern<int>, Pattern<bool>>;
/// Every key of fixed name, once each.
std::span<const Entry> AllKeys();
/// Every numbered family, once each.
std::span<const PatternEntry> AllPatterns();

// --- stored moments ---
/// The form of "FIRST_INSTALL_DATE".
inline constexpr std::string_view kInstallDateForm = "yyyyMMdd";
/// The form of the season bounds, 24-hour clock.
inline constexpr std::string_view kSeasonDayForm = "yyyyMMdd-HH:mm:ss";

/// The moment a text key holds in the form; a text that is no date at all (a damaged store)
/// counts as absent: a warning names the key, and the key's absent text is read instead.
engine::DateTime ReadMoment(engine::PrefsStore& prefs, const Key<std::string>& key,
                            std::string_view form);
/// Stores the moment as text in the form.
void WriteMoment(engine::PrefsStore& prefs, const Key<std::string>& key, engine::DateTime moment,
                 std::string_view form);
/// The last timer tick from "sysString", local; text that is no binary moment counts as
/// absent (warning), giving the default's long-past moment.
engine::DateTime ReadTimerTick(engine::PrefsStore& prefs);
/// Stores the moment in "sysString" as its binary value in decimal.
void WriteTimerTick(engine::PrefsStore& prefs, engine::DateTime moment);

/// The longest season: from the 16th to the 1st of a 31-day month.
inline constexpr int kLongestSeasonDays = 16;
/// A season's start and end as stored.
struct SeasonDays {
  engine::DateTime start;
  engine::DateTime end;
};
/// The stored season bounds (ReadMoment). A season no clock could have made (its end not after
/// its start, longer than kLongestSeasonDays, or starting more than that after now, as a year
/// 9999 would) reads as none, with a warning: both bounds' absent value, long past, so a new
/// season starts.
SeasonDays ReadSeasonDays(engine::PrefsStore& prefs, engine::DateTime now);

/// One flag per pass level: a list key holds this many.
inline constexpr size_t kPassFlagCount = pass::kLevelCount;
using PassFlags = std::array<bool, kPassFlagCount>;
/// A flag list ("True" or "False" joined by ",", any letter case). A word that is neither, a
/// missing flag or one too many is warned about; the first two read as true (taken): a reward
/// lost for a season is better than one given twice.
PassFlags ReadPassFlags(engine::PrefsStore& prefs, const Key<std::string>& key);
/// Stores the flags as "True"/"False" joined by ",".
void WritePassFlags(engine::PrefsStore& prefs, const Key<std::string>& key, const PassFlags& flags);

}  // namespace game::keys

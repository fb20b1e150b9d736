/*
 * Builds the numbered keys, lists the catalogue and turns stored text into moments, season bounds
 * and pass flags. The text readers share one path: Read fetches the stored or absent text, a
 * parser checks it, and on failure a warning is logged and a default takes over. The readers write
 * nothing back, so a damaged value warns again on each read until a good one is stored. Each Write
 * function produces the form its Read partner parses, so change the two together.
 */
#include "progress/PlayerPrefsKeys.h"

#include <charconv>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/CsvDialect.h"
#include "common/GlobalDefine.h"
#include "engine/Log.h"

namespace game::keys {

// Both ends are allowed. For FREE_COIN_DAY, 0..31, a stored 40 reads as 31 and -2 as 0, while the
// store keeps the old number.
int InRange(std::string_view key, int value, IntRange range) {
  if (value >= range.min && value <= range.max) return value;
  const int nearer = value < range.min ? range.min : range.max;
  engine::log::Warning("[PrefsStore] \"{}\" holds {}, outside {}..{}: read as {}", key, value,
                       range.min, range.max, nearer);
  return nearer;
}

// The name repeats the form in kClearStarCountPattern and has to be kept in step by hand; the
// default comes from the pattern, so it cannot differ. The same holds for the numbered keys below.
// They carry no range, so Read returns a stored number unchecked.
NumberedKey<int> ClearStarCount(int level) {
  return {fmt::format("CLEAR_STAR_COUNT_{}", level), kClearStarCountPattern.absent};
}

NumberedKey<int> LevelFailCount(int level) {
  return {fmt::format("LEVEL_{}_FAIL_COUNT", level), kLevelFailCountPattern.absent};
}

NumberedKey<bool> PlayedPixel(int level) {
  // {:04} pads like the pattern's 0000: 7 gives 0007, and 12345 stays whole.
  return {fmt::format("PLAYED_PIXEL_{:04}", level), kPlayedPixelPattern.absent};
}

NumberedKey<int> ItemCount(int item) {
  return {fmt::format("SPECIAL_BUBBLE_ITEMCOUNT_{}", item), kItemCountPattern.absent};
}

NumberedKey<bool> Tutorial(int family, int number) {
  return {fmt::format("TUTORIAL_{}_{}", family, number), kTutorialPattern.absent};
}

NumberedKey<bool> Achievement(int number) {
  return {fmt::format("ACHIEVEMENT_{}", number), kAchievementPattern.absent};
}

std::span<const Entry> AllKeys() {
  // Static, because the returned span still points at this array after the call ends. A key added
  // to the header appears here only once it is listed by hand.
  static constexpr Entry all[] = {
      kClearLevel,
      kTotalStar,
      kTotalScore,
      kClearCount,
      kTotalPop,
      kTotalDrop,
      kPlayCount,
      kPlayTime,
      kSessionTime,
      kClearReward,
      kBgIndex,
      kBoostBomb,
      kBoostLaser,
      kCoin,
      kCoinBoxChanges,
      kDailyCount,
      kDailyBonusTimeCount,
      kFortuneWheelTimeCount,
      kFreeCoinTimeCount,
      kSysString,
      kFreeCoin,
      kFreeCoinDay,
      kPPTotalExp,
      kPPStartDay,
      kPPEndDay,
      kPPGetRewardFree,
      kPPGetRewardGolden,
      kPPGetRewardBonus,
      kPopupDailyReward,
      kPopupDailySpin,
      kPopupPiggy,
      kPopupPremiumPass,
      kRateUs,
      kDailyMissionTicks,
      kMissionLevel,
      kIsClearNormalMission,
      kIsClearHardMission,
      kIsClearVeryHardMission,
      kIsClearSuperHardMission,
      kAbTestGroup,
      kFirstInstallDate,
      kFirstStart,
      kTutorialBomb,
      kTutorialRainbow,
      kTutorialLightning,
      kTutorialLaser,
      kSoundOn,
      kMusicOn,
      kVibrationOn,
      kNotificationOn,
      kLanguage,
      kIsSetLanguage,
      kUsePreload,
      kAppOpenCount,
      kSendAppOpenCount,
      kAgreementKo,
      kAgreementEu,
      kIsAgreeTracking,
      kIsEnableShowConsentView,
  };
  return all;
}

std::span<const PatternEntry> AllPatterns() {
  static constexpr PatternEntry all[] = {
      kClearStarCountPattern, kLevelFailCountPattern, kPlayedPixelPattern,
      kItemCountPattern,      kTutorialPattern,       kAchievementPattern,
  };
  return all;
}

namespace {

void WarnUnreadable(std::string_view key, std::string_view text, std::string_view what) {
  engine::log::Warning("[PrefsStore] \"{}\" holds \"{}\", not {}: using the default", key, text,
                       what);
}

std::optional<engine::DateTime> FromBinaryText(std::string_view text) {
  int64_t binary = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error;
  // comparing end with the text's end refuses it.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return engine::DateTime::FromBinary(binary);
}

}  // namespace

engine::DateTime ReadMoment(engine::PrefsStore& prefs, const Key<std::string>& key,
                            std::string_view form) {
  const std::string text = Read(prefs, key);
  if (auto moment = GlobalDefine::ToDateTime(text, form)) return *moment;
  WarnUnreadable(key.name, text, fmt::format("a date in the form {}", form));
  return GlobalDefine::ToDateTime(key.absent, form).value_or(engine::DateTime());  // always reads
}

void WriteMoment(engine::PrefsStore& prefs, const Key<std::string>& key, engine::DateTime moment,
                 std::string_view form) {
  Write(prefs, key, GlobalDefine::TimeToString(moment, form));
}

engine::DateTime ReadTimerTick(engine::PrefsStore& prefs) {
  const std::string text = Read(prefs, kSysString);
  if (auto moment = FromBinaryText(text)) return *moment;
  WarnUnreadable(kSysString.name, text, "a binary moment");
  return FromBinaryText(kSysString.absent).value_or(engine::DateTime());
}

void WriteTimerTick(engine::PrefsStore& prefs, engine::DateTime moment) {
  Write(prefs, kSysString, std::to_string(moment.ToBinary()));
}

SeasonDays ReadSeasonDays(engine::PrefsStore& prefs, engine::DateTime now) {
  SeasonDays season{ReadMoment(prefs, kPPStartDay, kSeasonDayForm),
                    ReadMoment(prefs, kPPEndDay, kSeasonDayForm)};
  const double days = season.end.SecondsSince(season.start) / (24 * 60 * 60);
  const double daysAhead = season.start.SecondsSince(now) / (24 * 60 * 60);
  // With neither key stored, both bounds are the same absent moment, so days is 0 and the check
  // below would fail; this lets a first start through without a warning.
  const bool stored = prefs.HasKey(kPPStartDay.name) || prefs.HasKey(kPPEndDay.name);
  // A season from the 16th of a 31-day month to the 1st is exactly 16 days and passes. One that
  // began long ago passes too, since daysAhead is then negative; noticing that it is over is left
  // to the caller.
  if (!stored || (days > 0 && days <= kLongestSeasonDays && daysAhead <= kLongestSeasonDays))
    return season;
  engine::log::Warning(
      "[PrefsStore] the season \"{}\" to \"{}\" is none a clock could make: a new one starts",
      Read(prefs, kPPStartDay), Read(prefs, kPPEndDay));
  // The dereferences rely on both absent texts fitting kSeasonDayForm, so a change to the form
  // must change those texts as well.
  return {*GlobalDefine::ToDateTime(kPPStartDay.absent, kSeasonDayForm),
          *GlobalDefine::ToDateTime(kPPEndDay.absent, kSeasonDayForm)};
}

PassFlags ReadPassFlags(engine::PrefsStore& prefs, const Key<std::string>& key) {
  const std::string text = Read(prefs, key);
  const std::vector<std::string> words = GlobalDefine::CSVToList<std::string>(text);
  PassFlags flags;
  // Filled with true first, so flags the text does not reach stay taken: "False,True" gives false,
  // true and 19 more true.
  flags.fill(true);
  for (size_t i = 0; i < std::min(words.size(), flags.size()); ++i) {
    if (std::optional<bool> flag = csv::ParseBool(words[i]))
      flags[i] = *flag;
    else
      engine::log::Warning("[PrefsStore] \"{}\" flag {} is \"{}\": read as taken", key.name, i,
                           words[i]);
  }
  if (words.size() != flags.size())
    engine::log::Warning("[PrefsStore] \"{}\" holds {} flags, not {}{}", key.name, words.size(),
                         flags.size(),
                         words.size() < flags.size() ? ": the missing read as taken" : "");
  return flags;
}

void WritePassFlags(engine::PrefsStore& prefs, const Key<std::string>& key,
                    const PassFlags& flags) {
  // The full list is written, so saving flags that were read from a short text restores its
  // length.
  Write(prefs, key, GlobalDefine::ListToCSV(std::vector<bool>(flags.begin(), flags.end())));
}

}  // namespace game::keys

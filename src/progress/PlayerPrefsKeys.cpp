#include "progress/PlayerPrefsKeys.h"

#include <charconv>

#include <fmt/format.h>

#include "common/GlobalDefine.h"
#include "engine/Log.h"

namespace game::keys {

NumberedKey<int> ClearStarCount(int level) {
  return {fmt::format("CLEAR_STAR_COUNT_{}", level), kClearStarCountPattern.absent};
}

NumberedKey<int> LevelFailCount(int level) {
  return {fmt::format("LEVEL_{}_FAIL_COUNT", level), kLevelFailCountPattern.absent};
}

NumberedKey<bool> PlayedPixel(int level) {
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

}  // namespace game::keys

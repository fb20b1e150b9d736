/*
 * Pairs an enum of handlers with their texts in one constexpr table, kHandlerNames. HandlerText
 * goes from the enum to the text and HandlerNamed goes back, both through that table, so the two
 * directions cannot disagree. A text can be changed in its one entry without touching code that
 * uses the enum. A new enumerator needs an entry of its own before it can be looked up either way.
 */
#pragma once
// The names of the handlers the game's layouts bind to buttons (and scripts click with
// `click @Name`): code names them by the enum, files by the text.

#include <iosfwd>
#include <optional>
#include <string_view>

#include "common/NameTable.h"

namespace game {

// The values are implicit and follow the order of the list, so an enumerator put in the middle
// shifts the numbers after it. Anything saved or written to a file should use the text.
enum class Handler {
  MainClose,
  MainPlay,
  MainLanguageClose,
  MainRateUs,
  MainOpinion,
  MainRateUsClose,
  MainOpinionClose,
  GameClose,
  GameRetry,
  GameQuit,
  // Its button gives an int, the language's index; -1 asks for the device's language.
  MainLanguageSet,
  MainSettingsToggle,
  MainQuit,
  MainLanguageOpen,
  MainReview,
  MainTerms,
  MainPrivacy,
  MainFeedback,
  MainShopBuy,
  Pause,
  Shortcut,
  MoreGames,
  MainTab,
  PiggyBank,
  // Answers only while the lobby's main window is current, as does BonusSpin.
  LuckySpin,
  BonusSpin,
  // Shares its name with a class, as DailyPuzzle does; the scoped enum keeps the two apart.
  DailyBonus,
  DailyPuzzle,
  PremiumPass,
  FreeCoin,
  GameItem,
  SpecialBubbleCancel,
  GameSwap,
  GameClearNext,
  GameClearRetry,
  GameClearClose,
  GameRewardClose,
  GameClearSkip,
  // Its button gives an int, but a press is only reported for now.
  RequestADRewardVideo,
  GameOutOfShotsPlus,
  // Its button gives a text, which is passed on with the request for the video.
  GameOutOfShotsAdsPlus,
  GameOutOfShotsClose,
  GameMoreBubbles,
  GameMoreBubblesOpen,
  GameDontGiveUpClose,
  GameFailRetry,
  GameFailClose,
  GameItemPlus,
  VideoClose,
  // The debug texts begin with OnTouch and not OnButton, so a text cannot be worked out from its
  // enumerator by one rule.
  DebugResetData,
  DebugResetTime,
  DebugSetClear,
  DebugPlayLevel,
  DebugSetItem,
  DebugSetCoin,
  DebugSetPiggy,
  DebugLevelClear,
  DebugOutOfShots,
  GamePiggySkip,
};

// The array's size is deduced, so a new pair needs no count changed. The texts must match the
// layouts letter for letter, and their underscores vary: MainLanguageSet is
// "OnButton_Main_Language_Set", but PiggyBank is "OnButton_PiggyBank".
inline constexpr NameTable kHandlerNames{std::array{
    Named{Handler::MainClose, "OnButton_Main_Close"},
    Named{Handler::MainPlay, "OnButton_Main_Play"},
    Named{Handler::MainLanguageClose, "OnButton_Main_Language_Close"},
    Named{Handler::MainRateUs, "OnButton_Main_RateUs"},
    Named{Handler::MainOpinion, "OnButton_Main_Opinion"},
    Named{Handler::MainRateUsClose, "OnButton_Main_RateUs_Close"},
    Named{Handler::MainOpinionClose, "OnButton_Main_Opinion_Close"},
    Named{Handler::GameClose, "OnButton_Game_Close"},
    Named{Handler::GameRetry, "OnButton_Game_Retry"},
    Named{Handler::GameQuit, "OnButton_Game_Quit"},
    Named{Handler::MainLanguageSet, "OnButton_Main_Language_Set"},
    Named{Handler::MainSettingsToggle, "OnButton_Main_Settings_Toggle"},
    Named{Handler::MainQuit, "OnButton_Main_Quit"},
    Named{Handler::MainLanguageOpen, "OnButton_Main_Language_Open"},
    Named{Handler::MainReview, "OnButton_Main_Review"},
    Named{Handler::MainTerms, "OnButton_Main_Terms"},
    Named{Handler::MainPrivacy, "OnButton_Main_Privacy"},
    Named{Handler::MainFeedback, "OnButton_Main_Feedback"},
    Named{Handler::MainShopBuy, "OnButton_Main_Shop_Buy"},
    Named{Handler::Pause, "OnButton_Pause"},
    Named{Handler::Shortcut, "OnButton_Shortcut"},
    Named{Handler::MoreGames, "OnButton_MoreGames"},
    Named{Handler::MainTab, "OnButton_Main_Tab"},
    Named{Handler::PiggyBank, "OnButton_PiggyBank"},
    Named{Handler::LuckySpin, "OnButton_LuckySpin"},
    Named{Handler::BonusSpin, "OnButton_BonusSpin"},
    Named{Handler::DailyBonus, "OnButton_DailyBonus"},
    Named{Handler::DailyPuzzle, "OnButton_DailyPuzzle"},
    Named{Handler::PremiumPass, "OnButton_PremiumPass"},
    Named{Handler::FreeCoin, "OnButton_FreeCoin"},
    Named{Handler::GameItem, "OnButton_Game_Item"},
    Named{Handler::SpecialBubbleCancel, "OnButton_SpecialBubbleCancel"},
    Named{Handler::GameSwap, "OnButton_Game_Swap"},
    Named{Handler::GameClearNext, "OnButton_Game_Clear_Next"},
    Named{Handler::GameClearRetry, "OnButton_Game_Clear_Retry"},
    Named{Handler::GameClearClose, "OnButton_Game_Clear_Close"},
    Named{Handler::GameRewardClose, "OnButton_Game_Reward_Close"},
    Named{Handler::GameClearSkip, "OnButton_Game_Clear_Skip"},
    Named{Handler::RequestADRewardVideo, "OnButton_RequestAD_RewardVideo"},
    Named{Handler::GameOutOfShotsPlus, "OnButton_Game_OutOfShots_Plus"},
    Named{Handler::GameOutOfShotsAdsPlus, "OnButton_Game_OutOfShots_Ads_Plus"},
    Named{Handler::GameOutOfShotsClose, "OnButton_Game_OutOfShots_Close"},
    Named{Handler::GameMoreBubbles, "OnButton_Game_MoreBubbles"},
    Named{Handler::GameMoreBubblesOpen, "OnButton_Game_MoreBubbles_Open"},
    Named{Handler::GameDontGiveUpClose, "OnButton_Game_DontGiveUp_Close"},
    Named{Handler::GameFailRetry, "OnButton_Game_Fail_Retry"},
    Named{Handler::GameFailClose, "OnButton_Game_Fail_Close"},
    Named{Handler::GameItemPlus, "OnButton_Game_ItemPlus"},
    Named{Handler::VideoClose, "OnButton_Video_Close"},
    Named{Handler::DebugResetData, "OnTouchResetData"},
    Named{Handler::DebugResetTime, "OnTouchResetTime"},
    Named{Handler::DebugSetClear, "OnTouchSetClear"},
    Named{Handler::DebugPlayLevel, "OnTouchPlayLevel"},
    Named{Handler::DebugSetItem, "OnTouchSetItem"},
    Named{Handler::DebugSetCoin, "OnTouchSetCoin"},
    Named{Handler::DebugSetPiggy, "OnTouchSetPiggy"},
    Named{Handler::DebugLevelClear, "OnTouchLevelClear"},
    Named{Handler::DebugOutOfShots, "OnTouchOutOfShots"},
    Named{Handler::GamePiggySkip, "OnButton_Game_PiggySkip"},
}};

/// The handler's name as layouts and scripts write it.
constexpr std::string_view HandlerText(Handler handler) {
  return kHandlerNames.Text(handler);
}
/// The handler a layout or script names; none for a name that is no handler of the game.
constexpr std::optional<Handler> HandlerNamed(std::string_view text) {
  // Matches the layout's text and not the enumerator: "OnButton_Pause" gives Handler::Pause, while
  // "Pause" gives none.
  return kHandlerNames.Find(text);
}
/// Writes the name (test failures show names, not numbers).
std::ostream& operator<<(std::ostream& out, Handler handler);

}  // namespace game

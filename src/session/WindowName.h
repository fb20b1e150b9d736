#pragma once
// The names of the game's windows: which logical window takes input is one of these. Each is
// stored and reported as its text ("in_game", "pause", …); "" is the moment a window opens.

#include <iosfwd>
#include <optional>
#include <string_view>

#include "common/NameTable.h"

namespace game {

enum class Window {
  Opening,  // "": a window is opening or a transition runs; guarded input does nothing
  Main,
  Setting,
  Quit,
  Mission,
  GameReady,
  InGame,
  Pause,
  Clear,
  ClearReward,
  Fail,
  OutOfShot,
  MoreBubble,
  MoreSpecialBubble,
  DailyBonus,
  DailyBonusReward,
  FreeCoinAlert,
  FreeCoinReward,
  Spinner,
  SpinnerReward,
  SpinnerReward2,
  PiggyBank,
  PiggyFx,
  PremiumPass,
  PremiumPassBuy,
  DailyPuzzle,
  Rate,
  RateThanks,
  Opinion,
  Language,
  Tutorial,
  TutorialSplash,
  TutorialLaser,
  ConsentDesc,
  TutorialBomb,
  TutorialRainbow,
  TutorialLightning,
};

inline constexpr NameTable kWindowNames{std::array{
    Named{Window::Opening, ""},
    Named{Window::Main, "main"},
    Named{Window::Setting, "setting"},
    Named{Window::Quit, "quit"},
    Named{Window::Mission, "mission"},
    Named{Window::GameReady, "game_ready"},
    Named{Window::InGame, "in_game"},
    Named{Window::Pause, "pause"},
    Named{Window::Clear, "clear"},
    Named{Window::ClearReward, "clear_reward"},
    Named{Window::Fail, "fail"},
    Named{Window::OutOfShot, "out_of_shot"},
    Named{Window::MoreBubble, "more_bubble"},
    Named{Window::MoreSpecialBubble, "more_special_bubble"},
    Named{Window::DailyBonus, "daily_bonus"},
    Named{Window::DailyBonusReward, "daily_bonus_reward"},
    Named{Window::FreeCoinAlert, "free_coin_alert"},
    Named{Window::FreeCoinReward, "free_coin_reward"},
    Named{Window::Spinner, "spinner"},
    Named{Window::SpinnerReward, "spinner_reward"},
    Named{Window::SpinnerReward2, "spinner_reward2"},
    Named{Window::PiggyBank, "piggy_bank"},
    Named{Window::PiggyFx, "piggyFX"},
    Named{Window::PremiumPass, "premium_pass"},
    Named{Window::PremiumPassBuy, "premium_pass_buy"},
    Named{Window::DailyPuzzle, "daily_puzzle"},
    Named{Window::Rate, "rate"},
    Named{Window::RateThanks, "rate_thanks"},
    Named{Window::Opinion, "opinion"},
    Named{Window::Language, "language"},
    Named{Window::Tutorial, "tutorial"},
    Named{Window::TutorialSplash, "tutorialSplash"},
    Named{Window::TutorialLaser, "tutorial_laser"},
    Named{Window::ConsentDesc, "ConsentDescPopup"},
    Named{Window::TutorialBomb, "tutorial_bomb"},
    Named{Window::TutorialRainbow, "tutorial_rainbow"},
    Named{Window::TutorialLightning, "tutorial_lightning"},
}};

/// The window's stored text.
constexpr std::string_view WindowText(Window window) {
  return kWindowNames.Text(window);
}
/// The window a stored or scripted text names; none for a text that names no window.
constexpr std::optional<Window> WindowNamed(std::string_view text) {
  return kWindowNames.Find(text);
}
/// Writes the stored text (test failures and logs show names, not numbers).
std::ostream& operator<<(std::ostream& out, Window window);

}  // namespace game

// The lucky and bonus wheels in the game scene the program builds, reached from the lobby the
// way a player gets there: the stop on the drawn slot, the bonus spin's price, the doubling
// video, the free spins the season pass gives, the lucky countdown and the lobby's buttons.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "progress/PlayerPrefsKeys.h"
#include "progress/Spinner.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "support/CaseNames.h"
#include "ui/SpinnerControl.h"
#include "ui/UIManager.h"

namespace {

using test_support::PrintTo;

using game::Window;

// 2026-03-16 10:00:00 UTC: the draws repeat from run to run.
constexpr int64_t kStart = 1773655200LL * 1000000;

// Shared setup for the tests here: the whole game loaded with a clock that starts at kStart. A
// test reaches the wheels either by script clicks or by calling the UIManager directly, then reads
// the result from the same ui and gm objects.
struct Spinners : ScriptedGame {
  game::UIManager* ui = nullptr;
  game::GameManager* gm = nullptr;

  Spinners() : ScriptedGame(engine::EngineConfig{{}, kStart}) {
    LoadGame();
    ui = scene->FindObjectOfType<game::UIManager>(true);
    gm = scene->FindObjectOfType<game::GameManager>(true);
  }
  /// The lobby of a player past level 25 with the balance given.
  bool EnterWheelsLobby(int coins) {
    // The level is written straight into the prefs, so the run then waits a little over a second:
    // the lobby sets its wheel buttons on a tick that comes once a second.
    if (!EnterLobby() || !Run("set-pref CLEAR_LEVEL int 26\nseconds 1.1\n")) return false;
    // CoinUp takes a change, not a balance, so the difference is passed: with 300 coins in hand
    // and 59 asked for, it adds -241.
    gm->CoinUp(coins - gm->coin);
    return true;
  }
  /// Prepares the wheel in use again until the draw gives the slot (the clock moves on a frame
  /// between draws, as between two players' taps).
  void DrawUntil(int slot) {
    // The slot is compared before each redraw, so a wheel that already holds the wanted slot keeps
    // it. The 6000 frames bound the search.
    for (int frame = 0; frame < 6000 && ui->spinnerRewardNum != slot; ++frame) {
      engine.Step();
      ui->OpenStopSpinnerWindow();
    }
    // A fatal assertion needs a function returning void and leaves just this helper; the calling
    // test goes on to its own checks.
    ASSERT_EQ(ui->spinnerRewardNum, slot);
  }
  // Read from the shooter's live counts, not from the prefs. Item 0 is the bomb.
  int Stock(int item) const {
    return gm->Context().shooter->specialBubbleCount[static_cast<size_t>(item)];
  }
  // A null node counts as not shown, and so does an active node under an inactive parent.
  bool Shown(engine::Node* node) const { return node && node->ActiveInHierarchy(); }
  std::string Label(const game::SpinnerWheel& wheel) const {
    return wheel.spinLabels.front()->GetText();
  }
};

TEST(Spinner, TheWheelStopsWithTheDrawnSlotUnderThePointer) {
  Spinners s;
  ASSERT_TRUE(s.EnterWheelsLobby(0)) << s.err;
  // One free spin for each slot, so the loop can visit them all with a balance of 0.
  s.ui->OpenBonusSpinner(true, game::kSpinnerSlots, Window::PremiumPass);
  ASSERT_TRUE(s.Run("until-window spinner\n")) << s.err;
  // Counting down makes slot equal to the free spins left after this one: above 0 closing returns
  // to the wheel, at 0 it returns to the premium pass.
  for (int slot = game::kSpinnerSlots - 1; slot >= 0; --slot) {
    s.DrawUntil(slot);
    ASSERT_TRUE(s.Run("click @OnButton_Main_Bonus_Spin_Stop\nuntil-window spinner_reward 15\n"))
        << s.err;
    engine::Node* drawn = s.scene->Find(
        "MainPopupCanvas/BonusSpinnerWindow/Popup/Wheel/Spin/Rotor/Slot_" + std::to_string(slot));
    ASSERT_NE(drawn, nullptr);
    // Brings the angle into the range from -0.5 to 359.5, so that a slot a hair short of a full
    // turn reads as near 0. For 359.995 the sum is 3240.495, the remainder 0.495 and the result
    // -0.005. The eight added turns keep the dividend positive for a rotation below zero, since
    // fmod keeps the sign.
    const float onScreen = std::fmod(drawn->WorldRotation() + 360 * 8 + 0.5f, 360.f) - 0.5f;
    EXPECT_NEAR(onScreen, 0, 0.01f) << "slot " << slot;
    EXPECT_TRUE(s.Shown(s.ui->bonusSpinner.markers[static_cast<size_t>(slot)]));
    ASSERT_TRUE(s.Run("click @OnButton_Main_Bonus_Spin_Close\nuntil-window " +
                      std::string(slot > 0 ? "spinner" : "premium_pass") + "\n"))
        << s.err;
  }
}

TEST(Spinner, ThePointerFlicksAsTheSlotsGoByAndRestsWithTheWheel) {
  Spinners s;
  ASSERT_TRUE(s.EnterWheelsLobby(0)) << s.err;
  ASSERT_TRUE(
      s.Run("click @OnButton_LuckySpin\nuntil-window spinner\nclick @OnButton_Main_Spin_Stop\n"))
      << s.err;
  engine::Node* pointer = s.scene->Find("MainPopupCanvas/LuckySpinnerWindow/Popup/Wheel/Pointer");
  ASSERT_NE(pointer, nullptr);
  float most = 0;
  // Stepped by hand instead of with until-window, because the pointer has to be sampled on every
  // frame to catch its peak. The loop ends at the reward window, or after 900 frames without one.
  for (int frame = 0; frame < 15 * 60 && s.ui->currentWindow != Window::SpinnerReward; ++frame) {
    s.engine.Step();
    most = std::max(most, pointer->LocalRotation());
  }
  // Equality with the constant checks both sides: a flick reaches the full angle on some frame,
  // and no flick goes beyond it.
  EXPECT_NEAR(most, game::SpinnerControl::kFlickDegrees, 1e-3);
  EXPECT_NEAR(pointer->LocalRotation(), 0, 0.1f);
}

TEST(Spinner, ABonusSpinNeedsSixtyCoinsAndTakesThemBeforeThePrize) {
  Spinners s;
  // One coin short of the price.
  ASSERT_TRUE(s.EnterWheelsLobby(59)) << s.err;
  s.ui->fortuneWheelTimeCount = 1000;  // the day's free spin taken: the lobby offers this wheel
  // The window is checked right after the click and again 7 seconds later, so a reward that came
  // only after the wheel's turn would be noticed too.
  ASSERT_TRUE(
      s.Run("seconds 1\nclick @OnButton_BonusSpin\nuntil-window spinner\n"
            "expect-text MainPopupCanvas/BonusSpinnerWindow/Popup/SpinButton/Label Gold 60\n"
            "click @OnButton_Main_Bonus_Spin_Stop\nexpect-window spinner\nseconds 7\n"
            "expect-window spinner\n"))
      << s.err;
  EXPECT_EQ(s.gm->coin, 59);
  EXPECT_TRUE(s.Shown(s.ui->bonusSpinner.spinButton));

  // Exactly the price: 60 coins are enough.
  s.gm->CoinUp(1);
  s.DrawUntil(4);  // 100 coins
  ASSERT_TRUE(s.Run("click @OnButton_Main_Bonus_Spin_Stop\n")) << s.err;
  // The price is gone as soon as the stop is clicked, while the wheel still turns. The prize is in
  // the balance by the time the reward window opens: 60 - 60 + 100 = 100.
  EXPECT_EQ(s.gm->coin, 0);
  EXPECT_FALSE(s.Shown(s.ui->bonusSpinner.closeButton));
  ASSERT_TRUE(s.Run("until-window spinner_reward 15\n")) << s.err;
  EXPECT_EQ(s.gm->coin, 100);
  // The label lags behind the balance on purpose of the check: gm->coin is already 100 while the
  // counter still reads 0, and it catches up once the reward is closed.
  EXPECT_EQ(s.ui->bonusSpinner.rewardCounterLabel->GetText(), "0");
  // Collected, the counter reaches the balance and the wheel is ready for another paid spin.
  ASSERT_TRUE(s.Run("click @OnButton_Main_Bonus_Spin_Close\nuntil-window spinner\n")) << s.err;
  EXPECT_EQ(s.ui->bonusSpinner.rewardCounterLabel->GetText(), "100");
  EXPECT_TRUE(s.Shown(s.ui->bonusSpinner.closeButton));
  EXPECT_TRUE(s.Shown(s.ui->bonusSpinner.spinButton));
}

TEST(Spinner, DoublingALuckyBombGivesTwoBombsThenTheBonusWheelOpens) {
  Spinners s;
  ASSERT_TRUE(s.EnterWheelsLobby(0)) << s.err;
  ASSERT_TRUE(s.Run("click @OnButton_LuckySpin\nuntil-window spinner\n")) << s.err;
  s.DrawUntil(1);  // 1 bomb
  // Taken before the stop, since the spin itself adds the first bomb and the video the second.
  const int before = s.Stock(0);
  ASSERT_TRUE(
      s.Run("click @OnButton_Main_Spin_Stop\nuntil-window spinner_reward 15\n"
            "click @OnButton_Main_Spin_Double\nuntil-window spinner_reward2 2\n"))
      << s.err;
  EXPECT_EQ(s.Stock(0), before + 2);
  EXPECT_EQ(s.ui->luckySpinner.rewardEntries[0].label->GetText(), "x2");
  EXPECT_FALSE(s.Shown(s.ui->luckySpinner.adsButton));
  // Both wheels go by the window name "spinner", so reaching it does not tell which one opened;
  // the two window nodes checked below do.
  ASSERT_TRUE(s.Run("click @OnButton_Main_Spin_Reward_Close\nuntil-window spinner\n")) << s.err;
  EXPECT_EQ(s.ui->luckySpinner.rewardCounterLabel->GetText(), std::to_string(before + 2));
  EXPECT_FALSE(s.Shown(s.ui->luckySpinner.window));
  EXPECT_TRUE(s.Shown(s.ui->bonusSpinner.window));
  EXPECT_FALSE(s.ui->IsBubbleSpin);
}

TEST(Spinner, AVideoOnTheBonusWheelBringsTheFreeLuckySpinSixHoursCloser) {
  Spinners s;
  ASSERT_TRUE(s.EnterWheelsLobby(0)) << s.err;
  // Enough for one whole skip and part of another: 30000 - 21600 leaves 8400 seconds, and the
  // second skip stops at 0 instead of going to -13200.
  s.ui->fortuneWheelTimeCount = 30000;
  ASSERT_TRUE(
      s.Run("seconds 1\nclick @OnButton_BonusSpin\nuntil-window spinner\n"
            "expect-text MainPopupCanvas/BonusSpinnerWindow/Popup/TimeSkip/Label Skip 6 h\n"
            "click @OnButton_Main_Spin_TimeSkip\n"))
      << s.err;
  EXPECT_NEAR(s.ui->fortuneWheelTimeCount, 30000 - 21600, 2);
  EXPECT_TRUE(s.Shown(s.ui->bonusSpinner.timeSkipButton));
  ASSERT_TRUE(s.Run("click @OnButton_Main_Spin_TimeSkip\n")) << s.err;
  EXPECT_EQ(s.ui->fortuneWheelTimeCount, 0);
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(s.engine.Prefs().GetInt(game::keys::kFortuneWheelTimeCount.name, -1), 0);
  EXPECT_FALSE(s.Shown(s.ui->bonusSpinner.timeSkipButton));
}

// One spin of the lucky wheel: whether the pass gives it, and the countdown's seconds before it.
struct CountdownCase {
  const char* name;
  bool free;
  int counterBefore;
  bool restarted;  // the countdown starts again until midnight
};

class LuckyCountdown : public testing::TestWithParam<CountdownCase> {};

TEST_P(LuckyCountdown, OnlyTheDaysFreeSpinStartsTheCountdown) {
  const CountdownCase c = GetParam();
  Spinners s;
  ASSERT_TRUE(s.EnterWheelsLobby(0)) << s.err;
  s.ui->fortuneWheelTimeCount = c.counterBefore;
  // A pass spin comes with a count of 1 and the window to return to; the daily spin has neither.
  s.ui->OpenSpinner(c.free, c.free ? 1 : 0,
                    c.free ? game::WindowName(Window::PremiumPass) : std::nullopt);
  ASSERT_TRUE(
      s.Run("until-window spinner\nclick @OnButton_Main_Spin_Stop\n"
            "until-window spinner_reward 15\n"))
      << s.err;
  // Read after the spin, because this value runs down as well and the restarted countdown is
  // compared with it as it stands now.
  const int until = s.ui->secondsUntilTommorow;
  if (c.restarted)
    EXPECT_NEAR(s.ui->fortuneWheelTimeCount, until, 1);
  else
    EXPECT_NEAR(s.ui->fortuneWheelTimeCount, c.counterBefore - 10, 10);  // only its ticks
  EXPECT_EQ(s.engine.Prefs().GetInt(game::keys::kFortuneWheelTimeCount.name, -1),
            s.ui->fortuneWheelTimeCount);
}

// The counter decides, not the giver of the spin: a pass spin at 0 starts the countdown just as
// the daily one does, while at 5000 it leaves it running. There the check accepts 4980 to 5000,
// which leaves room for up to 20 ticks during the spin.
INSTANTIATE_TEST_SUITE_P(Spinner, LuckyCountdown,
                         testing::Values(CountdownCase{"DailyFreeSpin", false, 0, true},
                                         CountdownCase{"PassSpinWhileItRuns", true, 5000, false},
                                         CountdownCase{"PassSpinWhenFree", true, 0, true}),
                         test_support::CaseName<CountdownCase>);

TEST(Spinner, TwoFreeBonusSpinsCountDownThenTheirWindowReturns) {
  Spinners s;
  ASSERT_TRUE(s.EnterWheelsLobby(0)) << s.err;
  s.ui->fortuneWheelTimeCount = 1000;
  engine::Node* pass = s.scene->Find("MainPopupCanvas/PremiumPassWindow");
  ASSERT_NE(pass, nullptr);
  // The wheel is opened by a direct call and not from the pass, so the pass window is shown by
  // hand to give the wheel something to cover and return to.
  pass->SetActive(true);
  s.ui->OpenBonusSpinner(true, 2, Window::PremiumPass);
  ASSERT_TRUE(s.Run("until-window spinner\n")) << s.err;
  EXPECT_GT(s.ui->bonusSpinner.window->SiblingIndex(), pass->SiblingIndex()) << "drawn over it";
  EXPECT_EQ(s.Label(s.ui->bonusSpinner), "Free x2");
  EXPECT_FALSE(s.Shown(s.ui->bonusSpinner.closeButton));
  EXPECT_FALSE(s.Shown(s.ui->bonusSpinner.timeSkipButton)) << "the pass's gift is no wait";
  ASSERT_TRUE(
      s.Run("click @OnButton_Main_Bonus_Spin_Stop\nuntil-window spinner_reward 15\n"
            "click @OnButton_Main_Bonus_Spin_Close\nuntil-window spinner\n"))
      << s.err;
  // The slot is not forced here, so the zero also relies on the draw at this point of the fixed
  // clock giving no coins. Changing kStart or the steps before can change that draw.
  EXPECT_EQ(s.gm->coin, 0) << "a free spin is never charged";
  EXPECT_EQ(s.Label(s.ui->bonusSpinner), "Free x1");
  EXPECT_FALSE(s.Shown(s.ui->bonusSpinner.closeButton));
  ASSERT_TRUE(
      s.Run("click @OnButton_Main_Bonus_Spin_Stop\nuntil-window spinner_reward 15\n"
            "click @OnButton_Main_Bonus_Spin_Close\nuntil-window premium_pass\n"))
      << s.err;
  EXPECT_FALSE(s.Shown(s.ui->bonusSpinner.window));
  EXPECT_TRUE(s.Shown(pass));
  EXPECT_FALSE(s.ui->isFreeReward);
}

// The lobby's state and what it should then show; label is the text expected on every lucky wheel
// time label, even where the button is hidden.
struct ButtonCase {
  const char* name;
  int clearLevel, counter;
  bool lucky, bonus;
  const char* label;
};

class SpinnerButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(SpinnerButtons, TheLobbyOffersTheWheelThatIsOpen) {
  const ButtonCase c = GetParam();
  Spinners s;
  ASSERT_TRUE(s.EnterWheelsLobby(0)) << s.err;
  // Replaces the level 26 that EnterWheelsLobby has just stored, so level 25 can be tried from the
  // same lobby.
  game::keys::Write(s.engine.Prefs(), game::keys::kClearLevel, c.clearLevel);
  s.ui->fortuneWheelTimeCount = c.counter;
  ASSERT_TRUE(s.Run("seconds 1\n")) << s.err;  // a tick
  EXPECT_EQ(s.Shown(s.ui->luckySpinButton), c.lucky);
  EXPECT_EQ(s.Shown(s.ui->bonusSpinButton), c.bonus);
  for (engine::Text* label : s.ui->luckySpinTimeLabels) EXPECT_EQ(label->GetText(), c.label);
}

// One tick passes before the check, so 3662 seconds have become 3661, which is 1 hour, 1 minute
// and 1 second.
INSTANTIATE_TEST_SUITE_P(Spinner, SpinnerButtons,
                         testing::Values(ButtonCase{"Level25", 25, 0, false, false, "FREE!"},
                                         ButtonCase{"Level26Free", 26, 0, true, false, "FREE!"},
                                         ButtonCase{"Level26Waiting", 26, 3662, false, true,
                                                    "01:01:01"}),
                         test_support::CaseName<ButtonCase>);

TEST(Spinner, AScriptSpinsBothWheelsFromTheLobby) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "plinkwhirl-spinners-XXXXXX").string();
  // mkdtemp fills in the X characters in place, which is why pattern is a writable string.
  const fs::path dir = mkdtemp(pattern.data());
  // The command first changes into the new directory, so the relative profile and err.txt both
  // land there. The quotes keep paths with spaces in one piece.
  const std::string command = "cd '" + dir.string() +
                              "' && '" PLINKWHIRL_BINARY_DIR
                              "/plinkwhirl' script '" PLINKWHIRL_TEST_FIXTURES
                              "/scripts/spinners.txt' --now 2026-03-16T10:00:00 --profile "
                              "profile 2> err.txt";
  const int status = std::system(command.c_str());
  // system returns a wait status, and the exit code in it means something only after a normal
  // exit. The check is not fatal, so the directory is still removed, and it reads err.txt before
  // that happens.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << std::ifstream(dir / "err.txt").rdbuf();
  fs::remove_all(dir);
}

}  // namespace

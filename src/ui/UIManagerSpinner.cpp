// The lucky and bonus wheels: opening, the draw before the spin, the stop, the prize and its
// collection, and the lobby's wheel buttons.

#include <algorithm>

#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Tween.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progress/PlayerPrefsKeys.h"
#include "progress/Spinner.h"
#include "session/GameManager.h"
#include "session/RewardedVideo.h"
#include "shooter/BubbleShooter.h"
#include "ui/RewardCountUp.h"
#include "ui/UIManager.h"

namespace game {

namespace {

using spinner::Wheel;

// Takes a wheel visit from opening to collection, with currentWindow deciding which control may
// act. The slot is drawn and the rotor turned when the wheel is prepared, so a spin control only
// takes the price, raises spinnerStop and blocks input. The prize is granted as soon as the reward
// window opens; collecting it only animates the counter and chooses what follows. IsBubbleSpin
// picks the wheel and its prize table, so it must be set before the draw, while isFreeReward and
// freeCount govern the price, the close control and the way back.
constexpr int kLuckyLevelAbove = 25;    // the wheels open after this level is cleared
constexpr float kRewardEntryGap = 160;  // between the prizes of a three-part prize
constexpr float kRewardEntryY = 60;     // the prize's place in the reward window
constexpr float kCollectSeconds = 0.35f;
constexpr std::string_view kDoublePlacement = "lucky_spin_double";
constexpr std::string_view kTimeSkipPlacement = "lucky_spin_time_skip";
constexpr int kTimeSkipHours = 6;

Wheel WheelOf(bool lucky) {
  return lucky ? Wheel::Lucky : Wheel::Bonus;
}

// Scene links may be left unset, so a null node is simply skipped.
void SetShown(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// Any code other than kCoinReward is used directly as an index into itemSprites, so it must be a
// valid item number.
const char* IconOf(const RewardEntry& entry) {
  return entry.code == kCoinReward ? "UI_Icon_Coin"
                                   : GlobalDefine::itemSprites[static_cast<size_t>(entry.code)];
}

/// Shows the prize's entries on the views (the icons and their amounts); the rest hidden.
void ShowEntries(SpinnerEntryViews& views, const Reward& prize, int multiplier) {
  // The loop runs over the views, not the prize: a two-part prize on three views fills the first
  // two and hides the third.
  for (size_t k = 0; k < views.size(); ++k) {
    SpinnerEntryView& view = views[k];
    const bool shown = k < prize.size();
    SetShown(view.node, shown);
    if (!shown) continue;
    if (view.icon) view.icon->SetSprite(IconOf(prize[k]));
    if (view.label) view.label->SetText(spinner::EntryLabel(prize[k], multiplier));
  }
}

/// The first item a prize gives, -1 when it gives coins.
int CountedItem(const Reward& prize) {
  // Coins win wherever they stand in the prize: an item followed by coins still gives -1. The
  // empty check keeps front() from being called on an empty prize.
  const bool coins =
      std::ranges::any_of(prize, [](const RewardEntry& e) { return e.code == kCoinReward; });
  return coins || prize.empty() ? -1 : prize.front().code;
}

}  // namespace

// Without a catalogue the key itself serves as the template, so "Skip {0} h" with 6 reads "Skip 6
// h".
std::string UIManager::Localized(std::string_view key, int number) const {
  return context_.textCatalog ? context_.textCatalog->Format(key, number)
                              : WithNumber(std::string(key), number);
}

void UIManager::OpenSpinner(bool isFree, int count, WindowName previous) {
  OpenWheel(true, isFree, count, previous);
}

void UIManager::OpenBonusSpinner(bool isFree, int count, WindowName previous) {
  OpenWheel(false, isFree, count, previous);
}

void UIManager::OpenWheel(bool lucky, bool isFree, int count, WindowName previous) {
  isFreeReward = isFree;
  // A free visit holds at least one spin, so a count of 0 becomes 1; a paid visit keeps 0.
  freeCount = isFree ? std::max(count, 1) : 0;
  spinnerPrevWindow = previous;
  // Comes before ActiveSpinner() and the draw below, since both read it.
  IsBubbleSpin = lucky;
  spinnerStop = false;
  SpinnerWheel& wheel = ActiveSpinner();
  if (wheel.window) {
    // Over every popup, the season pass that gives free spins among them (the loading cover
    // stays last).
    wheel.window->SetAsLastSibling();
    if (titlePanel && titlePanel->Parent() == wheel.window->Parent())
      titlePanel->SetAsLastSibling();
    Open_Popup_Aim(*wheel.window, false);
  }
  ScrollSound();
  OpenStopSpinnerWindow();
  SetShown(wheel.rewardWindow, false);
  SetShown(wheel.adsButton, lucky && !isFree);
  SetShown(wheel.collectButton, true);
  ReadyForSpin(wheel);
  // Comes last: the spin and close controls test for this name, so they do nothing until the
  // opening delay has passed.
  OpenWindow(Window::Spinner);
}

void UIManager::ShowSpinLabel(SpinnerWheel& wheel) {
  // The wheel is told apart by its address, so the argument must be one of the two members and not
  // a copy.
  const spinner::SpinLabel label =
      spinner::SpinButtonLabel(WheelOf(&wheel == &luckySpinner), isFreeReward, freeCount);
  const std::string text = Localized(label.key, label.number);
  for (engine::Text* spinLabel : wheel.spinLabels)
    if (spinLabel) spinLabel->SetText(text);
}

void UIManager::ReadyForSpin(SpinnerWheel& wheel) {
  ShowSpinLabel(wheel);
  // Free spins cannot be left half used: the close control is hidden, and CloseSpinner refuses as
  // well.
  SetShown(wheel.closeButton, !isFreeReward);
  SetShown(wheel.spinButton, true);
  if (wheel.control) wheel.control->ResetStop();
  // Runs after the spin control is shown, because it looks at whether that control is active.
  ShowTimeSkip();
}

void UIManager::OpenStopSpinnerWindow() {
  engine().SeedGameRandomFromClock();
  spinnerRewardNum = spinner::DrawSlot(WheelOf(IsBubbleSpin), engine().GameRandom());
  engine::log::Info("{}spinner {} slot {}", LogPrefix(), IsBubbleSpin ? "lucky" : "bonus",
                    spinnerRewardNum);
  // Sets the labels to single amounts, which a doubled prize may have changed.
  RefreshSpinnerText(1);
  for (SpinnerWheel* wheel : {&luckySpinner, &bonusSpinner}) {
    // The marker shows once the wheel stands on the slot: before, it would give the prize away.
    for (engine::Node* marker : wheel->markers) SetShown(marker, false);
    if (wheel->rotor) wheel->rotor->SetLocalRotation(spinner::RotorTurn(spinnerRewardNum));
  }
}

// Only raises the flag; where the wheel lands was settled by the earlier draw.
void UIManager::StopSpinner() {
  spinnerStop = true;
}

void UIManager::SpinStarted(SpinnerWheel& wheel) {
  StopSpinner();
  SetShown(wheel.spinButton, false);
  SetShown(wheel.closeButton, false);
  SetShown(wheel.timeSkipButton, false);
  if (audioManager) audioManager->ClickSoundPlay();
  // Set directly and not through OpenWindow, so no delayed name follows: input stays blocked until
  // the reward window opens, and a second press cannot pay or spin again.
  currentWindow = Window::Opening;
}

void UIManager::SpinLuckyWheel() {
  if (currentWindow != Window::Spinner) return;
  IsBubbleSpin = true;
  SpinStarted(luckySpinner);
}

bool UIManager::SpinBonusWheel() {
  // A press while the window is not taking input also returns true, so that it is not mistaken for
  // a short balance.
  if (currentWindow != Window::Spinner) return true;
  if (!isFreeReward) {
    if (!gameManager || !spinner::CanPayBonusSpin(gameManager->coin)) return false;
    // The price is taken before the spin starts; free spins skip this block.
    gameManager->CoinUp(-spinner::kBonusSpinPrice);
  }
  IsBubbleSpin = false;
  SpinStarted(bonusSpinner);
  return true;
}

void UIManager::OpenSpinnerRewardWindow() {
  if (audioManager) audioManager->GetSoundPlay();
  SpinnerWheel& wheel = ActiveSpinner();
  const Reward& prize = spinner::Prize(WheelOf(IsBubbleSpin), spinnerRewardNum);
  SetShown(wheel.markers[static_cast<size_t>(spinnerRewardNum)], true);
  ShowRewardEntries(wheel, 1);
  spinnerCountItem_ = CountedItem(prize);
  // Read before the prize is granted below, so the counter starts at the old value: with 100 coins
  // and a prize of 50 it shows 100 and later counts to 150.
  spinnerCountFrom_ = SpinnerCounterValue();
  if (wheel.rewardCounterIcon)
    wheel.rewardCounterIcon->SetSprite(
        spinnerCountItem_ < 0 ? "UI_Icon_Coin"
                              : GlobalDefine::itemSprites[static_cast<size_t>(spinnerCountItem_)]);
  if (wheel.rewardCounterLabel)
    wheel.rewardCounterLabel->SetText(std::to_string(spinnerCountFrom_));
  if (wheel.rewardWindow) Open_Popup_Aim(*wheel.rewardWindow, false);
  PresentRulletBonusItem(spinnerRewardNum, IsBubbleSpin, 1);
  if (IsBubbleSpin) {
    fortuneWheelTimeCount =
        spinner::LuckyCountdownAfterSpin(fortuneWheelTimeCount, secondsUntilTommorow);
    // Stored at once instead of waiting for the next tick.
    keys::Write(engine().Prefs(), keys::kFortuneWheelTimeCount, fortuneWheelTimeCount);
  }
  // Must follow the new countdown, which decides which lobby button shows.
  RefreshSpinnerButtons();
  OpenWindow(Window::SpinnerReward);
}

void UIManager::ShowRewardEntries(SpinnerWheel& wheel, int multiplier) {
  const Reward& prize = spinner::Prize(WheelOf(&wheel == &luckySpinner), spinnerRewardNum);
  ShowEntries(wheel.rewardEntries, prize, multiplier);
  // A prize of several parts stands in a row, centred.
  const float first = -kRewardEntryGap * static_cast<float>(prize.size() - 1) / 2;
  // With three parts the first stands at -160, so the row is -160, 0 and 160; two parts stand at
  // -80 and 80, a single one at 0.
  for (size_t k = 0; k < wheel.rewardEntries.size(); ++k) {
    engine::Node* node = wheel.rewardEntries[k].node;
    if (!node || !node->Rect()) continue;
    // Collecting shrinks these nodes to scale zero, so a leftover tween is stopped and the scale
    // restored before the entries are shown again.
    engine().Tweens().Kill(*node);
    node->SetLocalScale(1);
    node->Rect()->SetAnchoredPosition(
        {first + kRewardEntryGap * static_cast<float>(k), kRewardEntryY});
  }
}

void UIManager::PresentRulletBonusItem(int slot, bool lucky, int /*multiplier*/) {
  // The table amount whatever the multiplier: a doubled prize is granted twice.
  if (gameManager) gameManager->PresentReward(spinner::Prize(WheelOf(lucky), slot));
}

void UIManager::RefreshSpinnerText(int multiplier) {
  for (SpinnerWheel* wheel : {&luckySpinner, &bonusSpinner}) {
    const Wheel kind = WheelOf(wheel == &luckySpinner);
    for (int slot = 0; slot < kSpinnerSlots; ++slot)
      ShowEntries(wheel->slotEntries[static_cast<size_t>(slot)], spinner::Prize(kind, slot),
                  multiplier);
  }
}

void UIManager::ShowSpinnerVideo(std::string_view placement, std::function<void()> earned) {
  ShowRewardedVideo(
      engine(), placement,
      [earned = std::move(earned), alive = std::weak_ptr<bool>(alive_)] {
        // The video may outlast this object. The reward callback holds a bare this, so the weak
        // pointer is checked before it runs.
        if (!alive.expired()) earned();
      },
      [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired() && gameManager) gameManager->PreloadRewarded();
      });
}

void UIManager::RequestSpinnerDoubleVideo() {
  // After doubling the window is SpinnerReward2, which this test rejects, so a prize is doubled
  // only once.
  if (currentWindow != Window::SpinnerReward) return;
  ShowSpinnerVideo(kDoublePlacement, [this] { DoubleSpinnerReward(); });
}

void UIManager::RequestTimeSkipVideo() {
  if (currentWindow != Window::Spinner) return;
  ShowSpinnerVideo(kTimeSkipPlacement, [this] { FortuneWheelTimeSkip(); });
}

void UIManager::ShowTimeSkip() {
  // The active spin control tells that the bonus wheel is waiting: SpinStarted hides it,
  // ReadyForSpin brings it back.
  const bool waiting = !IsBubbleSpin && !isFreeReward && bonusSpinner.spinButton &&
                       bonusSpinner.spinButton->ActiveInHierarchy();
  SetShown(bonusSpinner.timeSkipButton, waiting && fortuneWheelTimeCount > 0);
  const std::string text = Localized("Skip {0} h", kTimeSkipHours);
  for (engine::Text* label : bonusSpinner.timeSkipLabels)
    if (label) label->SetText(text);
}

void UIManager::DoubleSpinnerReward() {
  if (audioManager) audioManager->GetSoundPlay();
  RefreshSpinnerText(2);
  ShowRewardEntries(luckySpinner, 2);
  // This is the second grant: a prize of 50 is shown as 100 and given as 50 and 50.
  // spinnerCountFrom_ keeps the value from before the first grant, so the counter covers both.
  PresentRulletBonusItem(spinnerRewardNum, true, 2);
  SetShown(luckySpinner.adsButton, false);
  SetShown(luckySpinner.collectButton, true);
  OpenWindow(Window::SpinnerReward2);
}

int UIManager::SpinnerCounterValue() const {
  // Without a shooter an item prize falls back to the coin balance.
  if (spinnerCountItem_ >= 0 && context_.shooter)
    return context_.shooter->specialBubbleCount[static_cast<size_t>(spinnerCountItem_)];
  return gameManager ? gameManager->coin : 0;
}

void UIManager::Spinner_Get_Aim() {
  if (currentWindow != Window::SpinnerReward && currentWindow != Window::SpinnerReward2) return;
  // Blocks a second press, which would start the routine twice and use up two free spins.
  currentWindow = Window::Opening;
  StartCoroutine(Co_SpinnerGetAim(), "SpinnerGetAim");
}

engine::Routine UIManager::Co_SpinnerGetAim() {
  SpinnerWheel& wheel = ActiveSpinner();
  // The prize is already in the balance or stock, so the current value is where the count ends.
  const int to = SpinnerCounterValue();
  // The prize shrinks away while the counter bumps and counts up.
  engine::TweenManager& tweens = engine().Tweens();
  for (SpinnerEntryView& entry : wheel.rewardEntries)
    if (entry.node) tweens.Scale(*entry.node, {0, 0}, kCollectSeconds).SetRealTime();
  if (wheel.rewardCounterLabel) {
    engine::Node& counter = wheel.rewardCounterLabel->node();
    tweens.NewSequence()
        .Append(
            tweens.Scale(counter, {1.2f, 1.2f}, kCollectSeconds / 2).SetEase(engine::Ease::OutQuad))
        .Append(tweens.Scale(counter, {1, 1}, kCollectSeconds / 2).SetEase(engine::Ease::OutBack))
        .SetRealTime();
  }
  if (wheel.rewardCounterLabel)
    co_await Co_CountUp(*wheel.rewardCounterLabel, spinnerCountFrom_, to, "{0}", audioManager);
  // Gives the shrink its full time even when there is no counter label to wait for.
  co_await engine::WaitRealSeconds{kCollectSeconds};
  SetShown(luckySpinner.rewardWindow, false);
  SetShown(bonusSpinner.rewardWindow, false);
  ScrollSound();
  RefreshSpinnerText(1);
  // The spin just collected is taken off first, so the choice below sees the spins still left: 1
  // becomes 0.
  if (isFreeReward) freeCount -= 1;
  switch (spinner::AfterCollecting(WheelOf(IsBubbleSpin), isFreeReward, freeCount)) {
    case spinner::AfterCollect::PrepareAgain:
      OpenStopSpinnerWindow();
      ReadyForSpin(wheel);
      OpenWindow(Window::Spinner);
      break;
    case spinner::AfterCollect::ReturnToPrevious: {
      SetShown(wheel.window, false);
      // Copied before the field is cleared below; with no stored window the way back is "main".
      const WindowName back = spinnerPrevWindow;
      isFreeReward = false;
      freeCount = 0;
      spinnerPrevWindow = std::nullopt;
      OpenWindow(back.value_or(Window::Main));
      break;
    }
    case spinner::AfterCollect::OpenBonusWheel:
      SetShown(wheel.window, false);
      currentWindow = Window::Main;
      // The lucky visit goes over into a paid bonus visit, with a fresh draw at the bonus wheel's
      // odds.
      OpenBonusSpinner(false, 0, std::nullopt);
      break;
  }
}

void UIManager::CloseSpinner() {
  if (currentWindow != Window::Spinner || isFreeReward) return;
  SetShown(luckySpinner.window, false);
  SetShown(bonusSpinner.window, false);
  ScrollSound();
  OpenWindow(Window::Main);
  // Comes after OpenWindow, as a window opened from here then cancels the pending "main".
  if (gameManager && gameManager->is_event_popup) gameManager->Open_Next_Level();
}

void UIManager::FortuneWheelTimeSkip() {
  // A countdown of 30000 becomes 8400, while 10000 stops at 0 and makes the lucky spin free.
  fortuneWheelTimeCount = std::max(fortuneWheelTimeCount - kTimeSkipHours * 60 * 60, 0);
  keys::Write(engine().Prefs(), keys::kFortuneWheelTimeCount, fortuneWheelTimeCount);
  RefreshSpinnerButtons();
}

void UIManager::RefreshSpinnerButtons() {
  const bool open = keys::Read(engine().Prefs(), keys::kClearLevel) > kLuckyLevelAbove;
  // A counter below 0 is time away the next tick has not yet taken in: the spin is free.
  const int counter = std::max(fortuneWheelTimeCount, 0);
  SetShown(luckySpinButton, open && counter == 0);
  SetShown(bonusSpinButton, open && counter != 0);
  const std::string time =
      counter == 0 ? Localized("FREE!", 0) : GlobalDefine::GetTimeString(counter);
  for (engine::Text* label : luckySpinTimeLabels)
    if (label) label->SetText(time);
  // The time skip depends on the same countdown, so it disappears here once that reaches 0.
  ShowTimeSkip();
}

}  // namespace game

/*
 * Runs the free-coin ladder: it shows the day's claims, asks for a rewarded video, pays the next
 * step and returns to the ladder. Control goes from OpenAlert to FreeCoinVideoShow, whose video
 * calls FreeCoin and so Co_Claim; collecting the gift runs OnButton_Get and Co_CountUpAndBack. The
 * UIManager's currentWindow is the gate that drops presses made in the wrong window. countUpFrom_
 * carries the old balance from the claim to the count-up.
 */
#include "ui/FreeCoinAlert.h"

#include <algorithm>
#include <string>

#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "session/GameManager.h"
#include "session/RewardedVideo.h"
#include "ui/RewardCountUp.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

namespace {

void ShowAll(const std::vector<engine::Node*>& nodes, bool shown) {
  for (engine::Node* node : nodes)
    if (node) node->SetActive(shown);
}

void SetInteractable(engine::Button* button, bool on) {
  if (button) button->interactable = on;
}

}  // namespace

void FreeCoinAlert::OpenAlert() {
  if (context_.ui && context_.ui->IsWindowOpening()) return;
  TimeCheck_FreeCoin();
  if (context_.audio) context_.audio->ScrollSoundPlay();
  if (!context_.ui) return;
  if (window) context_.ui->Open_Popup_Aim(*window, false);
  context_.ui->OpenWindow(Window::FreeCoinAlert);
}

void FreeCoinAlert::TimeCheck_FreeCoin() {
  if (!context_.ui) return;
  const DailyCountdowns countdowns(*context_.ui);
  freeCoinCount = daily::RefreshFreeCoin(engine().Prefs(), countdowns.Today()).count;
  const bool full = !daily::FreeCoinVideoAllowed(freeCoinCount);
  // With two claims made the label reads "2/5". The clamp keeps a countdown that has run out from
  // showing a negative time.
  const std::string count =
      full ? GlobalDefine::GetTimeString(std::max(countdowns.FreeCoinTimeCount(), 0))
           : std::to_string(freeCoinCount) + "/" + std::to_string(daily::kFreeCoinClaims);
  for (engine::Text* label : countLabels)
    if (label) label->SetText(count);
  ShowAll(defaultLooks, !full);
  ShowAll(fullLooks, full);
  for (engine::Image* gauge : gauges)
    if (gauge) gauge->fillAmount = daily::FreeCoinFill(freeCoinCount);
  // Steps count from 0 and freeCoinCount is a number of claims: after two claims, steps 0 and 1
  // bear the mark and step 2 is next.
  for (int step = 0; step < daily::kFreeCoinClaims; ++step) {
    ShowGift(steps[step].gift, daily::FreeCoinGift(step), 1);
    if (steps[step].claimed) steps[step].claimed->SetActive(step < freeCoinCount);
  }
}

void FreeCoinAlert::FreeCoinVideoShow() {
  if (!context_.ui || context_.ui->currentWindow != Window::FreeCoinAlert) return;
  // The day may have changed while the window stood open, so the limit is judged on a fresh count.
  TimeCheck_FreeCoin();
  if (!daily::FreeCoinVideoAllowed(freeCoinCount)) {
    if (context_.audio) context_.audio->ErrorSoundPlay();
    return;
  }
  // No second press while the video plays; an earned one keeps it off until the gift closes.
  SetInteractable(videoButton, false);
  ShowRewardedVideo(
      engine(), "free_coin", [this] { FreeCoin(); },
      [this] {
        // Once Co_Claim has set currentWindow to Opening, this leaves the button off.
        if (context_.ui && context_.ui->currentWindow == Window::FreeCoinAlert)
          SetInteractable(videoButton, true);
      });
}

void FreeCoinAlert::FreeCoin() {
  TimeCheck_FreeCoin();
  StartCoroutine(Co_Claim(), "Co_FreeCoin");
}

engine::Routine FreeCoinAlert::Co_Claim() {
  UIManager* ui = context_.ui;
  if (!ui) co_return;
  ui->currentWindow = Window::Opening;
  SetInteractable(videoButton, false);
  DailyCountdowns countdowns(*ui);
  // The count before the claim is also the index of the step to pay: a count of 2 pays
  // FreeCoinGift(2), the third step.
  const daily::FreeCoinState today{freeCoinCount, countdowns.Today()};
  const daily::FreeCoinClaim claim = daily::AfterFreeCoinClaim(
      today, countdowns.FreeCoinTimeCount(), countdowns.SecondsUntilTomorrow());
  countdowns.SetFreeCoinTimeCount(claim.timeCount);

  const float target = daily::FreeCoinFill(claim.state.count);
  // A rise from 0.4 to 0.6 takes about 20 frames at 0.01 each; min stops the last one at the
  // target.
  while (windowGauge && windowGauge->fillAmount < target) {
    windowGauge->fillAmount = std::min(windowGauge->fillAmount + kGaugeRisePerFrame, target);
    co_await engine::NextFrame{};
  }

  const std::span<const RewardEntry> gift = daily::FreeCoinGift(today.count);
  ShowGift(rewardSlots, gift, 1);
  // The balance row shows what the player had until the gift window closes and counts up.
  balance.Follow(gift, context_);
  // Read before PresentReward, so the count-up can start from the balance without the gift.
  countUpFrom_ = balance.Held(context_);
  if (context_.audio) context_.audio->RewardopenSoundPlay();
  if (rewardWindow) ui->Open_Popup_Aim(*rewardWindow, false);
  ui->OpenWindow(Window::FreeCoinReward);
  if (context_.gameManager) context_.gameManager->PresentReward(gift);
  daily::StoreFreeCoin(engine().Prefs(), claim.state);
  freeCoinCount = claim.state.count;
}

void FreeCoinAlert::OnButton_Get() {
  UIManager* ui = context_.ui;
  if (!ui || ui->currentWindow != Window::FreeCoinReward) return;
  // A second press now fails the window check above, so the count-up starts once.
  ui->currentWindow = Window::Opening;
  StartCoroutine(Co_CountUpAndBack(countUpFrom_), "Co_FreeCoinCountUp");
}

engine::Routine FreeCoinAlert::Co_CountUpAndBack(int from) {
  // The end of the count is read here, after the gift was presented. Without a label the window
  // closes at once.
  if (balance.label)
    co_await Co_CountUp(*balance.label, from, balance.Held(context_), "{0}", context_.audio);
  UIManager* ui = context_.ui;
  if (ui && rewardWindow) ui->Close_Popup_Aim(*rewardWindow);
  if (ui) ui->OpenWindow(Window::FreeCoinAlert);
  TimeCheck_FreeCoin();
  if (ui) ui->TimePause(false);
  SetInteractable(videoButton, true);
}

}  // namespace game

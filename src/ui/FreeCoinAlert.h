#pragma once
// Free coins: the window of the day's five-step ladder ("free_coin_alert"), where each
// rewarded video pays the next step, its gift window ("free_coin_reward"), and the count on
// the lobby's button. The count starts again when the day of the month changes; after the
// fifth claim the labels show the time to midnight.

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "progress/DailyRewards.h"
#include "ui/DailyBonus.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

/// One step of the ladder.
struct FreeCoinStep {
  std::vector<GiftSlot> gift;
  engine::Node* claimed = nullptr;  // the mark of a step paid today
};

class FreeCoinAlert : public engine::Component {
 public:
  explicit FreeCoinAlert(const SceneContext& context) : context_(context) {}

  /// Gauge steps a frame while the window's gauge rises after a claim.
  static constexpr float kGaugeRisePerFrame = 0.01f;

  // --- the lobby button and the window alike ---
  /// "{0}/{1}" of the claims made and 5, or the time left once all five are made.
  std::vector<engine::Text*> countLabels;
  /// Shown while claims are left, and from the fifth on.
  std::vector<engine::Node*> defaultLooks, fullLooks;
  /// Filled to the share of claims made.
  std::vector<engine::Image*> gauges;

  // --- the window ---
  engine::Node* window = nullptr;
  /// The gauge that rises as a claim is paid (one of gauges).
  engine::Image* windowGauge = nullptr;
  std::array<FreeCoinStep, daily::kFreeCoinClaims> steps;
  engine::Button* videoButton = nullptr;

  // --- the gift window ---
  engine::Node* rewardWindow = nullptr;
  std::vector<GiftSlot> rewardSlots;
  GiftBalance balance;

  /// Claims made today (a mirror of "FREE_COIN").
  int freeCoinCount = 0;

  /// The lobby button: the window refreshed and popped in, window "free_coin_alert".
  void OpenAlert();
  /// Rolls the count over to today and shows it on the labels, looks and gauges.
  void TimeCheck_FreeCoin();
  /// The video button: a rewarded video while fewer than five claims are made today, else the
  /// error sound and no video.
  void FreeCoinVideoShow();
  /// The reward of the video: refreshed, then the claim runs.
  void FreeCoin();
  /// The gift window's collect: the balance counted up, back to the ladder.
  void OnButton_Get();

 protected:
  /// The lobby shows again (back from a level): its labels refresh.
  void OnEnable() override {
    if (started_) TimeCheck_FreeCoin();
  }
  /// The labels show (the scene's text table is read by then).
  void Start() override {
    started_ = true;
    TimeCheck_FreeCoin();
  }

 private:
  engine::Routine Co_Claim();
  engine::Routine Co_CountUpAndBack(int from);

  const SceneContext& context_;
  /// The balance before the gift in the open gift window.
  int countUpFrom_ = 0;
  bool started_ = false;
};

}  // namespace game

/*
 * Draws the season pass button from the pass manager's state and pops in the EXP badges. Refresh
 * rereads everything on each call and skips parts that are not set. Play starts from a Reset, so
 * it can be called again while badges are still moving.
 */
#include "ui/PPIcon.h"

#include <algorithm>
#include <string>

#include "common/CSlider.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "session/PPManager.h"
#include "ui/LanguageManager.h"

namespace game {

namespace {

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

constexpr float kBadgeGap = 0.15f;
constexpr float kGaugeSeconds = 0.5f;

}  // namespace

void PPIcon::Refresh() {
  const bool unlocked = pass_.isPP_Unlocked();
  // Comes before the gauge, which animates only if the node is active in the hierarchy.
  node().SetActive(place_ == Place::Lobby ? pass_.isPP_Showing() : unlocked);
  Show(lockLook, !unlocked);
  Show(newMark, unlocked && pass_.isPP_NewReward());
  if (gauge) {
    const int need = pass::ExpToReach(pass_.currentLevel + 1);
    // 30 of 120 EXP gives 0.25; a requirement of 0 counts as full and avoids a division by zero.
    const float share =
        need > 0 ? static_cast<float>(pass_.currentExp) / static_cast<float>(need) : 1.f;
    // EXP won fills the gauge up; a new level or season starts it again at once.
    if (share > gauge->Percent() && node().ActiveInHierarchy())
      gauge->IncreaseGage(share, kGaugeSeconds).SetRealTime();
    else if (share != gauge->Percent())
      gauge->SetPercent(share);
  }
  if (timeLabel) {
    const pass::LabelText text = pass::IconTimeLabel(pass_.left);
    timeLabel->SetText(
        pass::FillNumbers(languages ? languages->Text(text.key) : std::string(text.key), text));
  }
}

void PPBadge::Play(int count, bool doubled) {
  Reset();
  engine::TweenManager& tweens = engine().Tweens();
  // A count above the number of slots is cut to it, and zero or less shows none.
  const int shown = std::min(count, static_cast<int>(badges.size()));
  for (int k = 0; k < shown; ++k) {
    engine::Node* badge = badges[static_cast<size_t>(k)];
    if (!badge) continue;
    if (auto* image = badge->GetComponent<engine::Image>())
      image->SetSprite(doubled ? "UI_PP_Badge_Exp2" : "UI_PP_Badge_Exp");
    badge->SetActive(true);
    // Starts at nothing because the tween may be delayed: the third badge waits 0.3 s and is full
    // size at 0.6 s.
    badge->SetLocalScale(0);
    tweens.Scale(*badge, {1, 1}, 0.3f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kBadgeGap * static_cast<float>(k))
        .SetRealTime();
  }
}

void PPBadge::Reset() {
  for (engine::Node* badge : badges)
    if (badge) {
      // Stops a pending pop-in before hiding, so it cannot go on scaling a badge that is reused.
      engine().Tweens().Kill(*badge);
      badge->SetActive(false);
    }
}

}  // namespace game

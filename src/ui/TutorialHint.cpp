/*
 * Each frame turns the elapsed time into an eased aim angle, then places the guide line and the
 * hand from that one aim, which keeps the two in step. Without a shooter nothing moves; the guide
 * and the hand are each optional.
 */
#include "ui/TutorialHint.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "shooter/BubbleShooter.h"
#include "shooter/GuideLine.h"
#include "shooter/TutorialGuide.h"

namespace game {

void TutorialHint::OnEnable() {
  time_ = 0;
  // Places hand and line at once, so they do not show where the last sweep left them.
  Update();
}

void TutorialHint::Update() {
  if (!shooter) return;
  time_ += engine().GetTime().DeltaTime();
  // To and fro, easing at both ends.
  const float phase = std::fmod(time_ / sweepSeconds, 2.f);
  // Folds a phase of 0 to 2 into there and back: with a 1.5 second sweep, 2.25 seconds gives phase
  // 1.5 and t = 0.5, the middle of the way back.
  const float t = phase < 1 ? phase : 2 - phase;
  const float eased = t * t * (3 - 2 * t);
  const float radians = (fromDegrees + (toDegrees - fromDegrees) * eased) * engine::kDeg2Rad;
  // The angle is measured from straight up, so sine gives x and cosine gives y: 0 degrees is (0,
  // 1).
  const engine::Vec2 aim{std::sin(radians), std::cos(radians)};
  const engine::Vec2 origin = shooter->node().WorldPosition();

  if (guide && !guide->guideLineTransform.empty()) {
    engine::Node& anchor = *guide->guideLineTransform[0];
    MoveTo(anchor, origin);
    SetUpAxis(anchor, aim);
  }
  if (hand && hand->Parent()) {
    engine::Node& from = shooter->node();
    // The fingertip goes from world to screen and then into the hand's parent, because the hand's
    // position is local to that parent and not to the shooter.
    const engine::Vec2 screen =
        engine::UiToScreen(engine(), from).Apply(from.WorldToLocal(origin + aim * reach));
    hand->SetLocalPosition(engine::ScreenToLocal(engine(), *hand->Parent(), screen));
  }
}

}  // namespace game

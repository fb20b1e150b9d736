/*
 * Animates the piggy and its coin with tweens tied to their nodes. SetStarCount starts a sway,
 * Feed drops the coin, and the end of the drop hides it and calls Bounce. The sway changes only
 * rotation and the bounce only scale, so both can run together. Cancel kills the tweens and puts
 * both nodes back at rest.
 */
#include "session/PiggyAnimator.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

constexpr float kDropSeconds = 0.22f;
constexpr float kSquashSeconds = 0.08f;
constexpr float kBounceSeconds = 0.35f;
constexpr float kSwaySeconds = 0.45f;
constexpr float kSwayDegrees = 4;

}  // namespace

engine::Vec2 PiggyAnimator::CoinRest() {
  // Read once and kept: during a drop the coin's position is no longer its resting place. Callers
  // make sure the coin has a rectangle first.
  if (!coinRest_) coinRest_ = coin->Rect()->AnchoredPosition();
  return *coinRest_;
}

void PiggyAnimator::Cancel() {
  engine::TweenManager& tweens = engine().Tweens();
  if (body) {
    tweens.Kill(*body);
    body->SetLocalScale(1);
    body->SetLocalRotation(0);
  }
  if (coin) {
    tweens.Kill(*coin);
    if (coin->Rect()) coin->Rect()->SetAnchoredPosition(CoinRest());
    coin->SetActive(false);
  }
}

void PiggyAnimator::SetStarCount(int n) {
  starCount_ = n;
  // A negative count rests the piggy, while zero only stores the number.
  if (n < 0) return Cancel();
  if (!body || n == 0) return;
  // A gentle sway while the coins are on their way.
  engine::Node* piggy = body;
  // Swings from -4 to 4 degrees and back, 0.45 seconds each way, without end until Cancel kills
  // it.
  engine()
      .Tweens()
      .Value(piggy, -kSwayDegrees, kSwayDegrees, kSwaySeconds,
             [piggy](float degrees) { piggy->SetLocalRotation(degrees); })
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetRealTime();
}

void PiggyAnimator::Feed() {
  engine::RectTransform* rect = coin ? coin->Rect() : nullptr;
  // Without a coin to drop, the piggy still reacts.
  if (!rect) return Bounce();
  engine::TweenManager& tweens = engine().Tweens();
  tweens.Kill(*coin);
  const engine::Vec2 rest = CoinRest();
  // With a resting y of 20 and the default height, the drop starts at 170.
  const engine::Vec2 from = rest + engine::Vec2{0, dropHeight};
  coin->SetActive(true);
  rect->SetAnchoredPosition(from);
  engine::Node* falling = coin;
  tweens
      .Value(coin, from, rest, kDropSeconds,
             [rect](engine::Vec2 at) { rect->SetAnchoredPosition(at); })
      .SetEase(engine::Ease::InQuad)
      .SetRealTime()
      .OnComplete([this, falling] {
        falling->SetActive(false);
        Bounce();
      });
}

void PiggyAnimator::Bounce() {
  if (!body) return;
  engine::TweenManager& tweens = engine().Tweens();
  // Squashed by the coin's landing, then springing back past its size.
  engine::Node* piggy = body;
  piggy->SetLocalScale(1);
  tweens.NewSequence()
      .Append(tweens.Scale(*piggy, {1.12f, 0.86f}, kSquashSeconds).SetEase(engine::Ease::OutQuad))
      .Append(tweens.Scale(*piggy, {1, 1}, kBounceSeconds).SetEase(engine::Ease::OutElastic))
      .SetRealTime();
}

}  // namespace game

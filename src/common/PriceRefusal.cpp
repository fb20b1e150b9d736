/*
 * Plays the error sound, then shakes a price tag sideways while its label flashes red and fades
 * back. A single linear tween drives both position and colour. The sound plays even when the tag
 * has no rect or scene to be moved in.
 */
#include "common/PriceRefusal.h"

#include <cmath>
#include <numbers>

#include "common/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeWidth = 14;  // canvas units, at the start; it dies away
constexpr float kShakeSwings = 3.5f;
constexpr engine::Color kRefusedRed{1, 0.22f, 0.2f, 1};

// The last direct child with a text wins, then the tag itself; with neither the result is null and
// the tag shakes without a colour change.
engine::Text* PriceLabel(engine::Node& tag) {
  const auto& children = tag.Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (auto* text = (*child)->GetComponent<engine::Text>()) return text;
  return tag.GetComponent<engine::Text>();
}

engine::Color Mix(engine::Color from, engine::Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void ShowPriceRefused(engine::Node& tag, AudioManager* audio) {
  if (audio) audio->ErrorSoundPlay();
  engine::RectTransform* rect = tag.Rect();
  if (!rect || !tag.GetScene()) return;
  engine::TweenManager& tweens = tag.GetScene()->GetEngine().Tweens();
  tweens.Kill(tag, /*complete=*/true);  // a shake still running first comes to rest
  // Position and colour are read only after the kill; values caught in mid-shake would become the
  // new resting state.
  const engine::Vec2 rest = rect->AnchoredPosition();
  engine::Text* price = PriceLabel(tag);
  const engine::Color colour = price ? price->color : engine::Color::White();
  tweens
      .Value(&tag, 0.f, 1.f, kShakeSeconds,
             [rect, rest, price, colour](float t) {
               // Halfway, the sine of 3.5 pi is -1 and the width has halved, so the tag stands 7
               // units left of rest; at t = 1 the offset is 0.
               const float swing = std::sin(t * kShakeSwings * 2 * std::numbers::pi_v<float>);
               rect->SetAnchoredPosition(rest + engine::Vec2{kShakeWidth * (1 - t) * swing, 0});
               // Squaring t holds the red longer: halfway through, only a quarter of the way back
               // is done.
               if (price) price->color = Mix(kRefusedRed, colour, t * t);
             })
      .SetEase(engine::Ease::Linear)
      .SetRealTime();
}

}  // namespace game

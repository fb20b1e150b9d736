#pragma once
// The piggy of the coin box animation. Its reaction has two inputs, as the clear sequence
// sets them: the trigger Cancel (back to rest) and StarCount (the coins it is about to
// swallow; -1 puts it at rest). Each Feed drops one coin into the slot and the piggy bounces
// with it. Everything runs in real time, as the sequence that drives it.

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Node;
}

namespace game {

class PiggyAnimator : public engine::Component {
 public:
  /// The picture that bounces, and the coin that drops into its slot (hidden at rest).
  engine::Node* body = nullptr;
  engine::Node* coin = nullptr;
  /// How far above its resting place the coin starts its drop, in canvas units.
  float dropHeight = 150;

  /// The "Cancel" trigger: motions stopped, the piggy at rest, the coin hidden.
  void Cancel();
  /// The "StarCount" value: n coins to come make the piggy sway in wait; -1 rests it.
  void SetStarCount(int n);
  int StarCount() const { return starCount_; }
  /// One coin drops into the slot; the piggy bounces as it lands.
  void Feed();

 private:
  void Bounce();
  /// Where the coin rests in the slot: where the layout placed it, taken before it first moves.
  engine::Vec2 CoinRest();
  int starCount_ = -1;
  std::optional<engine::Vec2> coinRest_;
};

}  // namespace game

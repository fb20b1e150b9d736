#pragma once
// The level HUD's motions and outlines: game components put on nodes of hud.json. The layout
// format describes what shows and where; how a piece grows, fades and follows the game is code.

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine

namespace game {
class BubbleShooter;
}

namespace app {

/// A small scripted flourish for HUD pieces: on every showing it grows from one scale to
/// another, optionally back and forth, fades out over the end of its lifetime, and may hide.
class Flourish : public engine::Component {
 public:
  struct Look {
    float growTime = 0.25f;  // game seconds from fromScale to toScale
    float fromScale = 1, toScale = 1;
    engine::Ease ease = engine::Ease::OutBack;
    bool yoyo = false;   // grow back and forth for as long as it shows
    float lifetime = 0;  // game seconds; 0 = for as long as it shows
    float fadeTime = 0;  // the last part of the lifetime, fading out
    bool hideAtEnd = false;
  };
  explicit Flourish(Look look) : look_(look) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Pose();

  Look look_;
  engine::CanvasGroup* group_ = nullptr;
  float age_ = 0;
};

/// Dark copies under a label, kept in step with its text and alpha: an outline that reads on
/// any background. The text renderer draws no outlines and layouts have no field for one, so
/// AddTextOutline makes the copies from the label the layout holds.
class TextOutline : public engine::Component {
 public:
  static constexpr int kCopies = 8;
  TextOutline(engine::Text& label, const std::array<engine::Text*, kCopies>& copies)
      : label_(label), copies_(copies) {}

 protected:
  void OnEnable() override { Update(); }
  void Update() override;

 private:
  engine::Text& label_;
  std::array<engine::Text*, kCopies> copies_;
};

/// Puts an outline of `width` reference pixels in `colour` under the label, drawn before it.
void AddTextOutline(engine::Text& label, engine::Color colour, float width);

/// Shows the low-shot warning while the shooter says five shots or fewer are left.
class LowShotWarning : public engine::Component {
 public:
  LowShotWarning(game::BubbleShooter& shooter, engine::Node& warning)
      : shooter_(shooter), warning_(warning) {}

 protected:
  void Update() override;

 private:
  game::BubbleShooter& shooter_;
  engine::Node& warning_;
};

}  // namespace app

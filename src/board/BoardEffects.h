#pragma once
// Pooled board effects: a particle burst at a cell (pops, special-bubble effects, the rainbow
// pop), an effect that flies to a cell, and the floating score text. Each object is switched
// off in its pool, switched on where it is needed, and switches itself off when done.

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class CanvasGroup;
class ParticleBurst;
class Text;
class Node;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

/// An effect object of a pool: up to four particle systems played together. variant picks the
/// look of a special-bubble effect (1 mask hit, 3 a bubble changed, 4 a bomb bubble popped).
/// In flight (the flying pool) it shows a head picture and leaves a trail until it lands.
class BoardEffect : public engine::Component {
 public:
  static constexpr int kSystems = 4;
  static constexpr int kFlightVariants = 3;  // 0 glue, 1 colour, 2 UFO
  std::array<engine::ParticleBurst*, kSystems> particles{};
  std::array<engine::SpriteRenderer*, 2> head{};  // the flight's picture and its overlay
  float lifetime = 0.6f;  // game seconds; Create sets it to the longest system's
  int variant = 0;

  /// Builds the node content: kSystems bursts, the last two tinted by Play.
  static BoardEffect& Create(engine::Node& node);
  /// Switches on at the world position and scale, tints systems from firstTinted on, emits.
  void Play(engine::Vec2 worldPosition, float scale, engine::Color tint, int firstTinted = 2);
  /// Switches on in flight at the world position: the variant's own head picture in the tint,
  /// or picture0 with picture1 over it when picture0 is given (the UFO's bubble). Stays on,
  /// trailing a glow in the tint, until Land (or, left without one, for three seconds).
  void Launch(engine::Vec2 worldPosition, int flightVariant, engine::Color tint,
              const engine::Sprite* picture0 = nullptr, const engine::Sprite* picture1 = nullptr);
  /// Ends the flight: pictures cleared, switched off.
  void Land();

 protected:
  void OnEnable() override { age_ = 0; }
  void Update() override;

 private:
  float age_ = 0;
  bool flying_ = false;
};

/// A floating score number: pops up, rises and fades, then switches itself off. It is drawn
/// light, in its colour lifted toward white, over a dark outline, so it reads on any bubble.
class PlusScoreText : public engine::Component {
 public:
  static constexpr int kOutlineCopies = 9;  // eight around the label and a drop shadow
  float rise = 0.75f;                       // world units risen over the lifetime
  float lifetime = 0.8f;                    // game seconds
  engine::Text* text = nullptr;
  std::array<engine::Text*, kOutlineCopies> outline{};
  engine::CanvasGroup* group = nullptr;

  /// Builds the node content: a small world-space canvas with the label over its outline.
  static PlusScoreText& Create(engine::Node& node);
  /// Shows points at the world position in the colour.
  void Show(engine::Vec2 worldPosition, int points, engine::Color color);
  /// What the label shows now.
  const std::string& Shown() const;

 protected:
  void OnEnable() override { age_ = 0; }
  void Update() override;

 private:
  // Places, sizes and fades the text for its age.
  void Pose();

  float age_ = 0;
  engine::Vec2 start_{};
};

}  // namespace game

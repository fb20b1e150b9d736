#pragma once
// Cosmetic particle bursts: Emit(count) throws particles from the node's world position in
// random directions; they fly on game time under gravity, optionally fade out, and die after
// their lifetime. Its own generator keeps the game's random stream untouched.

#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/render/WorldRender.h"

namespace engine {

struct Sprite;

struct Particle {
  Vec2 position;   // world units
  Vec2 velocity;   // world units per second
  float size = 0;  // world units (side of the quad)
  float age = 0;   // game seconds
  Color color;     // the start colour at emission
};

class ParticleBurst : public WorldGraphic {
 public:
  Color startColor = Color::White();
  float lifetime = 0.6f;                           // game seconds
  float startSpeedMin = 1.f, startSpeedMax = 3.f;  // world units per second
  float startSize = 0.2f;          // world units, times the node's scale at emission
  Vec2 gravity{0, 0};              // world units per second squared
  float drag = 0;                  // share of the speed lost per second (0: none)
  float endSizeFactor = 1;         // size at the end of the lifetime, times the start size
  bool fadeOut = true;             // alpha falls linearly to 0 over the lifetime
  int burstCount = 12;             // what Play emits
  const Sprite* sprite = nullptr;  // null: flat squares in the colour
  int sortingLayer = 0;
  int orderInLayer = 0;

  /// Takes the sprite of that name from the engine's library.
  void SetSprite(std::string_view name);
  /// Adds count particles at the node's world position; count <= 0 adds none.
  void Emit(int count);
  /// Emits burstCount particles.
  void Play() { Emit(burstCount); }
  /// Removes every particle at once.
  void Clear() { particles_.clear(); }

  bool IsAlive() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  /// A particle's colour now: its start colour, faded by age when fadeOut is set.
  Color CurrentColor(const Particle& p) const;
  /// A particle's size now: from its start size to endSizeFactor times it, linear in age.
  float CurrentSize(const Particle& p) const;
  /// The cosmetic generator (seeded from the node's path on Awake; reseed for fixed looks).
  Random& CosmeticRandom() { return random_; }

  /// Records one quad per particle through worldToScreen.
  void Record(const Affine2& worldToScreen, DrawList& list) const override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override { Clear(); }

 private:
  std::vector<Particle> particles_;
  Random random_;
};

}  // namespace engine

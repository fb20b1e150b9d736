/*
 * Checks particle bursts in a running engine: what is emitted, how particles age, fall and slow
 * down, and which random generator they use. Each test builds its own scene, sets the burst's
 * fields before emitting, and then steps the engine and reads the particles.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/ParticleBurst.h"

namespace {

// Loading the scene sets the burst pointer, so the settings come after it. The fixed seed makes
// the random parts of a burst repeatable.
struct BurstScene {
  engine::Engine engine;
  engine::ParticleBurst* burst = nullptr;

  BurstScene() {
    engine.Scenes().Register("S", [&](engine::Scene& scene) {
      auto& node = scene.Root().AddChild("Pop");
      node.SetLocalPosition({2, 3});
      burst = &node.AddComponent<engine::ParticleBurst>();
    });
    engine.Scenes().LoadScene("S");
    burst->startColor = {0.2f, 0.4f, 0.6f, 1.f};
    burst->lifetime = 0.5f;
    burst->gravity = {0, -10};
    burst->CosmeticRandom().InitState(7);
  }
};

}  // namespace

TEST(ParticleBurst, EmitsTheCountInTheStartColourAndDiesAfterItsLifetime) {
  BurstScene s;
  s.burst->Emit(9);
  ASSERT_EQ(s.burst->Particles().size(), 9u);
  for (const auto& p : s.burst->Particles()) {
    EXPECT_EQ(p.color, s.burst->startColor);
    EXPECT_EQ(p.position, (engine::Vec2{2, 3}));
  }
  s.burst->startColor = engine::Color::White();  // later changes leave emitted particles alone
  // Half of the 0.5 s lifetime halves the alpha and leaves the green as emitted. One frame is 1/30
  // of the lifetime, so the tolerance of 0.02 catches ageing that is a single frame off.
  s.engine.RunSeconds(0.25);
  ASSERT_EQ(s.burst->Particles().size(), 9u);
  const auto& p = s.burst->Particles()[0];
  EXPECT_NEAR(s.burst->CurrentColor(p).a, 0.5f, 0.02f);
  EXPECT_EQ(s.burst->CurrentColor(p).g, 0.4f);
  s.engine.RunSeconds(0.26);
  EXPECT_FALSE(s.burst->IsAlive());
}

TEST(ParticleBurst, FliesOnGameTimeAndNeverDrawsFromTheGameGenerator) {
  BurstScene s;
  // Without a starting speed only gravity can move the particles, so any change of position comes
  // from time passing.
  s.burst->startSpeedMin = s.burst->startSpeedMax = 0;
  s.burst->Play();
  EXPECT_EQ(static_cast<int>(s.burst->Particles().size()), s.burst->burstCount);
  s.engine.GetTime().SetTimeScale(0);
  s.engine.RunFrames(60);  // paused: no ageing, no fall
  EXPECT_EQ(s.burst->Particles()[0].position, (engine::Vec2{2, 3}));
  s.engine.GetTime().SetTimeScale(1);
  s.engine.RunFrames(6);
  EXPECT_LT(s.burst->Particles()[0].position.y, 3.f);

  // If the burst had drawn from the game generator, its next number would differ from the first
  // one of a fresh generator.
  engine::Random fresh;
  EXPECT_EQ(s.engine.GameRandom().Range(0, 1 << 30), fresh.Range(0, 1 << 30));
}

TEST(ParticleBurst, SameSeedGivesTheSameBurst) {
  // Both scenes seed their bursts with 7, so the particles must match one by one after the same
  // ten frames.
  BurstScene a, b;
  a.burst->Emit(5);
  b.burst->Emit(5);
  a.engine.RunFrames(10);
  b.engine.RunFrames(10);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(a.burst->Particles()[i].position, b.burst->Particles()[i].position);
}

TEST(ParticleBurst, DragSlowsAndSizeGoesToItsEndFactorOverTheLifetime) {
  BurstScene s;
  s.burst->gravity = {};
  s.burst->startSpeedMin = s.burst->startSpeedMax = 2;
  s.burst->startSize = 0.4f;
  s.burst->endSizeFactor = 3;
  s.burst->drag = 2;
  s.burst->Emit(1);
  // The reference is read again after the engine has run, so the particle must keep its place in
  // the list.
  const engine::Particle& p = s.burst->Particles()[0];
  EXPECT_FLOAT_EQ(s.burst->CurrentSize(p), 0.4f);
  s.engine.RunSeconds(0.25);  // half the lifetime
  // The size runs from 0.4 to 0.4 x 3 = 1.2, which is 0.8 halfway.
  EXPECT_NEAR(s.burst->CurrentSize(p), 0.8f, 0.02f);
  EXPECT_LT(p.velocity.Length(), 1.3f);  // about 2 x (1 - 2/60)^15
  EXPECT_GT(p.velocity.Length(), 1.0f);
}

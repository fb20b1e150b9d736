/*
 * Simulates short-lived particles and turns them into quads. Emit fixes each one's start state,
 * Update ages, moves and removes them, and Record derives colour and size from age at draw time,
 * so no faded or scaled values are stored.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/WorldRender.h"

namespace engine {

void ParticleBurst::Awake() {
  // Seeding from the path gives nodes with different paths different bursts, while one node
  // repeats its sequence.
  random_.InitState(static_cast<uint32_t>(std::hash<std::string>{}(node().Path())));
}

void ParticleBurst::SetSprite(std::string_view name) {
  sprite = &engine().Sprites().Find(name);
}

void ParticleBurst::Emit(int count) {
  Vec2 origin = node().WorldPosition();
  // Only the x scale counts, and later scaling of the node leaves flying particles unchanged.
  float size = startSize * node().LossyScale().x;
  for (int i = 0; i < count; ++i) {
    float speed = random_.Range(startSpeedMin, startSpeedMax);
    Vec2 direction = Vec2::Right().Rotated(random_.Range(0.f, 360.f));
    particles_.push_back({origin, direction * speed, size, 0.f, startColor});
  }
}

void ParticleBurst::Update() {
  float dt = engine().GetTime().DeltaTime();
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // The clamp stops strong drag from reversing the motion: drag 20 at dt 0.1 gives -1, taken as
    // 0.
    p.velocity = p.velocity * std::max(0.f, 1 - drag * dt) + gravity * dt;
    p.position += p.velocity * dt;
  }
  // The small tolerance lets ages whose float sum falls just short of the lifetime expire on time.
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime - 1e-6f; });
}

Color ParticleBurst::CurrentColor(const Particle& p) const {
  if (!fadeOut || lifetime <= 0) return p.color;
  return p.color.WithAlpha(p.color.a * Clamp01(1.f - p.age / lifetime));
}

float ParticleBurst::CurrentSize(const Particle& p) const {
  if (lifetime <= 0) return p.size;
  // With size 0.2, endSizeFactor 0.5 and half the lifetime gone: 0.2 * (1 - 0.5 * 0.5) = 0.15.
  return p.size * (1 + (endSizeFactor - 1) * Clamp01(p.age / lifetime));
}

void ParticleBurst::Record(const Affine2& worldToScreen, DrawList& list) const {
  // A null sprite passes, since it means flat squares.
  if (sprite && sprite->Empty()) return;
  for (const Particle& p : particles_) {
    Color color = CurrentColor(p);
    if (color.a <= 0) continue;
    float size = CurrentSize(p);
    Rect local{p.position.x - size / 2, p.position.y - size / 2, size, size};
    list.Add(LocalQuad(sprite, local, worldToScreen, color, {sortingLayer, orderInLayer}));
  }
}

}  // namespace engine

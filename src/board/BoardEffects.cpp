#include "board/BoardEffects.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

BoardEffect& BoardEffect::Create(engine::Node& node) {
  auto& effect = node.AddComponent<BoardEffect>();
  for (int i = 0; i < kSystems; ++i) {
    auto& burst =
        node.AddChild("Particle_" + std::to_string(i)).AddComponent<engine::ParticleBurst>();
    // A white star burst first, then soft sparks that take the bubble's colour.
    burst.SetSprite(i == 0 ? "Particle_Star" : "Particle_Pop");
    burst.startSize = 0.35f - 0.05f * i;
    burst.lifetime = effect.lifetime;
    // Grow the particle store once here, so a pop in play allocates nothing.
    burst.Play();
    burst.Clear();
    effect.particles[i] = &burst;
  }
  node.SetActive(false);
  return effect;
}

void BoardEffect::Play(engine::Vec2 worldPosition, float scale, engine::Color tint,
                       int firstTinted) {
  node().SetActive(true);
  node().SetWorldPosition(worldPosition);
  node().SetLocalScale(scale);
  age_ = 0;
  for (int i = 0; i < kSystems; ++i) {
    if (i >= firstTinted) particles[i]->startColor = tint;
    particles[i]->Play();
  }
}

void BoardEffect::Update() {
  age_ += engine().GetTime().DeltaTime();
  if (age_ >= lifetime) node().SetActive(false);
}

PlusScoreText& PlusScoreText::Create(engine::Node& node) {
  if (!node.Rect()) node.AddComponent<engine::RectTransform>();
  auto& canvas = node.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  canvas.sortingOrder = 10;
  node.Rect()->SetSizeDelta({200, 60});
  node.SetLocalScale(0.01f);  // 100 canvas units per world unit: a cell is 100 wide
  engine::Node& labelNode = node.AddChild("Label");
  auto& rect = labelNode.AddComponent<engine::RectTransform>();
  rect.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& label = labelNode.AddComponent<engine::Text>();
  label.fontSize = 44;
  label.alignment = engine::TextAlign::MiddleCenter;
  label.wrap = false;
  label.richText = false;
  label.raycastTarget = false;
  auto& score = node.AddComponent<PlusScoreText>();
  score.text = &label;
  node.SetActive(false);
  return score;
}

void PlusScoreText::Show(engine::Vec2 worldPosition, int points, engine::Color color) {
  node().SetActive(true);
  node().SetWorldPosition(worldPosition);
  age_ = 0;
  text->color = color;
  text->SetText(fmt::format_int(points).str());
}

const std::string& PlusScoreText::Shown() const {
  return text->GetText();
}

void PlusScoreText::Update() {
  float dt = engine().GetTime().DeltaTime();
  age_ += dt;
  node().SetLocalPosition(node().LocalPosition() + engine::Vec2{0, riseSpeed * dt});
  text->SetAlpha(1 - age_ / lifetime);
  if (age_ >= lifetime) node().SetActive(false);
}

}  // namespace game

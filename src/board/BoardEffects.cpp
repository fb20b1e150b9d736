#include "board/BoardEffects.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The look of one particle system of a pop: a white flash and glints first, then the ring and
// the sparks that take the bubble's colour. Short and bright, so a group's pops stay apart.
struct BurstLook {
  const char* sprite;
  int count;
  float size, endSizeFactor;
  float speedMin, speedMax, drag;
  engine::Vec2 gravity;
  float lifetime;
  int order;  // over the bubbles (orders 0 to 4), under the score texts
};

constexpr std::array<BurstLook, BoardEffect::kSystems> kBurstLooks{{
    {"Particle_Glow", 1, 1.25f, 1.5f, 0, 0, 0, {0, 0}, 0.2f, 6},
    {"Particle_Star", 4, 0.42f, 0.15f, 2, 3.4f, 4, {0, 0}, 0.36f, 8},
    {"Particle_Ring", 1, 0.9f, 2.2f, 0, 0, 0, {0, 0}, 0.3f, 5},
    {"Particle_Spark", 7, 0.5f, 0.2f, 3.2f, 5.6f, 5, {0, -3}, 0.45f, 7},
}};

// The head a flight shows when it carries no picture of its own, and its size.
struct FlightLook {
  const char* head;
  float size;
  bool tinted;
};
constexpr std::array<FlightLook, BoardEffect::kFlightVariants> kFlightLooks{{
    {"Effect_GlueBlob", 1.f, false},
    {"Effect_PaintDrop", 1.f, true},
    {"Particle_Glow", 1.f, true},
}};
constexpr float kFlightPictureSize = 0.8f;  // a UFO's bubble, a little smaller than a cell
// The trail: a glow left behind every frame, fading fast; the flight flies at half scale so
// the glow is half a cell wide.
constexpr int kTrailSystem = 0;
constexpr float kFlightScale = 0.5f;
constexpr int kHeadOrder = 9;
// Game seconds after which a flight lands wherever it is; real flights take about one.
constexpr float kFlightLimit = 3;

}  // namespace

BoardEffect& BoardEffect::Create(engine::Node& node) {
  auto& effect = node.AddComponent<BoardEffect>();
  effect.lifetime = 0;
  for (int i = 0; i < kSystems; ++i) {
    const BurstLook& look = kBurstLooks[i];
    auto& burst =
        node.AddChild("Particle_" + std::to_string(i)).AddComponent<engine::ParticleBurst>();
    burst.SetSprite(look.sprite);
    burst.burstCount = look.count;
    burst.startSize = look.size;
    burst.endSizeFactor = look.endSizeFactor;
    burst.startSpeedMin = look.speedMin;
    burst.startSpeedMax = look.speedMax;
    burst.drag = look.drag;
    burst.gravity = look.gravity;
    burst.lifetime = look.lifetime;
    burst.orderInLayer = look.order;
    effect.lifetime = std::max(effect.lifetime, look.lifetime);
    // Grow the particle store once here, so a pop in play allocates nothing.
    burst.Play();
    burst.Clear();
    effect.particles[i] = &burst;
  }
  engine::Node& headNode = node.AddChild("Head");
  for (int h = 0; h < 2; ++h) {
    auto& picture =
        headNode.AddChild(h ? "Overlay" : "Picture").AddComponent<engine::SpriteRenderer>();
    picture.orderInLayer = kHeadOrder + h;
    effect.head[h] = &picture;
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

void BoardEffect::Launch(engine::Vec2 worldPosition, int flightVariant, engine::Color tint,
                         const engine::Sprite* picture0, const engine::Sprite* picture1) {
  const FlightLook& look = kFlightLooks[std::clamp(flightVariant, 0, kFlightVariants - 1)];
  node().SetActive(true);
  node().SetWorldPosition(worldPosition);
  node().SetLocalScale(kFlightScale);
  variant = flightVariant;
  flying_ = true;
  age_ = 0;
  head[0]->node().Parent()->SetLocalScale((picture0 ? kFlightPictureSize : look.size) /
                                          kFlightScale);
  if (picture0)
    head[0]->sprite = picture0;
  else
    head[0]->SetSprite(look.head);
  head[0]->color = picture0 || !look.tinted ? engine::Color::White() : tint;
  head[1]->sprite = picture0 ? picture1 : nullptr;
  particles[kTrailSystem]->startColor = tint;
}

void BoardEffect::Land() {
  flying_ = false;
  for (engine::SpriteRenderer* picture : head) picture->sprite = nullptr;
  particles[kTrailSystem]->startColor = engine::Color::White();  // the untinted glow of a pop
  node().SetActive(false);
}

void BoardEffect::Update() {
  age_ += engine().GetTime().DeltaTime();
  if (!flying_) {
    if (age_ >= lifetime) node().SetActive(false);
    return;
  }
  // A flight whose routine was stopped (a level reset) would hold its effect for good.
  if (age_ >= kFlightLimit) return Land();
  particles[kTrailSystem]->Emit(1);
}

namespace {

constexpr float kScoreFontSize = 66;  // canvas units: 100 to a world unit, a cell is 100 wide
constexpr float kOutlineWidth = 4;
constexpr float kDiagonal = 0.7f * kOutlineWidth;
// Eight copies around the label make its outline; a ninth, lower, its drop shadow.
constexpr std::array<engine::Vec2, PlusScoreText::kOutlineCopies> kOutlineOffsets{{
    {-kOutlineWidth, 0},
    {kOutlineWidth, 0},
    {0, -kOutlineWidth},
    {0, kOutlineWidth},
    {-kDiagonal, -kDiagonal},
    {kDiagonal, -kDiagonal},
    {-kDiagonal, kDiagonal},
    {kDiagonal, kDiagonal},
    {0, -2.2f * kOutlineWidth},
}};
constexpr float kPopInTime = 0.14f;  // game seconds to grow to full size
constexpr float kFadeFrom = 0.55f;   // share of the lifetime shown at full alpha
const engine::Color kOutlineInk = engine::Color::FromBytes(0x2a, 0x0e, 0x45);

engine::Text& ScoreLabel(engine::Node& parent, const char* name, engine::Vec2 offset) {
  engine::Node& labelNode = parent.AddChild(name);
  auto& rect = labelNode.AddComponent<engine::RectTransform>();
  rect.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, offset, {0, 0});
  auto& label = labelNode.AddComponent<engine::Text>();
  label.fontSize = kScoreFontSize;
  label.alignment = engine::TextAlign::MiddleCenter;
  label.wrap = false;
  label.richText = false;
  label.raycastTarget = false;
  return label;
}

// Most of the way to white: light enough to stand out from the bubble it came from and from
// the dark board behind it, still telling its colour.
engine::Color Lifted(engine::Color c) {
  constexpr float kKeep = 0.42f;
  return {1 - (1 - c.r) * kKeep, 1 - (1 - c.g) * kKeep, 1 - (1 - c.b) * kKeep, 1};
}

// A deep ink with a hint of the colour, so every colour's outline looks of one family.
engine::Color OutlineOf(engine::Color c) {
  constexpr float kHint = 0.25f;
  return {kOutlineInk.r + (c.r - kOutlineInk.r) * kHint,
          kOutlineInk.g + (c.g - kOutlineInk.g) * kHint,
          kOutlineInk.b + (c.b - kOutlineInk.b) * kHint, 1};
}

}  // namespace

PlusScoreText& PlusScoreText::Create(engine::Node& node) {
  if (!node.Rect()) node.AddComponent<engine::RectTransform>();
  auto& canvas = node.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  canvas.sortingOrder = 30;  // over the bubbles, the shooter and falling bubbles
  node.Rect()->SetSizeDelta({300, 120});
  node.SetLocalScale(0.01f);  // 100 canvas units per world unit
  auto& score = node.AddComponent<PlusScoreText>();
  score.group = &node.AddComponent<engine::CanvasGroup>();
  for (int i = 0; i < kOutlineCopies; ++i)
    score.outline[i] =
        &ScoreLabel(node, i + 1 < kOutlineCopies ? "Outline" : "Shadow", kOutlineOffsets[i]);
  score.text = &ScoreLabel(node, "Label", {0, 0});
  node.SetActive(false);
  return score;
}

void PlusScoreText::Show(engine::Vec2 worldPosition, int points, engine::Color color) {
  node().SetActive(true);
  start_ = worldPosition;
  node().SetWorldPosition(worldPosition);
  age_ = 0;
  // Small numbers fit the stack buffer: nothing is allocated per pop.
  const auto digits = fmt::format_int(points);
  text->color = Lifted(color);
  text->SetText(digits.str());
  for (engine::Text* copy : outline) {
    copy->color = OutlineOf(color);
    copy->SetText(digits.str());
  }
  Pose();
}

const std::string& PlusScoreText::Shown() const {
  return text->GetText();
}

void PlusScoreText::Update() {
  age_ += engine().GetTime().DeltaTime();
  if (age_ >= lifetime) return node().SetActive(false);
  Pose();
}

void PlusScoreText::Pose() {
  const float t = age_ / lifetime;
  node().SetWorldPosition(start_ +
                          engine::Vec2{0, rise * engine::Evaluate(engine::Ease::OutCubic, t)});
  const float grow = 0.55f + 0.45f * engine::Evaluate(engine::Ease::OutBack, age_ / kPopInTime);
  node().SetLocalScale(0.01f * grow);
  group->SetAlpha(1 - engine::Evaluate(engine::Ease::InQuad, (t - kFadeFrom) / (1 - kFadeFrom)));
}

}  // namespace game

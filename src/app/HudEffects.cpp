/*
 * Animates HUD nodes frame by frame: scales and fades a piece by its age since it was last
 * enabled, copies a label's text and alpha to its outline, and switches a warning with the
 * shooter's flag. The outline's copies are made once, then followed by a component on the label's
 * parent.
 */
#include "app/HudEffects.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Ui.h"
#include "shooter/BubbleShooter.h"

namespace app {

void Flourish::Awake() {
  if (look_.fadeTime > 0) group_ = &node().AddComponent<engine::CanvasGroup>();
}

void Flourish::OnEnable() {
  age_ = 0;
  Pose();
}

void Flourish::Update() {
  age_ += engine().GetTime().DeltaTime();
  // A lifetime of 0 never ends. Without hideAtEnd the node keeps its last pose.
  if (look_.lifetime > 0 && age_ >= look_.lifetime) {
    if (look_.hideAtEnd) node().SetActive(false);
    return;
  }
  Pose();
}

void Flourish::Pose() {
  float t = age_ / look_.growTime;
  // With growTime 0.45, age 0.45 gives t = 1 and age 0.9 gives 0 again.
  if (look_.yoyo) t = std::abs(std::fmod(t + 1, 2.f) - 1);  // 0 → 1 → 0 → …
  const float eased = engine::Evaluate(look_.ease, t);
  node().SetLocalScale(look_.fromScale + (look_.toScale - look_.fromScale) * eased);
  // With lifetime 1.1 and fadeTime 0.3 this passes 1 at age 0.8 and is 0.5 at 0.95. The group
  // exists only when fadeTime is above 0, so nothing divides by zero.
  if (group_) group_->SetAlpha((look_.lifetime - age_) / look_.fadeTime);
}

void TextOutline::Update() {
  for (engine::Text* copy : copies_) {
    if (copy->GetText() != label_.GetText()) copy->SetText(label_.GetText());
    copy->SetAlpha(label_.Alpha());
  }
}

void AddTextOutline(engine::Text& label, engine::Color colour, float width) {
  engine::Node& parent = *label.node().Parent();
  std::array<engine::Text*, TextOutline::kCopies> copies{};
  for (int i = 0; i < TextOutline::kCopies; ++i) {
    engine::Node& node = parent.AddChild("Outline");
    // Taking the label's index puts the copy before it, so the label draws on top.
    node.SetSiblingIndex(label.node().SiblingIndex());
    const engine::Vec2 offset = engine::Vec2::Right().Rotated(45.f * static_cast<float>(i)) * width;
    node.AddComponent<engine::RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, offset, {});
    auto& copy = node.AddComponent<engine::Text>();
    copy.SetText(label.GetText());
    copy.fontSize = label.fontSize;
    copy.bestFit = label.bestFit;
    copy.minFontSize = label.minFontSize;
    copy.color = colour;
    copy.alignment = label.alignment;
    copy.wrap = label.wrap;
    copy.raycastTarget = false;
    copies[i] = &copy;
  }
  parent.AddComponent<TextOutline>(label, copies);
}

void LowShotWarning::Update() {
  if (warning_.ActiveSelf() != shooter_.is5Move) warning_.SetActive(shooter_.is5Move);
}

}  // namespace app

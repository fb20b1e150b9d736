#pragma once
// A headless engine with one loaded scene holding an overlay canvas (720 x 1280, scale 1).

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class UiScene : public testing::Test {
 protected:
  UiScene() {
    engine.Scenes().Register("Ui", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Ui");
    canvas = &scene->Root().AddChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  /// A child with a rect of the given size, centred on its parent.
  static engine::Node& Box(engine::Node& parent, const char* name, engine::Vec2 size) {
    engine::Node& n = parent.AddChild(name);
    n.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    return n;
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  engine::Node* canvas = nullptr;
};

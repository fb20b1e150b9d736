/*
 * Checks that the recorded drawing order follows the node tree as sprites are switched off,
 * reordered, moved, added, removed, loaded and unloaded. One engine and one recorder live through
 * the whole test, so whatever the recorder kept from an earlier recording is still there when the
 * next change comes. After a change the scene is recorded anew and compared as a string of
 * letters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRender.h"

namespace {

using engine::Node;

// Sprites named by one letter each; a recording reads as the letters in drawing order.
struct World {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  engine::WorldRecorder recorder;
  // Owns the sprites, because a SpriteRenderer is given a bare pointer. Held by unique_ptr, a
  // sprite keeps its address when the vector grows.
  std::vector<std::unique_ptr<engine::Sprite>> sprites;

  World() {
    engine.Scenes().Register(
        "S", [](engine::Scene& s) { s.Root().AddChild("Camera").AddComponent<engine::Camera>(); });
    // The lambda keeps this and runs whenever the scene is loaded, so a World must stay at the
    // address where it was built.
    engine.Scenes().Register("More", [this](engine::Scene& s) { Add(s.Root(), "M"); });
    scene = engine.Scenes().LoadScene("S");
  }
  engine::SpriteRenderer& Add(Node& parent, const char* letter) {
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->name = letter;
    sprite->page = 0;
    sprite->source = {0, 0, 8, 8};
    auto& renderer = parent.AddChild(letter).AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite.get();
    sprites.push_back(std::move(sprite));
    return renderer;
  }
  std::string Recorded() {
    engine::DrawList list;
    recorder.Record(engine, list);
    std::string letters;
    for (const auto& quad : list.Quads()) letters += quad.command.sprite->name;
    return letters;
  }
};

// The recorder keeps what it found between frames, yet every change of what draws, and of the
// order it draws in, shows in the next recording.
TEST(WorldRecorder, SeesEveryChangeOfWhatDrawsAndItsOrder) {
  World w;
  Node& root = w.scene->Root();
  engine::SpriteRenderer& a = w.Add(root, "A");
  // B sits under A, while C is A's sibling. A parent draws before its children, and those before
  // the parent's next sibling, which gives ABC.
  engine::SpriteRenderer& b = w.Add(a.node(), "B");
  engine::SpriteRenderer& c = w.Add(root, "C");
  EXPECT_EQ(w.Recorded(), "ABC");
  // Nothing has changed since the last recording, so this one covers the case where kept results
  // may be used again.
  EXPECT_EQ(w.Recorded(), "ABC");

  struct Case {
    const char* name;
    std::function<void()> change, undo;
    const char* recorded;
  };
  // Hiding A takes its child B along and leaves C. Each undo must lead back to ABC, so a case
  // starts from the same tree as the one before it.
  const Case cases[] = {
      {"disabled", [&] { b.SetEnabled(false); }, [&] { b.SetEnabled(true); }, "AC"},
      {"parent hidden", [&] { a.node().SetActive(false); }, [&] { a.node().SetActive(true); }, "C"},
      {"sibling order", [&] { c.node().SetAsFirstSibling(); }, [&] { c.node().SetAsLastSibling(); },
       "CAB"},
      {"new parent", [&] { b.node().SetParent(c.node()); }, [&] { b.node().SetParent(a.node()); },
       "ACB"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.change();
    EXPECT_EQ(w.Recorded(), k.recorded);
    k.undo();
    EXPECT_EQ(w.Recorded(), "ABC");
  }

  engine::SpriteRenderer& d = w.Add(b.node(), "D");
  // D is a child of B, so it comes right after B and ahead of C.
  EXPECT_EQ(w.Recorded(), "ABDC");
  d.node().RemoveComponent(d);
  EXPECT_EQ(w.Recorded(), "ABC");
  w.engine.Scenes().LoadScene("More", engine::LoadSceneMode::Additive);
  EXPECT_EQ(w.Recorded(), "ABCM");
  w.engine.Scenes().UnloadScene("More");
  b.node().Destroy();  // hidden at once
  EXPECT_EQ(w.Recorded(), "ACM");
  w.engine.Step();  // the scene goes at the end of the frame
  EXPECT_EQ(w.Recorded(), "AC");
}

}  // namespace

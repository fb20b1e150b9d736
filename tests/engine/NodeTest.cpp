#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"

TEST(Node, FindsByPath) {
  engine::Engine e;
  engine::Scene* s = nullptr;
  e.Scenes().Register("S", [&](engine::Scene& scene) { s = &scene; });
  e.Scenes().LoadScene("S");
  auto& a = s->Root().AddChild("A");
  a.AddChild("B").AddChild("C");
  EXPECT_EQ(s->Find("A/B/C")->Path(), "A/B/C");
  EXPECT_EQ(s->Find("A/X"), nullptr);
}

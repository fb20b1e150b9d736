#include <benchmark/benchmark.h>

#include <string>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kCellOn = 8, kCellOff = 9, kWall = 3, kDrop = 12;

// A scene with a honeycomb board of rows x 11 cells (every third empty) and two side walls.
struct Board {
  Engine engine;
  Scene* scene = nullptr;
  Node* cells = nullptr;

  explicit Board(int rows) {
    engine.Scenes().Register("B", [this](Scene& s) { scene = &s; });
    engine.Scenes().LoadScene("B");
    cells = &scene->Root().AddChild("Cells");
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < 11; ++col) {
        Node& cell = cells->AddChild("CELL_" + std::to_string(row * 11 + col));
        cell.SetLocalPosition({col - 5.f + (row % 2) * 0.5f, 4 + row * 0.866f});
        auto& c = cell.AddComponent<CircleCollider>(0.5f);
        c.SetTrigger(true);
        c.SetLayer((row * 11 + col) % 3 == 0 ? kCellOff : kCellOn);
      }
    for (float x : {-6.f, 6.5f}) {
      Node& wall = scene->Root().AddChild("Wall");
      wall.SetLocalPosition({x, 0});
      wall.AddComponent<BoxCollider>(Vec2{1, 100}).SetLayer(kWall);
    }
  }
  PhysicsWorld& World() { return scene->Physics(); }
};

// The guide line: rays from the shooter fanning across the board against cells and walls.
void BM_RaycastBoard(benchmark::State& state) {
  Board board(20);
  LayerMask mask = (1u << kCellOn) | (1u << kWall);
  int i = 0;
  for (auto _ : state) {
    Vec2 dir = Vec2{1, 0}.Rotated(20 + (i++ % 141));
    benchmark::DoNotOptimize(board.World().Raycast({0, -6}, dir, 1000, mask));
  }
}
BENCHMARK(BM_RaycastBoard);

// The target search: a growing circle around a probe point, on empty cells only.
void BM_OverlapCircleBoard(benchmark::State& state) {
  Board board(20);
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        board.World().OverlapCircleAll({0.3f, 8}, 0.2f + 0.01f * (i++ % 200), 1u << kCellOff));
}
BENCHMARK(BM_OverlapCircleBoard);

// A ray across the 792-cell board right after a node moved. Arg 0: a node without colliders
// (the guide's anchors as the finger moves); arg 1: one cell; arg 2: the board's container.
void BM_RaycastAfterMove(benchmark::State& state) {
  Board board(72);
  Node& dot = board.scene->Root().AddChild("Dot");
  Node* moved[] = {&dot, board.cells->Child(400), board.cells};
  Node& node = *moved[state.range(0)];
  const Vec2 at = node.LocalPosition();
  LayerMask mask = (1u << kCellOn) | (1u << kWall);
  int i = 0;
  for (auto _ : state) {
    node.SetLocalPosition(at + Vec2{0, (i++ % 2) * 0.001f});
    benchmark::DoNotOptimize(board.World().Raycast({0, -6}, {0.3f, 1}, 1000, mask));
  }
}
BENCHMARK(BM_RaycastAfterMove)->Arg(0)->Arg(1)->Arg(2);

// One step with 50 bubbles falling through the board (trigger circles) onto a floor.
void BM_StepFallingBodies(benchmark::State& state) {
  Board board(20);
  Node& floor = board.scene->Root().AddChild("Floor");
  floor.SetLocalPosition({0, -10});
  floor.AddComponent<BoxCollider>(Vec2{20, 1}).SetLayer(kWall);
  std::vector<Rigidbody*> drops;
  for (int i = 0; i < 50; ++i) {
    Node& drop = board.scene->Root().AddChild("Drop");
    auto& c = drop.AddComponent<CircleCollider>(0.5f);
    c.SetLayer(kDrop);
    c.SetMaterial({0, 0.5f});
    drops.push_back(&drop.AddComponent<Rigidbody>());
  }
  board.World().SetLayersCollide(kDrop, kDrop, false);
  auto launch = [&] {
    for (size_t i = 0; i < drops.size(); ++i) {
      drops[i]->node().SetLocalPosition({-5 + (i % 11) * 1.f, 10 + static_cast<float>(i / 11)});
      drops[i]->SetVelocity({(i % 3) - 1.f, 8});
      drops[i]->SetGravityScale(5);
    }
  };
  int step = 0;
  for (auto _ : state) {
    if (step++ % 120 == 0) launch();
    board.World().Step(1.f / 60);
  }
}
BENCHMARK(BM_StepFallingBodies);

// The board scrolling: all 792 cells move with their parent, then one step syncs them.
void BM_ScrollBoardStep(benchmark::State& state) {
  Board board(72);
  float y = 0;
  for (auto _ : state) {
    board.cells->SetLocalPosition({0, y -= 0.01f});
    board.World().Step(1.f / 60);
  }
}
BENCHMARK(BM_ScrollBoardStep);

// A step over the 792-cell pool when nothing moves.
void BM_StepIdleBoard(benchmark::State& state) {
  Board board(72);
  for (auto _ : state) board.World().Step(1.f / 60);
}
BENCHMARK(BM_StepIdleBoard);

// A frame where a quarter of the pool's cells switch on or off (the board refilling), then a step.
void BM_ToggleCellsFrame(benchmark::State& state) {
  Board board(72);
  for (auto _ : state) {
    for (int i = 0; i < board.cells->ChildCount(); i += 4) {
      Collider* c = board.cells->Child(i)->GetComponent<Collider>();
      c->SetEnabled(!c->Enabled());
    }
    board.World().Step(1.f / 60);
  }
}
BENCHMARK(BM_ToggleCellsFrame);

}  // namespace

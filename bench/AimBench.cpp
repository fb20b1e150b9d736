// An aiming frame: the guide line with its bounces and dots and the target search, on the full
// 11 x 64 board; and the shot's path alone over the same board as plain data.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "board/RecordingLevelHost.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"
#include "shooter/ShotPath.h"

namespace {

struct FullBoard {
  FullBoard() {
    engine.Scenes().Register("Level", [](engine::Scene&) {});
    engine::Scene& scene = *engine.Scenes().LoadScene("Level");
    game::SetupBoardPhysics(scene.Physics());
    engine::Node& managers = scene.Root().AddChild("Managers");
    auto& host = managers.AddComponent<game::RecordingLevelHost>();
    links.levelHost = &host;
    links.resources = &managers.AddComponent<game::ResourceManager>();
    auto& pool = managers.AddComponent<game::PoolManager>();
    links.pools = &pool;
    links.audio = &managers.AddComponent<game::AudioManager>();
    auto& cells = managers.AddComponent<game::CellManager>(links);
    links.cellManager = &cells;
    auto& maker = managers.AddComponent<game::CellMaker>(links);
    links.cellMaker = &maker;
    maker.isEditor = true;
    maker.CreateGrid(11, 64);
    // Every row holds bubbles but a few holes; the shooter sits under the lowest row.
    std::vector<std::string> codes;
    for (int n = 0; n < 11 * 64; ++n)
      codes.push_back(n % 7 ? "O-1-1" + std::to_string(n % 5) + "x" : "X-1-1xx");
    cells.LevelSetCells(codes, 11);
    host.inGame = true;

    shooter = &game::BuildBubbleShooter(scene.Root(), links);
    links.boardShooter = shooter;
    shooter->leftBubbleCount = 30;
    shooter->shootAble = true;
    shooter->pointerDown = true;
    float lowest = pool.cellControlPool[63 * 11]->node().WorldPosition().y;
    shooter->node().SetWorldPosition({0, lowest - 9});
    engine.Step();
  }
  game::BoardContext links;  // outlives the scene that keeps it
  engine::Engine engine;
  game::BubbleShooter* shooter = nullptr;
};

// Arg 1: the finger moves every frame (the guide's anchors move; they carry no colliders, so
// the physics world needs no new look); arg 0: it rests.
void BM_AimFrame(benchmark::State& state) {
  engine::log::Capture quiet;  // the board's missing-picture warnings stay out of the output
  FullBoard board;
  game::BubbleShooter& shooter = *board.shooter;
  const engine::Vec2 at = shooter.node().WorldPosition();
  // Straight, steep and bouncing aims in turn.
  const engine::Vec2 aims[] = {{0, 6}, {2, 6}, {-5, 4}, {5, 2}, {-3, 8}};
  const bool moving = state.range(0) != 0;
  size_t i = 0;
  for (auto _ : state) {
    shooter.pointerPosition = at + aims[moving ? i++ % std::size(aims) : 1];
    shooter.DrawGuideLine();
    benchmark::DoNotOptimize(shooter.targetCellControl);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AimFrame)->Arg(0)->Arg(1);

// The same board and aims without the scene: what a bot pays per candidate shot.
void BM_TraceShot(benchmark::State& state) {
  game::ShotBoard board;
  board.leftWall = -5.75f;
  board.rightWall = 5.75f;
  for (int n = 0; n < 11 * 64; ++n) {
    const int row = n / 11, column = n % 11;
    board.centres.push_back(
        {-5.25f + float(column) + (row % 2 ? 0.5f : 0.f), -0.866f * float(row)});
    board.cells.push_back(n % 7 ? game::ShotBoard::Cell::kOccupied : game::ShotBoard::Cell::kEmpty);
  }
  for (int r = 0; r <= 11; ++r) board.roof.push_back({-5.75f + float(r), 0.866f});
  const engine::Vec2 at{-0.25f, -0.866f * 63 - 9};
  const engine::Vec2 aims[] = {{0, 6}, {2, 6}, {-5, 4}, {5, 2}, {-3, 8}};
  game::ShotPath path;
  size_t i = 0;
  for (auto _ : state) {
    game::TraceShot(board, at, aims[i++ % std::size(aims)].Normalized(), game::kGuideSegmentCount,
                    path);
    benchmark::DoNotOptimize(path.target);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceShot);

}  // namespace

// The board's hot paths: a landing that pops a group of 30, and the drop check on a full board.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "board/RecordingLevelHost.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"

namespace {

struct Board {
  game::BoardContext links;  // outlives the scene that keeps it
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  game::RecordingLevelHost* host = nullptr;
  game::BubbleShooter* shooter = nullptr;
  game::PoolManager* pools = nullptr;
  game::CellManager* cells = nullptr;

  Board() {
    engine.Scenes().Register("Game", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Game");
    game::SetupBoardPhysics(scene->Physics());
    engine::Node& root = scene->Root();
    host = &root.AddChild("GameManager").AddComponent<game::RecordingLevelHost>();
    links.levelHost = host;
    links.audio = &root.AddChild("AudioManager").AddComponent<game::AudioManager>();
    links.resources = &root.AddChild("ResourceManager").AddComponent<game::ResourceManager>();
    pools = &root.AddChild("PoolManager").AddComponent<game::PoolManager>();
    links.pools = pools;
    engine::Node& camera = root.AddChild("Camera");
    camera.AddComponent<engine::Camera>();
    shooter = &game::BuildBubbleShooter(camera, links);
    links.boardShooter = shooter;
    cells = &root.AddChild("CellManager").AddComponent<game::CellManager>(links);
    links.cellManager = cells;
    cells->cameraTransform = &camera;
    cells->UseDefaultTemplates();
    auto& maker = root.AddChild("CellMaker").AddComponent<game::CellMaker>(links);
    links.cellMaker = &maker;
    maker.isEditor = true;
    maker.CreateGrid(11, 64);
  }

  /// The first rows full of the code, the rest empty.
  void Fill(int rows, const std::string& code) {
    std::vector<std::string> codes(static_cast<size_t>(rows) * 11, code);
    cells->LevelSetCells(codes, 11);
  }
};

// A red shot lands under a group of 30 reds (two full rows and eight of the third) and the group
// pops step by step until the turn is handed on.
void BM_LandingPopsAGroup(benchmark::State& state) {
  Board board;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> codes(30, "O-1-10x");
    codes.resize(33, "O-1-14x");
    codes.resize(44, "X-1-1xx");
    board.cells->LevelSetCells(codes, 11);
    board.host->nextTurns = 0;
    game::CellControl& landing = *board.pools->cellControlPool[33];
    board.shooter->targetCellControl = &landing;
    board.shooter->shootBubbleColor = 0;
    board.shooter->specialBubbleNumber = -1;
    state.ResumeTiming();
    landing.BubblePlace();
    while (board.host->nextTurns == 0) board.engine.Step();
  }
}
BENCHMARK(BM_LandingPopsAGroup)->Unit(benchmark::kMillisecond);

// The connectivity check over a full 11 x 64 board that holds together.
void BM_DropCheckFullBoard(benchmark::State& state) {
  Board board;
  board.Fill(64, "O-1-12x");
  for (auto _ : state) board.cells->UnconnectedCellCheck();
}
BENCHMARK(BM_DropCheckFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

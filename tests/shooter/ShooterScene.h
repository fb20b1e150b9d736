#pragma once
// A headless level with the shooter under a board made by the board builder (cells, the roof's
// virtual row, both pairs of side walls), a pool of flying bubbles and a level host that counts
// turns.

#include <gtest/gtest.h>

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
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "shooter/BubbleControl.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"

namespace shooter_test {

using TestHost = game::RecordingLevelHost;

constexpr float kRowPitch = 0.866f;

class ShooterScene : public testing::Test {
 protected:
  ShooterScene() {
    engine.Scenes().Register("Level", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Level");
    game::SetupBoardPhysics(scene->Physics());
    engine::Node& root = scene->Root();

    engine::Node& managers = root.AddChild("Managers");
    host = &managers.AddComponent<TestHost>();
    resources = &managers.AddComponent<game::ResourceManager>();
    pool = &managers.AddComponent<game::PoolManager>();
    audio = &managers.AddComponent<game::AudioManager>();
    links = {.levelHost = host, .pools = pool, .resources = resources, .audio = audio};
    cells = &managers.AddComponent<game::CellManager>(links);
    links.cellManager = cells;
    host->inGame = true;
    host->roof = &root.AddChild("Roof");

    maker = &managers.AddComponent<game::CellMaker>(links);
    links.cellMaker = maker;
    maker->isEditor = true;  // builds in one go
    cells->bubbleContainer = &root.AddChild("Bubbles");
    cells->templateList[game::CellManager::kBubbleRigidbody] = {
        [](engine::Node& n) { game::BubbleControl::Create(n); }, 3};

    shooter = &game::BuildBubbleShooter(root, links);
    links.boardShooter = shooter;
    shooter->gameManager = host;
    shooter->cellManager = cells;
    shooter->poolManager = pool;
    shooter->resourceManager = resources;
    shooter->audioManager = audio;
    shooter->leftBubbleCount = 30;
  }

  /// The board builder's standard pool (rows of 11 under the roof's virtual row, both wall
  /// pairs), laid out for a level of the width; bubbles of colour n % 5 where filled(n).
  template <class Filled>
  void BuildBoard(int rows, int width, Filled filled) {
    maker->CreateGrid(11, rows);
    maker->SetWallPosition(width);
    maker->SetCellBoxPosition(width);
    std::vector<std::string> codes;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < width; ++c) {
        int n = r * 11 + c;
        codes.push_back(filled(n) ? "O-1-1" + std::to_string(n % 5) + "x" : "X-1-1xx");
      }
    cells->LevelSetCells(codes, width);
    cells->topCell = pool->cellControlPool.front();
    // The game's roof line: the roof colliders' row (a shot above it is lost).
    host->roof->SetWorldPosition(maker->roofColliderBox->WorldPosition());
  }
  void BuildBoard(int rows) {
    BuildBoard(rows, 11, [](int) { return false; });
  }

  /// Fills a cell with a plain bubble of the colour.
  void Fill(int number, int color) {
    game::CellControl& cell = *pool->cellControlPool[number];
    cell.BubbleOn = true;
    cell.colorNumber = {color, -1};
    cell.CellSet();
  }
  void Empty(game::CellControl& cell) {
    cell.BubbleOn = false;
    cell.colorNumber = {-1, -1};
    cell.CellSet();
  }
  game::CellControl& Cell(int number) { return *pool->cellControlPool[number]; }

  /// Puts the shooter below the lowest row and readies it.
  void PlaceShooter(engine::Vec2 position) {
    shooter->node().SetWorldPosition(position);
    shooter->shootAble = true;
    shooter->isShooting = false;
  }
  /// Aims at a world point as a finger held down there for a frame.
  void Aim(engine::Vec2 world) {
    shooter->pointerPosition = world;
    shooter->PointerDown();
    engine.Step();
  }
  /// Lifts the finger: shoots when the aim has a target.
  void Release() { shooter->PointerUp(); }
  /// The flying bubble, or null when none flies.
  game::BubbleControl* Flying() const {
    for (engine::Node* n : pool->bubbleRigidbodyPool)
      if (n->ActiveSelf()) return n->GetComponent<game::BubbleControl>();
    return nullptr;
  }
  /// Steps until no bubble flies (at most the given frames); false when one still flies.
  bool RunFlight(int maxFrames = 600) {
    for (int f = 0; f < maxFrames && Flying(); ++f) engine.Step();
    return !Flying();
  }

  game::BoardContext links;  // outlives the scene that keeps it
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  TestHost* host = nullptr;
  game::ResourceManager* resources = nullptr;
  game::PoolManager* pool = nullptr;
  game::AudioManager* audio = nullptr;
  game::CellManager* cells = nullptr;
  game::BubbleShooter* shooter = nullptr;
  game::CellMaker* maker = nullptr;
};

}  // namespace shooter_test

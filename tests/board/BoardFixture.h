#pragma once
// A headless game scene with the board's managers, the shooter and a host that records what
// the board hands on. Levels are written as rows of one-letter cells (see Code).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/BoardContext.h"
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
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"

namespace board_test {

using TestHost = game::RecordingLevelHost;

/// One cell code per letter: r y g s b p colours, . empty, R glued red, M masked red, K closed
/// curtain red, O open curtain red (set after loading), D duet red/blue, E duet blue/red, S stone,
/// I iron, C cloud, H black hole, B red colour bomb, 3 red counter showing 3.
inline std::string Code(char c) {
  switch (c) {
    case 'r':
      return "O-1-10x";
    case 'y':
      return "O-1-11x";
    case 'g':
      return "O-1-12x";
    case 's':
      return "O-1-13x";
    case 'b':
      return "O-1-14x";
    case 'p':
      return "O-1-15x";
    case 'R':
      return "O-1020x";
    case 'M':
      return "O-1240x";
    case 'K':
      return "O-1230x";
    case 'D':
      return "O02-104";
    case 'E':
      return "O02-140";
    case 'S':
      return "O00-10x";
    case 'I':
      return "O01-1xx";
    case 'C':
      return "O04-1xx";
    case 'H':
      return "O03-1xx";
    case 'B':
      return "O-1280x";
    case '3':
      return "O-1070x";
    default:
      return "X-1-1xx";
  }
}

class BoardTest : public testing::Test {
 protected:
  /// A board of 11 x rows (plus the builder's 8 spare rows).
  explicit BoardTest(int rows = 8) {
    engine.LoadAtlases({std::string(PLINKWHIRL_BINARY_DIR) + "/data/atlas"});
    engine.Scenes().Register("Game", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Game");
    game::SetupBoardPhysics(scene->Physics());
    engine::Node& root = scene->Root();
    host = &root.AddChild("GameManager").AddComponent<TestHost>();
    audio = &root.AddChild("AudioManager").AddComponent<game::AudioManager>();
    resources = &root.AddChild("ResourceManager").AddComponent<game::ResourceManager>();
    pools = &root.AddChild("PoolManager").AddComponent<game::PoolManager>();
    links.levelHost = host;
    links.audio = audio;
    links.resources = resources;
    links.pools = pools;
    camera = &root.AddChild("Camera");
    camera->AddComponent<engine::Camera>().orthographicSize = 10.4f;
    shooter = &game::BuildBubbleShooter(*camera, links);
    links.boardShooter = shooter;
    cells = &root.AddChild("CellManager").AddComponent<game::CellManager>(links);
    links.cellManager = cells;
    cells->cameraTransform = camera;
    cells->cameraMaxPosition = 100;
    cells->bubbleContainer = &root.AddChild("Bubbles");
    cells->effectContainer = &root.AddChild("Effects");
    cells->bubbleCollecter = &root.AddChild("Collector");
    cells->bubbleCollecter->SetLocalPosition({-4, -9});
    cells->UseDefaultTemplates();
    maker = &root.AddChild("CellMaker").AddComponent<game::CellMaker>(links);
    links.cellMaker = maker;
    maker->isEditor = true;  // one go, no loading panel
    maker->CreateGrid(11, rows);
  }

  /// Loads rows of letters (spaces ignored) as a level of the given width.
  void Load(std::vector<std::string_view> rows, int width = 11) {
    std::vector<std::string> codes;
    for (std::string_view row : rows)
      for (char c : row)
        if (c != ' ') codes.push_back(Code(c));
    host->gridSizeX = width;
    cells->LevelSetCells(codes, width);
  }

  /// Loads the rows and makes them the visible range.
  void Show(std::vector<std::string_view> rows) {
    Load(rows);
    cells->topCellIndex = 0;
    cells->bottomCellIndex = static_cast<int>(rows.size()) * 11 - 1;
  }

  game::CellControl& Cell(int index) { return *pools->cellControlPool.at(index); }
  game::CellControl& Cell(int row, int column) { return Cell(row * 11 + column); }

  /// Puts a cell code in the cell and files it in its kind's list, as a level load would.
  game::CellControl& Put(int row, int column, const char* code) {
    game::CellControl& cell = Cell(row, column);
    EXPECT_TRUE(cell.SetFromCode(code)) << code;
    cell.CellSet();
    pools->AddToKindList(cell);
    return cell;
  }

  /// Lands a plain shot of the colour in the cell, as the cell's catch would.
  void Land(game::CellControl& cell, int color, int item = -1) {
    shooter->targetCellControl = &cell;
    shooter->shootBubbleColor = color;
    shooter->specialBubbleNumber = item;
    shooter->lastGuideVector = {0, 1};
    cells->cellPopCount = 0;
    cell.BubblePlace();
  }

  /// Steps frames until the host was told NextTurn (at most limit frames); the frames taken.
  int RunToNextTurn(int limit = 2000) {
    int frames = 0;
    while (host->nextTurns == 0 && frames < limit) {
      engine.Step();
      ++frames;
    }
    return frames;
  }

  int Occupied() const {
    int n = 0;
    for (auto* c : pools->cellControlPool) n += c->BubbleOn;
    return n;
  }

  game::BoardContext links;  // outlives the scene that keeps it
  engine::Engine engine{engine::EngineConfig{{}, int64_t{1700000000} * 1000000}};
  engine::Scene* scene = nullptr;
  TestHost* host = nullptr;
  game::AudioManager* audio = nullptr;
  game::ResourceManager* resources = nullptr;
  game::PoolManager* pools = nullptr;
  engine::Node* camera = nullptr;
  game::BubbleShooter* shooter = nullptr;
  game::CellManager* cells = nullptr;
  game::CellMaker* maker = nullptr;
};

}  // namespace board_test

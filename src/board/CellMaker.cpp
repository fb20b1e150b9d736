#include "board/CellMaker.h"

#include <algorithm>

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "common/CSlider.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {

constexpr int kPoolWidth = CellControl::kPoolWidth;
constexpr float kWallWidth = 1;
constexpr float kWallHeight = 400;

template <class T>
void FindMissing(engine::Scene& scene, T*& link) {
  if (!link) link = scene.FindObjectOfType<T>(true);
}

engine::Node& Child(engine::Node*& slot, engine::Node& parent, const char* name) {
  if (!slot) slot = &parent.AddChild(name);
  return *slot;
}

// A wall's node stands on its inner face: the box lies outside it, so the face is where the
// wall is placed and a bubble of radius 0.5 touching it has its centre half a cell inside.
void AddWall(engine::Node& wall, int layerIndex, float side) {
  auto& box = wall.AddComponent<engine::BoxCollider>(engine::Vec2{kWallWidth, kWallHeight},
                                                     engine::Vec2{side * kWallWidth / 2, 0});
  box.SetLayer(layerIndex);
  box.userTag = tag::kWall;
  box.SetMaterial({0, 1});
}

}  // namespace

void CellMaker::FindReference() {
  engine::Scene& s = scene();
  FindMissing(s, gameManager);
  FindMissing(s, poolManager);
  FindMissing(s, cellManager);
  FindMissing(s, bubbleShooter);
  engine::Node& box = Child(cellBox, node(), "CellBox");
  engine::Node& grid = Child(cellBoxGrid, box, "CellBoxGrid");
  // The roof is a virtual row of occupied cells one row pitch above row 0, at the odd-row
  // offsets: each top-row cell touches two of them, so the shooter's target search (the hit
  // cell's centre mirrored through the hit point) lands in row 0.
  if (!roofColliderBox) {
    roofColliderBox = &grid.AddChild("RoofColliders");
    roofColliderBox->SetLocalPosition({0, kRowPitch});
  }
  const char* names[2][2] = {{"WallBallBounce_Left", "WallBallBounce_Right"},
                             {"WallLineBounce_Left", "WallLineBounce_Right"}};
  for (int side = 0; side < 2; ++side) {
    if (!wallBallBounce[side]) {
      AddWall(Child(wallBallBounce[side], node(), names[0][side]), layer::kBallReflectWall,
              side ? 1.f : -1.f);
    }
    if (!wallLineBounce[side]) {
      AddWall(Child(wallLineBounce[side], node(), names[1][side]), layer::kLineReflectWall,
              side ? 1.f : -1.f);
    }
  }
  if (!floor) {
    // The floor rides with the camera at the bottom of the screen.
    engine::Node* camera = cellManager ? cellManager->cameraTransform : nullptr;
    floor = &(camera ? *camera : node()).AddChild("Floor");
    floor->SetLocalPosition({0, -cameraSize - 0.5f});
    auto& ground = floor->AddComponent<engine::BoxCollider>(engine::Vec2{40, 1});
    ground.SetLayer(layer::kFloor);
    ground.SetMaterial({0, 0.5f});
  }
}

engine::Vec2 CellMaker::CellPosition(int number, int w) {
  const int row = number / w, column = number % w;
  return {static_cast<float>(-w / 2 + column) + (row % 2 ? 0.5f : 0.f),
          -kRowPitch * static_cast<float>(row)};
}

void CellMaker::CreateGrid(int gridX, int gridY) {
  FindReference();
  engine::log::Info("{0} x {1}", gridX, gridY);
  StopAllCoroutines();
  localeChecked_ = false;
  StartCoroutine(Co_CreateGrid(gridX, gridY), "Co_CreateGrid");
}

CellControl& CellMaker::CreateCell(engine::Vec2 position, int w) {
  const int number = cellNumbering++;
  engine::Node& n = cellBoxGrid->AddChild("Cell_" + std::to_string(number));
  n.SetLocalPosition(position);
  CellControl& cell = CellControl::Create(n);
  cell.cellNumber = number;
  cell.gridX = number % w;
  cell.gridY = number / w;
  cell.gameManager = gameManager;
  cell.poolManager = poolManager;
  cell.cellManager = cellManager;
  cell.cellMaker = this;
  cell.bubbleShooter = bubbleShooter;
  if (cellManager) {
    cell.resourceManager = cellManager->resourceManager;
    cell.audioManager = cellManager->audioManager;
  }
  cell.FindReference();
  poolManager->cellControlPool.push_back(&cell);
  return cell;
}

void CellMaker::CreateRoofColliders(int w) {
  for (engine::Collider* roof : roofColliders) roof->node().Destroy();
  roofColliders.clear();
  for (int i = -w / 2; i <= w / 2 + w % 2; ++i) {
    engine::Node& n = roofColliderBox->AddChild("Collider_" + std::to_string(i + w / 2));
    n.SetLocalPosition({static_cast<float>(i) - 0.5f, 0});
    auto& circle = n.AddComponent<engine::CircleCollider>(0.5f);
    circle.SetLayer(layer::kCellOn);
    circle.userTag = tag::kCell;
    n.SetActive(false);
    roofColliders.push_back(&circle);
  }
}

void CellMaker::LinkNeighbours(int fromIndex) {
  const auto& pool = poolManager->cellControlPool;
  for (size_t i = std::max(fromIndex, 0); i < pool.size(); ++i)
    pool[i]->AroundCellSet(pool, lastLine);
}

engine::Routine CellMaker::Co_CreateGrid(int gridX, int gridY) {
  engine::log::Info("Loading Start");
  isLoading = isGridLoading = true;
  const double start = engine().GetTime().RealTime();
  isAsync = !isEditor || gridX * gridY > 10000;
  cellNumbering = 0;
  SetWallPosition(gridX);
  if (isAsync) {
    DrawLoadingGage(0);
    ShowLoadingPanel(true);
    co_await engine::NextFrame{};
  }

  auto& pool = poolManager->cellControlPool;
  for (CellControl* cell : pool) cell->node().Destroy();
  if (createGuideDots) createGuideDots();
  cellManager->CreateBubbleTemplates();
  if (isAsync) {
    DrawLoadingGage(0.2f);
    co_await engine::NextFrame{};
  }

  pool.clear();
  CreateRoofColliders(gridX);
  const int pairs = gridY / 2 + 4;
  const int pace = std::max(syncLines / 2, 1);
  for (int j = 0; j < pairs; ++j) {
    if (isAsync && j % pace == 0) {
      DrawLoadingGage(0.2f + 0.8f * static_cast<float>(j) / static_cast<float>(pairs));
      co_await engine::NextFrame{};
    }
    while (IsLocaleOK || IsAttOK) co_await engine::NextFrame{};
    for (int k = 0; k < 2 * gridX; ++k) CreateCell(CellPosition(cellNumbering, gridX), gridX);
  }
  if (isAsync) {
    DrawLoadingGage(1);
    co_await engine::NextFrame{};
  }

  SetCellBoxPosition(gridX);
  lastLine = (static_cast<int>(pool.size()) - 1) / kPoolWidth;
  LinkNeighbours(0);
  for (CellControl* cell : pool) cell->node().SetActive(false);
  lastCellIndex = static_cast<int>(pool.size()) - 1;
  if (isAsync) {
    SetGage(1);
    co_await engine::WaitRealSeconds{completeDelay};
    ShowLoadingPanel(false);
    co_await engine::NextFrame{};
  }
  isLoading = isGridLoading = false;
  engine::log::Info("Loading Complete : {0:.2f} ms",
                    (engine().GetTime().RealTime() - start) * 1000.0);
}

void CellMaker::AddCells(float lastHeight) {
  SetLoadingStatus(false);
  StartCoroutine(Co_AddCells(lastHeight), "Co_AddCells");
}

engine::Routine CellMaker::Co_AddCells(float lastHeight) {
  engine::log::Info("{0} x {1}", kPoolWidth, addCellsLine);
  isLoading = true;
  isAsync = addCellsLine * kPoolWidth > 110;
  if (isAsync) ShowLoadingPanel(true);
  auto& pool = poolManager->cellControlPool;
  for (int a = 0; a < addCellsLine / 2; ++a) {
    const float evenY = lastHeight - kRowPitch - 2 * kRowPitch * static_cast<float>(a);
    for (int k = 0; k < 2 * kPoolWidth; ++k) {
      const engine::Vec2 x = CellPosition(k, kPoolWidth);  // a standard row pair's x
      CellControl& cell = CreateCell({x.x, evenY + x.y}, kPoolWidth);
      cell.BubbleOn = false;
      cell.CellSet();
    }
  }
  lastLine = (static_cast<int>(pool.size()) - 1) / kPoolWidth;
  LinkNeighbours(lastCellIndex - 10);
  const int width = gameManager ? gameManager->gridSizeX : kPoolWidth;
  for (size_t i = lastCellIndex + 1; i < pool.size(); ++i)
    pool[i]->node().SetActive(pool[i]->gridX < width);
  lastCellIndex = static_cast<int>(pool.size()) - 1;
  if (isAsync) {
    SetGage(1);
    co_await engine::WaitRealSeconds{completeDelay};
    ShowLoadingPanel(false);
  }
  isLoading = false;
}

void CellMaker::SetWallPosition(int gridX) {
  const float x = (static_cast<float>(gridX) + 0.5f) * 0.5f;
  for (engine::Node** pair : {wallBallBounce, wallLineBounce}) {
    for (int side = 0; side < 2; ++side) {
      if (!pair[side]) continue;
      const float y = pair[side]->LocalPosition().y;
      pair[side]->SetLocalPosition({side ? x : -x, y});
    }
  }
  if (cellBox) cellBox->SetLocalPosition({});
}

void CellMaker::SetCellBoxPosition(int gridX) {
  const float x = static_cast<float>(11 - gridX) * 0.5f - 0.25f;
  const float y = topAdjust + topBarHeight * (cameraSize * 2) / -1280.f;
  if (cellBox) cellBox->SetLocalPosition({x, y});
  // The camera size follows the screen: keep the floor's top on the screen's bottom edge.
  if (floor) floor->SetLocalPosition({0, -cameraSize - 0.5f});
  if (topBar) topBar->SetLocalPosition({-x, topBar->LocalPosition().y});
}

void CellMaker::SetLoadingStatus(bool isTitle) {
  if (loadingGage)
    loadingGage->node().SetLocalPosition(isTitle ? titleGagePosition : addGagePosition);
  if (loadingBacking) loadingBacking->SetActive(!isTitle);
  if (loadingText) loadingText->SetActive(!isTitle);
  if (isTitle) ShowLoadingPanel(true);
}

void CellMaker::ShowLoadingPanel(bool shown) {
  if (loadingPanel) loadingPanel->SetActive(shown);
}

void CellMaker::SetGage(float value) {
  gageValue_ = std::clamp(value, 0.f, 1.f);
  if (loadingGage) loadingGage->SetPercent(gageValue_);
}

void CellMaker::DrawLoadingGage(float percent) {
  const float target = std::min(percent, 1.f);
  if (!localeChecked_ && target >= 0.5f) {
    localeChecked_ = true;
    if (localeCheck) localeCheck();
  }
  if (gageValue_ >= target) return;
  StopCoroutine(gageRoutine_);
  gageRoutine_ = StartCoroutine(Co_DrawLoadingGage(target), "Co_DrawLoadingGage");
}

engine::Routine CellMaker::Co_DrawLoadingGage(float target) {
  if (gageStep_ <= 0) gageStep_ = gageAddValue;
  while (gageValue_ < target) {
    if (currentStep == 0 && gageValue_ > 0.1f) {
      gageStep_ = std::min(gageStep_ + 0.03f, 0.5f);
      if (gageStep_ >= 0.5f) currentStep = 1;
    } else if (currentStep == 2 && gageValue_ < 1) {
      gageStep_ =
          gageStep_ > 0.2f ? std::max(gageStep_ - 0.03f, 0.2f) : std::min(gageStep_ + 0.03f, 0.2f);
    }
    SetGage(gageValue_ + gageStep_);
    co_await engine::NextFrame{};
  }
}

}  // namespace game

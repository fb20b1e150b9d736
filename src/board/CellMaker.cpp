/*
 * Builds the board's fixed frame and its honeycomb of cells, adds rows below it later, and moves
 * the loading gauge meanwhile. A grid comes from one of two paths, picked by useAssetAsync: cell
 * by cell in a routine, or in blocks handed over by assetLoader's callbacks. Both number the cells
 * from the running cellNumbering, append them to the pool in poolManager, and link neighbours once
 * the rows are in. Links and row counts rest on a cell's pool index matching its number, so a grid
 * must be finished before rows are added. isLoading covers the loading phase, while isGridLoading
 * lasts until the whole first grid is linked.
 */
#include "board/CellMaker.h"

#include <algorithm>

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/GridList.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "board/Shooter.h"
#include "common/CSlider.h"
#include "engine/Assert.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace game {

namespace {

// Pool rows are counted with this width, not with a level's width: a narrower level hides the
// spare columns of added rows instead of leaving them out.
constexpr int kPoolWidth = CellControl::kPoolWidth;
constexpr float kWallWidth = 1;
constexpr float kWallHeight = 400;

// Creates the child only while the slot is null and stores it there through the reference, so a
// second call returns the same node.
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

// The state is cleared first because CellSet draws the pictures from it; the other order would
// leave the old bubble on show.
void MakeEmpty(CellControl& cell) {
  cell.BubbleOn = false;
  cell.CellSet();
}

}  // namespace

// The links come first, since BuildFrame hangs the floor on the camera it finds through
// cellManager.
void CellMaker::Awake() {
  TakeReferences();
  BuildFrame();
}

void CellMaker::TakeReferences() {
  FillMissing(gameManager, context_.levelHost);
  FillMissing(poolManager, context_.pools);
  FillMissing(cellManager, context_.cellManager);
  FillMissing(bubbleShooter, context_.boardShooter);
}

// Runs from Awake and again at every CreateGrid. Each part is made only while its slot is null, so
// repeated calls add no second wall or floor.
void CellMaker::BuildFrame() {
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
    // The parent is chosen once, when the floor is made; without a camera at that moment the floor
    // hangs under this node.
    floor = &(camera ? *camera : node()).AddChild("Floor");
    floor->SetLocalPosition({0, -cameraSize - 0.5f});
    auto& ground = floor->AddComponent<engine::BoxCollider>(engine::Vec2{40, 1});
    ground.SetLayer(layer::kFloor);
    ground.SetMaterial({0, 0.5f});
  }
}

// Turns a cell number into its place in the grid container, row 0 at height 0 and odd rows half a
// cell to the right. With w = 11, number 13 is row 1, column 2: x = -5 + 2 + 0.5 = -2.5, one row
// pitch down. The integer division gives -5 for -11 / 2, so an even row of eleven runs from -5 to
// 5.
engine::Vec2 CellMaker::CellPosition(int number, int w) {
  const int row = number / w, column = number % w;
  return {static_cast<float>(-w / 2 + column) + (row % 2 ? 0.5f : 0.f),
          -kRowPitch * static_cast<float>(row)};
}

void CellMaker::CreateGrid(int gridX, int gridY) {
  TakeReferences();
  PW_ASSERT(poolManager && cellManager, "the board's context has its pools and its manager");
  BuildFrame();
  engine::log::Info("{0} x {1}", gridX, gridY);
  // An earlier build still under way would go on adding cells to the pool the new build empties,
  // so it is stopped first.
  StopAllCoroutines();
  // Lets DrawLoadingGage call localeCheck once more, in this build.
  localeChecked_ = false;
  if (useAssetAsync)
    StartCoroutine(Co_CreateGrid_Asset(gridX, gridY), "Co_CreateGrid_Asset");
  else
    StartCoroutine(Co_CreateGrid(gridX, gridY), "Co_CreateGrid");
}

void CellMaker::OnDestroy() {
  assetLoader.isQuitting = true;
  assetLoader.Release();
}

// The cell takes the next running number, so a caller that derives the position from cellNumbering
// must read it before this call, as Co_CreateGrid does in its argument.
CellControl& CellMaker::CreateCell(engine::Vec2 position, int w) {
  engine::Node& n = cellBoxGrid->AddChild("");
  n.SetLocalPosition(position);
  CellControl& cell = CellControl::Create(n);
  AdoptCell(cell, cellNumbering++, w);
  return cell;
}

// Gives a cell its number, row and column, its manager links and its place at the pool's end. With
// w = 11, number 25 becomes column 3, row 2. Cells must be adopted in number order to keep index
// and number equal.
void CellMaker::AdoptCell(CellControl& cell, int number, int w) {
  cell.node().name = "Cell_" + std::to_string(number);
  cell.cellNumber = number;
  cell.gridX = number % w;
  cell.gridY = number / w;
  cell.Link({.levelHost = gameManager,
             .boardShooter = bubbleShooter,
             .cellMaker = this,
             .cellManager = cellManager,
             .pools = poolManager,
             .resources = cellManager ? cellManager->resourceManager : nullptr,
             .audio = cellManager ? cellManager->audioManager : nullptr});
  poolManager->cellControlPool.push_back(&cell);
}

// Replaces the roof for a new width. For w = 11, i runs from -5 to 6 and gives twelve circles at
// -5.5 to 5.5, one more than the row has cells, so the cells at both ends also touch two.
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

// The start is held at 0 or above because a negative index turned into size_t would become huge
// and the loop would link nothing.
void CellMaker::LinkNeighbours(int fromIndex) {
  const auto& pool = poolManager->cellControlPool;
  for (size_t i = std::max(fromIndex, 0); i < pool.size(); ++i)
    pool[i]->AroundCellSet(pool, lastLine);
}

// lastLine is set before linking, as AroundCellSet needs it to know where the board ends. With 308
// cells it is 307 / 11 = 27, and lastCellIndex is 307.
void CellMaker::FinishGrid() {
  const auto& pool = poolManager->cellControlPool;
  lastLine = (static_cast<int>(pool.size()) - 1) / kPoolWidth;
  LinkNeighbours(0);
  lastCellIndex = static_cast<int>(pool.size()) - 1;
}

void CellMaker::JoinAddedRows() {
  const auto& pool = poolManager->cellControlPool;
  lastLine = (static_cast<int>(pool.size()) - 1) / kPoolWidth;
  // Linking starts at the first cell of the old last row, whose lower neighbours did not exist
  // until now. With lastCellIndex 307 that is 297 = 27 * 11. lastCellIndex must keep its old value
  // until the loop below has found the new cells by it.
  LinkNeighbours(lastCellIndex - 10);
  const int width = gameManager ? gameManager->gridSizeX : kPoolWidth;
  for (size_t i = lastCellIndex + 1; i < pool.size(); ++i)
    pool[i]->node().SetActive(pool[i]->gridX < width);
  lastCellIndex = static_cast<int>(pool.size()) - 1;
}

void CellMaker::PrepareBoard(int gridX) {
  auto& pool = poolManager->cellControlPool;
  // The pool holds bare pointers, so the nodes are destroyed through it before it is cleared.
  for (CellControl* cell : pool) cell->node().Destroy();
  pool.clear();
  assetLoader.Release();  // the blocks of a previous build
  if (createGuideDots) createGuideDots();
  cellManager->CreateBubbleTemplates();
  CreateRoofColliders(gridX);
}

engine::Routine CellMaker::Co_CreateGrid(int gridX, int gridY) {
  engine::log::Info("Loading Start");
  isLoading = isGridLoading = true;
  buildStart_ = engine().GetTime().RealTime();
  // In the editor a grid of up to 10000 cells is built without the panel and its pauses; elsewhere
  // the work is always spread over frames.
  isAsync = !isEditor || gridX * gridY > 10000;
  cellNumbering = 0;
  SetWallPosition(gridX);
  if (isAsync) {
    DrawLoadingGage(0);
    ShowLoadingPanel(true);
    co_await engine::NextFrame{};
  }

  PrepareBoard(gridX);
  if (isAsync) {
    DrawLoadingGage(0.2f);
    co_await engine::NextFrame{};
  }

  // Rows are made in pairs, an even and an odd one, with four pairs to spare. For gridY = 20 that
  // is 14 pairs, or 28 rows.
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
  FinishGrid();
  // Cells are hidden only after linking; the links are pointers and do not depend on a node being
  // switched on.
  for (CellControl* cell : poolManager->cellControlPool) cell->node().SetActive(false);
  if (isAsync) {
    // Jumps to full, which also ends a gauge routine still climbing, since its loop runs only
    // below its target.
    SetGage(1);
    co_await engine::WaitRealSeconds{completeDelay};
    ShowLoadingPanel(false);
    co_await engine::NextFrame{};
  }
  isLoading = isGridLoading = false;
  engine::log::Info("Loading Complete : {0:.2f} ms",
                    (engine().GetTime().RealTime() - buildStart_) * 1000.0);
}

// Describes blocks of templateGridY rows, rounded up: 28 rows in blocks of 10 make 3 blocks, so 30
// rows arrive. The half-cell shift is taken from the row inside the block, so templateGridY has to
// be even for the honeycomb to continue from one block to the next.
std::vector<AssetLoader::Asset> CellMaker::GridBlocks(int rows, int w) const {
  const int cellsPerBlock = templateGridY * w;
  auto build = [cellsPerBlock, w](engine::Node& block) {
    GridList& list = block.AddComponent<GridList>();
    for (int i = 0; i < cellsPerBlock; ++i) {
      engine::Node& n = block.AddChild("Cell");
      n.SetLocalPosition(CellPosition(i, w));
      list.gridCells.push_back(&CellControl::Create(n));
    }
  };
  const int blocks = (rows + templateGridY - 1) / std::max(templateGridY, 1);
  return std::vector<AssetLoader::Asset>(std::max(blocks, 0), build);
}

// Numbers a block's cells after those already placed and sets its height from the first number.
// With 220 cells placed and w = 11, the block starts at row 20, twenty pitches down. Its x stays 0
// because the cells' own positions hold the columns.
void CellMaker::PlaceBlock(engine::Node& block, int gridNumber, int w) {
  const int first = cellNumbering;
  GridList& list = *block.GetComponent<GridList>();
  cellNumbering += static_cast<int>(list.gridCells.size());
  list.gridNumber = lastGridNum = gridNumber;
  block.name = "Grid_" + std::to_string(gridNumber);
  // Blocks follow one another in the pool's order, so the block's first cell says its place.
  const engine::Vec2 at{0, CellPosition(first, w).y};
  block.SetLocalPosition(at);
  templateLastHeight = at.y;
  // The cells leave the block for the grid container, where every rule looks for them (the
  // nudges between neighbours, the height of the last row); the block stays as the loaded
  // object the loader releases.
  for (size_t i = 0; i < list.gridCells.size(); ++i) {
    CellControl& cell = *list.gridCells[i];
    AdoptCell(cell, first + static_cast<int>(i), w);
    // Read while the cell is still under the block; adding the block's own position then gives the
    // same spot as seen from the grid container.
    const engine::Vec2 local = cell.node().LocalPosition();
    cell.node().SetParent(*cellBoxGrid);
    cell.node().SetLocalPosition(at + local);
  }
}

engine::Routine CellMaker::Co_CreateGrid_Asset(int gridX, int gridY) {
  engine::log::Info("Loading Start");
  isLoading = isGridLoading = true;
  buildStart_ = engine().GetTime().RealTime();
  isAsync = !isEditor || gridX * gridY > 10000;
  cellNumbering = 0;
  SetWallPosition(gridX);
  RestartGage(0.5f);
  if (isAsync) {
    DrawLoadingGage(0.1f);
    ShowLoadingPanel(true);
    co_await engine::NextFrame{};
  }
  // No step to 0.2 after the templates: the blocks' progress fills the gauge from 0.1 to 0.2.
  PrepareBoard(gridX);
  if (isAsync) co_await engine::NextFrame{};

  LoadResources_Asset(gridX, gridY);
  // Holds the title only until the set share of the blocks is in. It also ends when the loader
  // finishes, and is skipped without isAsync.
  while (isAsync && assetLoader.isLoading && assetLoader.GetProgress() < titleGridLoadPercent) {
    DrawLoadingGage(0.1f + 0.1f * assetLoader.GetProgress() / titleGridLoadPercent);
    co_await engine::NextFrame{};
  }

  currentStep = 2;
  assetLoader.SetAwaitMode(AssetLoader::AwaitMode::Slow);
  SetCellBoxPosition(gridX);
  int frames = 0;
  if (isAsync) {
    DrawLoadingGage(1);
    // Waits for the gauge routine started just above to reach the end, counting the frames for the
    // log.
    for (; gageValue_ < 1; ++frames) co_await engine::NextFrame{};
    co_await engine::WaitRealSeconds{completeDelay};
    ShowLoadingPanel(false);
    co_await engine::NextFrame{};
  }
  // The title may end before the last block is in: isGridLoading stays set until then.
  isLoading = false;
  engine::log::Info("Title Loading Complete : {0:.2f} ms ({1})",
                    (engine().GetTime().RealTime() - buildStart_) * 1000.0, frames);
}

void CellMaker::LoadResources_Asset(int gridX, int gridY) {
  lastGridNum = 0;
  // The same row count as in the cell-by-cell build, before rounding up to whole blocks.
  assetLoader.SetLabel(gridLabel, GridBlocks(2 * (gridY / 2 + 4), gridX));
  assetLoader.LoadAssetLabel(
      gridLabel, *cellBoxGrid, {}, {1, 1},
      [this, gridX](engine::Node& block) { GridBlockArrived(block, gridX); });
}

void CellMaker::GridBlockArrived(engine::Node& block, int gridX) {
  // Blocks are numbered in the order they arrive, whatever their place in the label's list.
  PlaceBlock(block, assetLoader.completeCount - 1, gridX);
  // Hidden until a level switches on the cells it uses, as in the one-by-one build.
  for (CellControl* cell : block.GetComponent<GridList>()->gridCells) cell->node().SetActive(false);
  // Checked after the block is placed, so the last block's cells are in the pool when the grid is
  // finished.
  if (assetLoader.isDone) GridLoading_Callback();
}

void CellMaker::GridLoading_Callback() {
  auto& pool = poolManager->cellControlPool;
  // Neighbours and lastLine are worked out from pool indices, so the order by number is settled
  // before FinishGrid.
  std::sort(pool.begin(), pool.end(), [](const CellControl* a, const CellControl* b) {
    return a->cellNumber < b->cellNumber;
  });
  FinishGrid();
  // Cleared only after linking, so code that waits for this flag finds the neighbours set.
  isGridLoading = false;
  currentStep = 2;
  engine::log::Info("Grid Loading Complete : {0:.2f} ms",
                    (engine().GetTime().RealTime() - buildStart_) * 1000.0);
}

// lastHeight is the height of the present last row. Only the cell-by-cell path uses it; blocks
// find their height from cellNumbering.
void CellMaker::AddCells(float lastHeight) {
  SetLoadingStatus(false);
  if (useAssetAsync)
    StartCoroutine(Co_AddCells_Asset(), "Co_AddCells_Asset");
  else
    StartCoroutine(Co_AddCells(lastHeight), "Co_AddCells");
}

engine::Routine CellMaker::Co_AddCells(float lastHeight) {
  engine::log::Info("{0} x {1}", kPoolWidth, addCellsLine);
  isLoading = true;
  // 110 cells are ten rows, so the panel appears from the eleventh row on.
  isAsync = addCellsLine * kPoolWidth > 110;
  if (isAsync) ShowLoadingPanel(true);
  for (int a = 0; a < addCellsLine / 2; ++a) {
    // The first pair starts one pitch below the last row, the next one three pitches below. Since
    // a pair opens with an unshifted row, the row at lastHeight must be a shifted one.
    const float evenY = lastHeight - kRowPitch - 2 * kRowPitch * static_cast<float>(a);
    for (int k = 0; k < 2 * kPoolWidth; ++k) {
      const engine::Vec2 x = CellPosition(k, kPoolWidth);  // a standard row pair's x
      MakeEmpty(CreateCell({x.x, evenY + x.y}, kPoolWidth));
    }
  }
  JoinAddedRows();
  co_await Co_CloseAdding();
}

// The common end of both ways of adding rows; isLoading falls only once the panel is hidden.
engine::Routine CellMaker::Co_CloseAdding() {
  if (isAsync) {
    SetGage(1);
    co_await engine::WaitRealSeconds{completeDelay};
    ShowLoadingPanel(false);
  }
  isLoading = false;
}

engine::Routine CellMaker::Co_AddCells_Asset() {
  engine::log::Info("{0} x {1}", kPoolWidth, addCellsLine);
  isLoading = true;
  isAsync = addCellsLine * kPoolWidth > 110;
  buildStart_ = engine().GetTime().RealTime();
  RestartGage(0.25f);
  if (isAsync) ShowLoadingPanel(true);
  assetLoader.SetLabel(addCellsLabel, GridBlocks(addCellsLine, kPoolWidth));
  // Read before loading starts, because AddCells_Callback counts it down with each block.
  addCellsCount = assetLoader.AssetCount(addCellsLabel);
  assetLoader.LoadAssetLabel(addCellsLabel, *cellBoxGrid, {}, {1, 1},
                             [this](engine::Node& block) { AddCells_Callback(block); });
  // The routine ends here with isLoading still set; the last block's callback starts the routine
  // that clears it.
  co_return;
}

void CellMaker::AddCells_Callback(engine::Node& block) {
  PlaceBlock(block, lastGridNum + 1, kPoolWidth);
  for (CellControl* cell : block.GetComponent<GridList>()->gridCells) MakeEmpty(*cell);
  // Joined block by block, so each arrival links its rows to those above without waiting for the
  // rest.
  JoinAddedRows();
  if (--addCellsCount > 0) return;
  engine::log::Info("Grid Add Complete : {0:.2f} ms",
                    (engine().GetTime().RealTime() - buildStart_) * 1000.0);
  // A callback cannot wait, so the closing delay runs in a routine of its own.
  StartCoroutine(Co_CloseAdding(), "Co_CloseAdding");
}

// Puts both pairs of walls at equal distances from the centre, 5.75 for gridX = 11, and keeps
// their height. The cell box goes back to the origin until SetCellBoxPosition moves it.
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
  // Centres the rows between the walls. For gridX = 11 this is -0.25: bubbles of radius 0.5 reach
  // from -5.5 to 6 across even and odd rows, and the shift makes that -5.75 to 5.75, the faces of
  // the walls.
  const float x = static_cast<float>(11 - gridX) * 0.5f - 0.25f;
  // A higher topBarHeight pushes the board down. With 128 and a cameraSize of 10, the second term
  // is 128 * 20 / -1280 = -2.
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
  // Only the title shows the panel here; when rows are added, their routine decides by isAsync.
  if (isTitle) ShowLoadingPanel(true);
}

void CellMaker::ShowLoadingPanel(bool shown) {
  if (loadingPanel) loadingPanel->SetActive(shown);
}

void CellMaker::SetGage(float value) {
  gageValue_ = std::clamp(value, 0.f, 1.f);
  if (loadingGage) loadingGage->SetPercent(gageValue_);
}

void CellMaker::RestartGage(float addValue) {
  // A routine left running would raise the gauge again right after it is set to 0.
  StopCoroutine(gageRoutine_);
  gageAddValue = gageStep_ = addValue;
  currentStep = 0;
  SetGage(0);
}

void CellMaker::DrawLoadingGage(float percent) {
  const float target = std::min(percent, 1.f);
  // Tested before the early return below, so the check also runs when the gauge already stands
  // past the target.
  if (!localeChecked_ && target >= 0.5f) {
    localeChecked_ = true;
    if (localeCheck) localeCheck();
  }
  // The gauge never moves back: a target at or below the shown value is ignored. Otherwise the old
  // routine is replaced, so that just one raises the gauge.
  if (gageValue_ >= target) return;
  StopCoroutine(gageRoutine_);
  gageRoutine_ = StartCoroutine(Co_DrawLoadingGage(target), "Co_DrawLoadingGage");
}

// Raises the gauge by gageStep_ each frame, and currentStep shapes that step. In 0 it grows by
// 0.03 a frame once the gauge is above 0.1, as from 0.25 to 0.28, and at 0.5 the state turns to 1,
// where it stays constant. In 2 it nears 0.2 from either side, so 0.5 goes to 0.47 and 0.05 to
// 0.08.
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

#pragma once
// Builds the board once behind the title's loading gauge: every cell of the pool, the roof
// colliders and the side walls; grows the board by whole rows during play.

#include <functional>
#include <string>
#include <vector>

#include "board/AssetLoader.h"
#include "board/BoardContext.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Node;
class Collider;
}  // namespace engine

namespace game {

class LevelHost;
class PoolManager;
class CellManager;
class CellControl;
class Shooter;
class CSlider;

class CellMaker : public engine::Component {
 public:
  static constexpr float kRowPitch = 0.866f;

  /// The managers come from the scene's context, which outlives the board.
  explicit CellMaker(const BoardContext& context = kNoBoard) : context_(context) {}

  // --- settings ---
  float topAdjust = 0;
  /// Build from pre-made blocks through the asset loader instead of cell by cell.
  bool useAssetAsync = false;
  /// Labels of the blocks of the first board and of added rows.
  std::string gridLabel = "GridBlock", addCellsLabel = "AddCellsBlock";
  /// Rows in one block; even, so every block starts with an even row.
  int templateGridY = 4;
  int addCellsLine = 4;
  float titleGridLoadPercent = 0.5f;
  int syncLines = 10;
  float completeDelay = 0.1f;
  float gageAddValue = 0.05f;
  /// Height of the top bar in reference pixels (of 1280) and the camera size it is seen with.
  float topBarHeight = 0;
  float cameraSize = 6.4f;

  // --- scene objects ---
  /// Holds the board: moved by SetCellBoxPosition.
  engine::Node* cellBox = nullptr;
  /// The cells' container inside cellBox.
  engine::Node* cellBoxGrid = nullptr;
  /// The roof colliders' container (a virtual row one row pitch above row 0).
  engine::Node* roofColliderBox = nullptr;
  std::vector<engine::Collider*> roofColliders;
  engine::Node* wallBallBounce[2] = {nullptr, nullptr};
  engine::Node* wallLineBounce[2] = {nullptr, nullptr};
  /// The floor falling bubbles bounce on.
  engine::Node* floor = nullptr;
  engine::Node* topBar = nullptr;
  engine::Node* loadingPanel = nullptr;
  engine::Node* loadingBacking = nullptr;
  engine::Node* loadingText = nullptr;
  CSlider* loadingGage = nullptr;
  engine::Vec2 titleGagePosition{}, addGagePosition{};
  /// Called once when the gauge first reaches 0.5 in a build (the device locale check).
  std::function<void()> localeCheck;
  /// Called when the build makes the shooter's guide-line dots.
  std::function<void()> createGuideDots;

  // --- state ---
  int cellNumbering = 0;
  int lastCellIndex = 0;
  int lastLine = 0;
  int lastGridNum = 0;
  float templateLastHeight = 0;
  int addCellsCount = 0;
  bool isLoading = true;
  bool isGridLoading = true;
  bool isAsync = false;
  int currentStep = 0;
  bool IsLocaleOK = false;
  bool IsAttOK = false;
  /// In the level editor: builds in one go, without the loading panel.
  bool isEditor = false;

  // The managers: the context's, unless set by hand.
  LevelHost* gameManager = nullptr;
  PoolManager* poolManager = nullptr;
  CellManager* cellManager = nullptr;
  Shooter* bubbleShooter = nullptr;
  /// The scene's asset loader: one per board builder, its routines run on this component.
  AssetLoader assetLoader{*this};

  /// Logs the size and starts the build: from blocks when useAssetAsync, else cell by cell.
  void CreateGrid(int gridX, int gridY);
  /// Shows the adding look and adds addCellsLine rows below lastHeight (local y of the last
  /// cell); from blocks when useAssetAsync (lastHeight unused: blocks follow the last block).
  void AddCells(float lastHeight);
  /// Walls of both pairs at -/+(gridX + 0.5) x 0.5; cellBox to the origin.
  void SetWallPosition(int gridX);
  /// cellBox at x = (11 - gridX) x 0.5 - 0.25, just below the top bar.
  void SetCellBoxPosition(int gridX);
  /// Title look (isTitle) or adding look of the loading panel.
  void SetLoadingStatus(bool isTitle);
  /// Animates the gauge towards percent (capped at 1).
  void DrawLoadingGage(float percent);
  /// The local position in the grid of the cell number in a build of width w.
  static engine::Vec2 CellPosition(int number, int w);

  /// The gauge's shown share.
  float GageValue() const { return gageValue_; }

  /// The block assets of rows rows of width w: as many blocks of templateGridY rows as cover
  /// them (the loader's list behind a label).
  std::vector<AssetLoader::Asset> GridBlocks(int rows, int w) const;

 protected:
  void Awake() override;
  void Start() override { TakeReferences(); }
  void OnDestroy() override;

 private:
  /// Fills the manager links not set by hand from the context (complete once the scene is built).
  void TakeReferences();
  /// Builds the containers, walls and floor that are missing.
  void BuildFrame();
  engine::Routine Co_CreateGrid(int gridX, int gridY);
  engine::Routine Co_AddCells(float lastHeight);
  engine::Routine Co_CreateGrid_Asset(int gridX, int gridY);
  engine::Routine Co_AddCells_Asset();
  engine::Routine Co_CloseAdding();
  engine::Routine Co_DrawLoadingGage(float target);
  /// Steps every build starts with: the previous board goes, templates, pool and roof anew.
  void PrepareBoard(int gridX);
  void LoadResources_Asset(int gridX, int gridY);
  void GridBlockArrived(engine::Node& block, int gridX);
  void GridLoading_Callback();
  void AddCells_Callback(engine::Node& block);
  /// Numbers the arrived block's cells on from cellNumbering and moves them into the grid.
  void PlaceBlock(engine::Node& block, int gridNumber, int w);
  CellControl& CreateCell(engine::Vec2 position, int w);
  /// Numbers a made cell, names it, links it to the managers and appends it to the pool.
  void AdoptCell(CellControl& cell, int number, int w);
  void CreateRoofColliders(int w);
  void LinkNeighbours(int fromIndex);
  /// lastLine, every neighbour and lastCellIndex of a finished first board.
  void FinishGrid();
  /// Links the rows added after lastCellIndex to the old last row and switches on their cells
  /// within the level's width.
  void JoinAddedRows();
  void ShowLoadingPanel(bool shown);
  void SetGage(float value);
  /// An empty gauge in phase 0 that fills by addValue per frame at first.
  void RestartGage(float addValue);

  const BoardContext& context_;
  engine::RoutineHandle gageRoutine_;
  double buildStart_ = 0;
  bool localeChecked_ = false;
  float gageStep_ = 0;
  float gageValue_ = 0;
};

}  // namespace game

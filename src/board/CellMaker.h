#pragma once
// Builds the board once behind the title's loading gauge: every cell of the pool, the roof
// colliders and the side walls; grows the board by whole rows during play.

#include <functional>
#include <string>
#include <vector>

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
class BubbleShooter;
class CSlider;

class CellMaker : public engine::Component {
 public:
  static constexpr float kRowPitch = 0.866f;

  // --- settings ---
  float topAdjust = 0;
  /// Build from pre-made blocks (not built yet: the one-by-one build runs either way).
  bool useAssetAsync = false;
  std::string gridLabel, addCellsLabel;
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

  LevelHost* gameManager = nullptr;
  PoolManager* poolManager = nullptr;
  CellManager* cellManager = nullptr;
  BubbleShooter* bubbleShooter = nullptr;

  /// Fills missing manager links and builds the containers, walls and floor when missing.
  void FindReference();
  /// Logs the size and starts the one-by-one build.
  void CreateGrid(int gridX, int gridY);
  /// Shows the adding look and adds addCellsLine rows below lastHeight (local y of the last
  /// cell).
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

  // Hook: the build from pre-made blocks (useAssetAsync, AssetLoader, Co_CreateGrid_Asset,
  // Co_AddCells_Asset) waits for an asynchronous asset service; the one-by-one build serves.

 protected:
  void Awake() override { FindReference(); }

 private:
  engine::Routine Co_CreateGrid(int gridX, int gridY);
  engine::Routine Co_AddCells(float lastHeight);
  engine::Routine Co_DrawLoadingGage(float target);
  CellControl& CreateCell(engine::Vec2 position, int w);
  void CreateRoofColliders(int w);
  void LinkNeighbours(int fromIndex);
  void ShowLoadingPanel(bool shown);
  void SetGage(float value);

  engine::RoutineHandle gageRoutine_;
  bool localeChecked_ = false;
  float gageStep_ = 0;
  float gageValue_ = 0;
};

}  // namespace game

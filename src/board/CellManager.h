#pragma once
// The board's checks: the pools of pooled objects, the popping of a match group step by step,
// the colours on screen, and the camera glide that follows the lowest bubble and fixes the
// visible range. The match search, the drops and the end-of-turn steps run on the board's data
// (BoardState); the manager pays what they return and has the cells show it.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardContext.h"
#include "board/BoardState.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Node;
}

namespace game {

class LevelHost;
class PoolManager;
class ResourceManager;
class CellMaker;
class CellControl;
class AudioManager;
class Shooter;
class BoardEffect;

/// One entry of the template list: builds a copy into a fresh node, Count copies in all.
/// (`template` is the scene's name for the builder; a C++ keyword, hence `templateBuild`.)
struct TemplatePool {
  std::function<void(engine::Node&)> templateBuild;
  int Count = 0;
};

class CellManager : public engine::Component {
 public:
  /// The managers come from the scene's context, which outlives the board.
  explicit CellManager(const BoardContext& context = kNoBoard) : context_(context) {}

  enum TemplateEntry {
    kBubbleRigidbody = 0,
    kDropBubble,
    kCollectBubble,
    kPlusScore,
    kBubblePopEffect,
    kBS3PopEffect,
    kBS3ExpandEffect,
    kRainbowPopEffect,
    kTemplateCount
  };

  // --- pools and popping ---
  std::array<TemplatePool, kTemplateCount> templateList;
  /// The shooter's bubble container (shot bodies, falling and collect bubbles).
  engine::Node* bubbleContainer = nullptr;
  /// The effect container (score texts and effects).
  engine::Node* effectContainer = nullptr;
  /// Where collect bubbles fly.
  engine::Node* bubbleCollecter = nullptr;
  int delayComboCount = 256;
  float startDelay = 0.04f;
  /// Delay after pop step s: (1 - s / 256) x startDelay.
  std::vector<float> colorPopDelay;
  int cellPopCount = 0;
  CellControl* lastLandCellControl = nullptr;
  /// Popped steps of the current landing; indexes colorPopDelay.
  int oneTimePopCount = 0;
  engine::RoutineHandle ieColorPopRoutine;
  /// Consecutive connectivity checks that dropped something.
  int comboDrop = 0;
  /// The black hole that swallowed the last shot.
  engine::Node* blackHoleTransform = nullptr;

  // --- scrolling and the visible range ---
  engine::Node* cameraTransform = nullptr;
  engine::Node* bubbleShooterTransform = nullptr;
  /// The lowest bubble rests at camera height + this.
  float bottomCellheight = -3.5f;
  float cameraMaxPosition = 0;
  engine::Node* borderPointDown = nullptr;
  engine::Vec2 cellBoxMoveValue{0, 0.433f};
  float cellSpeedMultifier = 1;
  engine::Vec2 startCameraPosition{};
  float borderTopCell = 0;
  int topCellIndex = 0;
  CellControl* topCell = nullptr;
  int bottomCellIndex = 0;
  CellControl* bottomCell = nullptr;
  CellControl* bottomBubbleTransform = nullptr;
  int bottomSquareIndex = 12 * 11 - 12;
  /// The board glides to its new visible range: an animation inside a turn or a level's start,
  /// the board's own (the phase stays what it is).
  bool cellMove = false;
  engine::RoutineHandle ieCellBoxMoveRoutine;
  /// The level editor's landscape preview (no floor on the visible range, no climb limit).
  bool isLandscapePreview = false;

  // --- level load ---
  /// Layer-0 and layer-1 kinds used by the level (counters as 5), each once (tutorials).
  std::vector<int> usedSpecialNum_0;
  std::vector<int> usedSpecialNum_1;

  // The managers: the context's, unless set by hand.
  LevelHost* gameManager = nullptr;
  PoolManager* poolManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CellMaker* cellMaker = nullptr;
  AudioManager* audioManager = nullptr;
  Shooter* bubbleShooter = nullptr;
  /// Hook for the achievements service: called with each achievement number reached.
  std::function<void(int)> reportAchievement;

  /// Builds colorPopDelay (game start).
  void Initialize();
  /// Makes Count switched-off copies of every template entry and files them in the pools;
  /// creates the 1000 step lists of the match search.
  void CreateBubbleTemplates();
  /// Fills the entries 1 to 7 with the board's own builders and pool sizes (entry 0, the
  /// shot bodies, is the shooter's).
  void UseDefaultTemplates();
  /// Fills the cells from a level's codes in rows of gridSizeX, the per-kind lists, the kinds
  /// used, and switches the roof colliders up to the level width (the cell part of LevelSet).
  void LevelSetCells(const std::vector<std::string>& cellData, int gridSizeX);

  /// Finds the group of start on the board's data and files it for the pop routine: the step
  /// lists, and each cell's colorPopAdded and secondBubblePop. Returns the group's size.
  int FindMatch(const CellControl& start, bool glueAware);
  /// The same for a rainbow landing at start.
  int FindRainbowMatch(const CellControl& start);
  /// Starts popping the collected group.
  void ColorPop();
  /// Pops the bubble at cell on the board's data (PopBubble), pays the points and has the cells
  /// show each step in order; nothing for an empty cell. The first pop of a turn raises the combo.
  void PopCell(int cell);
  /// The same for the blast of a landing item at centre, found by the rule (nothing when it
  /// reaches nothing).
  void PopBlast(int centre, BlastRule rule);
  /// The same for a hit on the mask at masked from the bubble at by (kNoCell: the laser's).
  void HitMask(int masked, int by);
  /// Stops a popping routine that runs (level reset).
  void StopColorPop();
  /// The laser's beam, all at once, on the board's data as PopBlast from no bubble: each mask it
  /// crosses takes a laser hit (its bubble stays), the bubbles it pops join the group first,
  /// then pop.
  void LaserPop(const BlastEvents& beam);
  /// Rebuilds the shooter's colour list from the visible range and has it recheck its colours.
  void MatchAbleCheck();
  /// The connectivity check: drops every bubble linked neither to the top row nor to a cloud.
  void UnconnectedCellCheck();
  /// Files the turn's web groups into the pool's group lists; their count.
  int FindWebGroups();
  /// The turn's counters count down, its curtains flip and its broken masks come off (the
  /// visible ones of each kind's list); each returns how many cells changed.
  int CountDownCounters();
  int FlipCurtains();
  int RemoveBrokenMasks();
  /// Every cloud of the cloud list left without an occupied neighbour drops.
  void DropLonelyClouds();
  /// The cells as plain data, with the grid size and the visible range.
  BoardState Board() const;
  /// The same into board, reusing its storage.
  void CaptureBoard(BoardState& board) const;
  /// The cells as they stand now, in the manager's own board (valid until its next check).
  BoardState& CurrentBoard();
  /// Finds the lowest bubble, counts what is left (clearing the level when no coloured bubble
  /// is), and starts the glide.
  void CellBoxPositionSet(bool gameStart);
  /// Coloured bubbles (layer-0 normal or duet) on the whole board.
  int Get_Last_Bubble() const;
  /// The shooter's swap animation has not reached its end.
  bool AnimatorIsPlaying() const;

  /// The highest drop-count achievement reached by one check (32..35), or 0.
  static int DropAchievement(int dropCount);
  /// The highest total-drop achievement reached (36..44), or 0.
  static int TotalDropAchievement(int totalDrop);
  /// The highest consecutive-drop achievement reached (62..65), or 0.
  static int ComboDropAchievement(int comboDrop);

  // Shared by the cells.
  /// The first free floating score text at the position showing points, or nothing.
  void ShowPlusScore(engine::Vec2 worldPosition, int points, engine::Color color);
  /// The first free effect of the pool at the position; null when none is free.
  void PlayEffect(std::vector<BoardEffect*>& pool, engine::Vec2 worldPosition, float scale,
                  engine::Color tint, int variant = 0);

 protected:
  void Awake() override;
  void Start() override { TakeReferences(); }

 private:
  engine::Routine ColorPopRoutine();
  engine::Routine cellBoxMoveRoutine(bool gameStart);
  engine::Node& AddPooled(engine::Node* parent, const TemplatePool& entry, int index,
                          std::string_view name);
  /// Fills the manager links not set by hand from the context (complete once the scene is built).
  void TakeReferences();
  void ReportAchievement(int number);
  /// Runs a chain of pops on board_ at the turn's group size, combo and pop count, takes back
  /// what it changed and shows it.
  template <class Pops>
  void RunPops(Pops pops);
  /// Pops one step of the group, in its order, on one capture of the board.
  void PopStep(const std::vector<CellControl*>& step);
  /// PopCell on board_ as captured (and kept by the chains since).
  void PopCaptured(int cell);
  /// The pops of a blast found on board_ from centre (kNoCell: the beam's); nothing when it
  /// reaches nothing.
  void PopFound(int centre, const BlastEvents& blast);
  /// Pays each step of popChain_ and has its cell show it, in order, once every cell it touched
  /// has taken its new state.
  void ShowPops();
  /// A popped bomb or UFO (layer1) enters its kind's list for the turn.
  void FileForTurn(CellControl& popped, int layer1);
  /// Pays every drop of drops_ (dropCount and score, here for each bubble, however many the
  /// falling bubbles can show) and has its cell show the fall.
  void ShowDrops();
  /// The cell numbers of a kind's list, in listCells_.
  const std::vector<int>& Numbers(const std::vector<CellControl*>& list);
  /// Runs an end-of-turn step on the board's data and has each changed cell show its change.
  template <class Step, class Show>
  int RunTurnStep(const std::vector<CellControl*>& list, Step step, Show show);
  /// Files match_ for the pop routine; its size.
  int FileMatch();
  /// The manager's links, handed to the objects it pools.
  BoardContext Links();
  /// Files one pooled copy of a template entry into its pool.
  void File(TemplateEntry entry, engine::Node& copy);
  /// The sound of one pop step: ice or chain by its first special cell, else the pop sound.
  void StepSound(const std::vector<CellControl*>& step);

  const BoardContext& context_;
  std::vector<engine::Node*> pooledNodes_;
  // Reused by every check, so a running level allocates nothing for them.
  BoardState board_;
  DropEvents drops_;
  MatchSteps match_;
  std::vector<int> listCells_;
  ChangedCells changed_;
  WebGroups webGroups_;
  PopChain popChain_;
  BlastEvents blast_;
};

}  // namespace game

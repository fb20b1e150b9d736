/*
 * Fills the board's object pools, loads a level into the cells, and plays out matches, pops, drops
 * and end-of-turn steps before scrolling the camera to the lowest bubble. Each rule follows the
 * same path: CaptureBoard copies the live cells into board_, a free function works on that copy,
 * and the outcome is written back to the cells and shown. The scratch members board_, match_,
 * blast_, popChain_, drops_ and changed_ are shared between calls, so a result must be used before
 * the next rule runs. CreateBubbleTemplates has to run before effects or matches are used, and
 * CellBoxPositionSet sets the index range that later captures and colour checks rely on.
 */
#include "board/CellManager.h"

#include <cmath>
#include <cstdlib>

#include "board/BoardEffects.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/DropBubbleControl.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "board/Shooter.h"
#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "engine/Assert.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "progress/PlayerPrefsKeys.h"

namespace game {

namespace {

constexpr float kSettleDistance = 0.2165f;  // a quarter of a row pitch

// The highest threshold reached, as firstNumber + its index; 0 when none is.
template <size_t N>
int HighestReached(int value, const int (&thresholds)[N], int firstNumber) {
  // The last hit wins, so thresholds must be in ascending order. With {5, 10, 20, 30} and
  // firstNumber 32, a value of 12 passes indices 0 and 1 and gives 33; a value of 4 gives 0.
  int reached = 0;
  for (size_t i = 0; i < N; ++i)
    if (value >= thresholds[i]) reached = firstNumber + static_cast<int>(i);
  return reached;
}

bool Contains(const std::vector<int>& list, int value) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

// -1 marks an unused layer and is not listed; other values keep the order in which they first
// appear.
void AddOnce(std::vector<int>& list, int value) {
  if (value != -1 && !Contains(list, value)) list.push_back(value);
}

}  // namespace

void CellManager::Awake() {
  Initialize();
}

// Called again by CreateBubbleTemplates and LevelSetCells, so the links are taken at the point of
// use and do not depend on the order in which components wake.
void CellManager::TakeReferences() {
  FillMissing(gameManager, context_.levelHost);
  FillMissing(poolManager, context_.pools);
  FillMissing(resourceManager, context_.resources);
  FillMissing(cellMaker, context_.cellMaker);
  FillMissing(audioManager, context_.audio);
  FillMissing(bubbleShooter, context_.boardShooter);
}

void CellManager::Initialize() {
  // The delay shrinks linearly with the step: startDelay at step 0, 0.75 of it at step 64.
  // ColorPopRoutine reads entry 0 unconditionally, so delayComboCount must be at least 1; above
  // 256 the delays would turn negative.
  colorPopDelay.resize(delayComboCount);
  for (int s = 0; s < delayComboCount; ++s)
    colorPopDelay[s] = (1 - static_cast<float>(s) / 256.f) * startDelay;
}

// --- pools ---

engine::Node& CellManager::AddPooled(engine::Node* parent, const TemplatePool& entry, int index,
                                     std::string_view name) {
  // Without a container the copy hangs under the manager's own node. It is switched off only after
  // its builder has run, and waits in the pool inactive.
  engine::Node& holder = parent ? *parent : node();
  engine::Node& copy = holder.AddChild(std::string(name) + "_" + std::to_string(index));
  entry.templateBuild(copy);
  copy.SetActive(false);
  return copy;
}

void CellManager::CreateBubbleTemplates() {
  TakeReferences();
  PW_ASSERT(poolManager, "the board's context has its pools");
  PoolManager& pools = *poolManager;
  // A rebuild destroys the earlier copies first. The pools hold plain pointers to those nodes and
  // their components, so every list filled by File must be emptied here too, or it would keep
  // dangling entries.
  for (engine::Node* n : pooledNodes_) n->Destroy();
  pooledNodes_.clear();
  pools.bubbleRigidbodyPool.clear();
  pools.dropBubblePool.clear();
  pools.collectBubblePool.clear();
  pools.collectBubbleControlPool.clear();
  pools.plusScorePool.clear();
  pools.plusScoreTextPool.clear();
  pools.bubblePopEffectPool.clear();
  for (auto* list : {&pools.bubblePopEffectParticle_0, &pools.bubblePopEffectParticle_1,
                     &pools.bubblePopEffectParticle_2, &pools.bubblePopEffectParticle_3})
    list->clear();
  pools.BS3_popEffectPool.clear();
  pools.BS3_expandEffectPool.clear();
  pools.rainboPopEffectPool.clear();

  // The order must match TemplateEntry, because the same index picks the name, the template and
  // the case in File.
  static constexpr const char* kNames[kTemplateCount] = {
      "BubbleRigidbody", "DropBubble",    "CollectBubble",    "PlusScore",
      "BubblePopEffect", "BS3_PopEffect", "BS3_ExpandEffect", "RainbowPopEffect"};
  for (int e = 0; e < kTemplateCount; ++e) {
    const TemplatePool& entry = templateList[e];
    // An entry without a builder is skipped and its pool stays empty.
    if (!entry.templateBuild) continue;
    // This relies on the enum order: entries up to kCollectBubble are bubbles, those after it are
    // effects. A new entry must be placed on the right side of that border.
    engine::Node* parent = e <= kCollectBubble ? bubbleContainer : effectContainer;
    for (int i = 0; i < entry.Count; ++i) {
      engine::Node& copy = AddPooled(parent, entry, i, kNames[e]);
      pooledNodes_.push_back(&copy);
      File(static_cast<TemplateEntry>(e), copy);
    }
  }
  // FileMatch and ColorPopRoutine index these lists directly, so all kColorPopSteps of them must
  // exist before the first match.
  pools.colorPopCellPool.assign(PoolManager::kColorPopSteps, {});
}

// Built from this manager's own links rather than passing context_ on, so links set by hand reach
// the pooled bubbles as well.
BoardContext CellManager::Links() {
  return {.levelHost = gameManager,
          .boardShooter = bubbleShooter,
          .cellMaker = cellMaker,
          .cellManager = this,
          .pools = poolManager,
          .resources = resourceManager,
          .audio = audioManager};
}

// A copy lacking the component its entry needs is left out of the pools but stays in pooledNodes_,
// so the next rebuild still destroys it.
void CellManager::File(TemplateEntry entry, engine::Node& copy) {
  PoolManager& pools = *poolManager;
  switch (entry) {
    case kBubbleRigidbody:
      pools.bubbleRigidbodyPool.push_back(&copy);
      break;
    case kDropBubble:
      if (auto* drop = copy.GetComponent<DropBubbleControl>()) {
        drop->Link(Links());
        pools.dropBubblePool.push_back(drop);
      }
      break;
    case kCollectBubble:
      if (auto* collect = copy.GetComponent<CollectBubbleControl>()) {
        collect->Link(Links());
        collect->bubbleCollecterTransfrom = bubbleCollecter;
        // The node list and the control list are filled together, so the same index in both means
        // the same copy. The plus-score lists keep the same rule.
        pools.collectBubblePool.push_back(&copy);
        pools.collectBubbleControlPool.push_back(collect);
      }
      break;
    case kPlusScore:
      if (auto* text = copy.GetComponent<PlusScoreText>()) {
        pools.plusScorePool.push_back(&copy);
        pools.plusScoreTextPool.push_back(text);
      }
      break;
    case kBubblePopEffect:
      if (auto* effect = copy.GetComponent<BoardEffect>()) {
        pools.bubblePopEffectPool.push_back(effect);
        // Each particle list holds one slot of the effects, at the same index as the effect in
        // bubblePopEffectPool.
        pools.bubblePopEffectParticle_0.push_back(effect->particles[0]);
        pools.bubblePopEffectParticle_1.push_back(effect->particles[1]);
        pools.bubblePopEffectParticle_2.push_back(effect->particles[2]);
        pools.bubblePopEffectParticle_3.push_back(effect->particles[3]);
      }
      break;
    case kBS3PopEffect:
    case kBS3ExpandEffect:
    case kRainbowPopEffect:
      if (auto* effect = copy.GetComponent<BoardEffect>()) {
        auto& pool = entry == kBS3PopEffect      ? pools.BS3_popEffectPool
                     : entry == kBS3ExpandEffect ? pools.BS3_expandEffectPool
                                                 : pools.rainboPopEffectPool;
        pool.push_back(effect);
      }
      break;
    default:
      break;
  }
}

// Only fills templateList; the copies are made by CreateBubbleTemplates, so this must come first.
// The kBubbleRigidbody entry is left as it is.
void CellManager::UseDefaultTemplates() {
  auto effect = [](engine::Node& n) { BoardEffect::Create(n); };
  templateList[kDropBubble] = {[](engine::Node& n) { DropBubbleControl::Create(n); }, 150};
  templateList[kCollectBubble] = {[](engine::Node& n) { CollectBubbleControl::Create(n); }, 150};
  templateList[kPlusScore] = {[](engine::Node& n) { PlusScoreText::Create(n); }, 100};
  templateList[kBubblePopEffect] = {effect, 60};
  templateList[kBS3PopEffect] = {effect, 30};
  templateList[kBS3ExpandEffect] = {effect, 20};
  templateList[kRainbowPopEffect] = {effect, 30};
}

// --- level load ---

void CellManager::LevelSetCells(const std::vector<std::string>& cellData, int gridSizeX) {
  TakeReferences();
  PW_ASSERT(poolManager && cellMaker, "the board's context has its pools and its builder");
  PoolManager& pools = *poolManager;
  // The lists are refilled cell by cell below, so cells of the previous level must go first.
  pools.ClearKindLists();
  usedSpecialNum_0.clear();
  usedSpecialNum_1.clear();
  // The lowest value bottomCellIndex may take in a pixel level outside the landscape preview; 11
  // columns give 120.
  bottomSquareIndex = 12 * gridSizeX - 12;
  // The comparison includes gridSizeX, so one more collider than there are columns stays on: 12
  // for 11 columns.
  for (size_t r = 0; r < cellMaker->roofColliders.size(); ++r)
    cellMaker->roofColliders[r]->node().SetActive(static_cast<int>(r) <= gridSizeX);

  const int w = CellControl::kPoolWidth;
  for (CellControl* cell : pools.cellControlPool) {
    // The pool's rows are always kPoolWidth wide while the level data is packed at gridSizeX, so
    // the two indices differ. With 9 columns, the cell at row 1, column 2 reads code 1 x 9 + 2 =
    // 11.
    const int i = cell->cellNumber, r = i / w, c = i % w;
    const size_t k = static_cast<size_t>(r) * gridSizeX + c;
    bool on = true;
    // This must be tested before k is used: with 9 columns, column 9 of row 0 would give k = 9,
    // which is the first code of row 1. Cells outside the width are switched off, while empty
    // cells inside it stay active.
    if (c >= gridSizeX) {
      cell->BubbleOn = false;
      on = false;
    } else if (k >= cellData.size()) {
      cell->BubbleOn = false;
    } else if (!cell->SetFromCode(cellData[k])) {
      engine::log::Error(
          "[CellManager.LevelSetCells] cell code {0} \"{1}\" is not a cell code; "
          "the cell stays empty",
          k, cellData[k]);
      cell->BubbleOn = false;
    } else {
      pools.AddToKindList(*cell);
      AddOnce(usedSpecialNum_0, cell->specialBubbleNumber[0]);
      const int k1 = cell->specialBubbleNumber[1];
      // All counters are listed under the first counter's number, so counters showing different
      // counts take one entry.
      AddOnce(usedSpecialNum_1, kind1::IsCounter(k1) ? kind1::kCounterFirst : k1);
    }
    cell->CellSet();
    cell->node().SetActive(on);
  }
}

// --- matching and popping ---

int CellManager::FindMatch(const CellControl& start, bool glueAware) {
  CaptureBoard(board_);
  game::FindMatch(board_, start.cellNumber, glueAware, match_);
  return FileMatch();
}

int CellManager::FindRainbowMatch(const CellControl& start) {
  CaptureBoard(board_);
  game::FindRainbowMatch(board_, start.cellNumber, match_);
  return FileMatch();
}

// Turns the cell numbers in match_ into cell pointers, one list per popping step, for
// ColorPopRoutine to play later.
int CellManager::FileMatch() {
  PoolManager& pools = *poolManager;
  const auto& cells = pools.cellControlPool;
  pools.ClearColorPopLists();
  // The first empty step ends the match. The number of filled steps must not exceed
  // kColorPopSteps.
  for (size_t s = 0; s < match_.steps.size() && !match_.steps[s].empty(); ++s)
    for (int i : match_.steps[s])
      pools.colorPopCellPool[s].push_back(cells[static_cast<size_t>(i)]);
  // The marks are written to every cell, not just the matched ones, which wipes those of an
  // earlier match. CaptureBoard later reads colorPopAdded back as popping.
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i]->colorPopAdded = match_.added[i];
    cells[i]->secondBubblePop = match_.bySecondColor[i];
  }
  return match_.total;
}

void CellManager::ColorPop() {
  ieColorPopRoutine = StartCoroutine(ColorPopRoutine(), "ColorPopRoutine");
}

// NextTurn is the routine's last act, so stopping it midway leaves the remaining steps unpopped
// and the turn not advanced from here.
void CellManager::StopColorPop() {
  StopCoroutine(ieColorPopRoutine);
}

engine::Routine CellManager::ColorPopRoutine() {
  const double start = engine().GetTime().GameTime();
  // The wait ahead of the first step uses entry 0; the later ones use oneTimePopCount, which goes
  // on from whatever value it had when the routine began.
  co_await engine::WaitSeconds{colorPopDelay[0]};
  auto& steps = poolManager->colorPopCellPool;
  for (int s = 0; s < PoolManager::kColorPopSteps; ++s) {
    if (steps[s].empty()) continue;
    ++oneTimePopCount;
    gameManager->VibrationLight();
    StepSound(steps[s]);
    PopStep(steps[s]);
    // Past the end of the delay table the steps follow one per frame.
    if (oneTimePopCount < delayComboCount)
      co_await engine::WaitSeconds{colorPopDelay[oneTimePopCount]};
    else
      co_await engine::NextFrame{};
  }
  if (gameManager->showLog)
    engine::log::Info("[CellManager.ColorPopRoutine] Pop Time : {0:0.00} s",
                      engine().GetTime().GameTime() - start);
  gameManager->NextTurn(false);
}

// The live cell is checked first, so an empty one costs no capture of the board.
void CellManager::PopCell(int cell) {
  if (!poolManager->cellControlPool[static_cast<size_t>(cell)]->BubbleOn) return;
  CaptureBoard(board_);
  PopCaptured(cell);
}

void CellManager::PopStep(const std::vector<CellControl*>& step) {
  // Each chain's cells take its outcome, so the board stays the cells' copy all step long.
  CaptureBoard(board_);
  for (const CellControl* cell : step) PopCaptured(cell->cellNumber);
}

// An earlier cell of the same step can set off a chain that empties this one, so occupancy is
// checked again on the copy. Without it the cell would pop twice and start a further chain.
void CellManager::PopCaptured(int cell) {
  if (board_.cells[static_cast<size_t>(cell)].occupied)
    RunPops([&] { PopBubble(board_, cell, popChain_); });
}

void CellManager::PopBlast(int centre, BlastRule rule) {
  CaptureBoard(board_);
  rule(board_, centre, blast_);
  PopFound(centre, blast_);
}

void CellManager::PopFound(int centre, const BlastEvents& blast) {
  // A blast that reaches nothing returns before RunPops, so it does not raise the combo.
  if (blast.maskHits.empty() && blast.pops.empty()) return;
  RunPops([&] { game::PopBlast(board_, centre, blast, popChain_); });
}

void CellManager::HitMask(int masked, int by) {
  CaptureBoard(board_);
  RunPops([&] { HitMaskFrom(board_, masked, by, popChain_); });
}

// Lends the running counters to popChain_, lets the given rule change them and the board copy,
// then takes them back. The caller must have captured the board just before.
template <class Pops>
void CellManager::RunPops(Pops pops) {
  LevelHost& host = *gameManager;
  // Every chain starts with a pop or a mask hit, and the turn's first one raises the combo.
  host.ComboCountUp();
  // comboCount is read after ComboCountUp, so points in this chain use the raised combo.
  popChain_.groupSize = cellPopCount;
  popChain_.combo = host.comboCount;
  popChain_.pops = host.popCount;
  popChain_.events.clear();
  pops();
  // The counters go back before ShowPops, so whatever it calls sees the totals after the chain.
  cellPopCount = popChain_.groupSize;
  host.popCount = popChain_.pops;
  ShowPops();
}

// Works in two passes: every cell touched by the chain takes its final state before the first
// effect is shown, so no pop is displayed against a half-updated board.
void CellManager::ShowPops() {
  const auto& pool = poolManager->cellControlPool;
  auto take = [&](int i) {
    if (i != BoardCell::kNoCell)
      pool[static_cast<size_t>(i)]->TakeState(board_.cells[static_cast<size_t>(i)]);
  };
  for (const PopEvent& pop : popChain_.events) {
    take(pop.cell);
    take(pop.by);
  }
  for (const PopEvent& pop : popChain_.events) {
    CellControl& cell = *pool[static_cast<size_t>(pop.cell)];
    if (pop.points > 0) gameManager->ScoreUp(pop.points);
    cell.ShowPop(pop);
    // The layer comes from the event because the cell has already taken its state after the pop.
    if (pop.kind == PopEvent::kSpecial) FileForTurn(cell, pop.layer1);
  }
}

void CellManager::FileForTurn(CellControl& popped, int layer1) {
  PoolManager& pools = *poolManager;
  switch (layer1) {
    case kind1::kMorphBomb:
      return pools.morphBombCellControlPool.push_back(&popped);
    case kind1::kGlueBomb:
      return pools.glueBombCellControlPool.push_back(&popped);
    case kind1::kColorBomb:
      return pools.colorBombCellControlPool.push_back(&popped);
    case kind1::kUfo:
      return pools.ufoCellControlPool.push_back(&popped);
    default:
      return;
  }
}

// Plays one sound for the whole step. The first cell with a layer 1 kind decides: an ordinary cell
// followed by ice and then a chain gives the ice sound only, and a kind with no sound of its own
// gives the pop sound.
void CellManager::StepSound(const std::vector<CellControl*>& step) {
  for (CellControl* cell : step) {
    const int k1 = cell->specialBubbleNumber[1];
    if (k1 == kind1::kNone) continue;
    if (k1 == kind1::kIce) return audioManager->IceSoundPlay();
    if (kind1::IsChainSound(k1)) return audioManager->ChainSoundPlay();
    break;
  }
  audioManager->PopSoundPlay();
}

void CellManager::ShowPlusScore(engine::Vec2 worldPosition, int points, engine::Color color) {
  // With no free text the popup is skipped; the score itself is added separately through ScoreUp.
  if (auto* text = PoolManager::FirstFree(poolManager->plusScoreTextPool))
    text->Show(worldPosition, points, color);
}

void CellManager::PlayEffect(std::vector<BoardEffect*>& pool, engine::Vec2 worldPosition,
                             float scale, engine::Color tint, int variant) {
  if (auto* effect = PoolManager::FirstFree(pool)) {
    // Set ahead of Play so that the effect starts with the right variant.
    effect->variant = variant;
    effect->Play(worldPosition, scale, tint);
  }
}

// --- colours on screen ---

void CellManager::MatchAbleCheck() {
  bubbleShooter->bubbleOnColorNumberPool.clear();
  const auto& pool = poolManager->cellControlPool;
  // Both ends are clamped to the pool; an empty pool gives last = -1 and the loop does not run.
  const int last = std::min(bottomCellIndex, static_cast<int>(pool.size()) - 1);
  for (int i = std::max(topCellIndex, 0); i <= last; ++i) {
    const CellControl& cell = *pool[i];
    if (cell.BubbleOn) bubbleShooter->AddBubbleOnColor(cell.colorNumber, cell.specialBubbleNumber);
  }
  bubbleShooter->ColorSet();
}

// --- connectivity ---

void CellManager::CaptureBoard(BoardState& board) const {
  // Cells are stored by pool index, while neighbours and results are given as cell numbers. This
  // works only while each cell's cellNumber equals its index in the pool.
  const auto& pool = poolManager->cellControlPool;
  board.gridSizeX = gameManager->gridSizeX;
  // Counts the rows of the whole pool, not just those the level fills.
  board.gridSizeY = static_cast<int>(pool.size()) / CellControl::kPoolWidth;
  board.topCellIndex = topCellIndex;
  board.bottomCellIndex = bottomCellIndex;
  board.cells.resize(pool.size());
  for (size_t i = 0; i < pool.size(); ++i) {
    const CellControl& cell = *pool[i];
    BoardCell& to = board.cells[i];
    to.occupied = cell.BubbleOn;
    to.color = cell.colorNumber;
    to.kind = cell.specialBubbleNumber;
    to.specialCount = cell.specialCount;
    to.popping = cell.colorPopAdded;
    to.chosen = cell.selected;
    for (size_t k = 0; k < to.around.size(); ++k)
      to.around[k] =
          cell.aroundCellControl[k] ? cell.aroundCellControl[k]->cellNumber : BoardCell::kNoCell;
  }
}

// Refers to the shared copy, which the next capture overwrites; Board returns a separate one that
// can be kept.
BoardState& CellManager::CurrentBoard() {
  CaptureBoard(board_);
  return board_;
}

BoardState CellManager::Board() const {
  BoardState board;
  CaptureBoard(board);
  return board;
}

void CellManager::ShowDrops() {
  LevelHost& host = *gameManager;
  const auto& pool = poolManager->cellControlPool;
  for (const DroppedBubble& drop : drops_) {
    ++host.dropCount;
    host.ScoreUp(drop.points);
    pool[static_cast<size_t>(drop.cell)]->Drop(drop.points);
  }
  // Emptied once shown, so the same drops cannot be scored again.
  drops_.clear();
}

void CellManager::UnconnectedCellCheck() {
  LevelHost& host = *gameManager;
  // Zeroed before and after, so the achievements count only the bubbles dropped by this check, not
  // those of DropLonelyClouds or a cleared level.
  host.dropCount = 0;
  CaptureBoard(board_);
  DropUnheld(board_, drops_);
  ShowDrops();

  if (host.dropCount > 0) {
    const int total = keys::Add(engine().Prefs(), keys::kTotalDrop, host.dropCount);
    ReportAchievement(DropAchievement(host.dropCount));
    ReportAchievement(TotalDropAchievement(total));
    // Counts checks in a row that dropped something; one check without a drop starts it again from
    // 0.
    ++comboDrop;
    ReportAchievement(ComboDropAchievement(comboDrop));
  } else {
    comboDrop = 0;
  }
  host.dropCount = 0;
}

// Returns the shared listCells_, so the result holds only until the next call.
const std::vector<int>& CellManager::Numbers(const std::vector<CellControl*>& list) {
  listCells_.clear();
  for (const CellControl* cell : list) listCells_.push_back(cell->cellNumber);
  return listCells_;
}

void CellManager::DropLonelyClouds() {
  const std::vector<int>& clouds = Numbers(poolManager->cloudCellControlPool);
  CaptureBoard(board_);
  game::DropLonelyClouds(board_, clouds, drops_);
  ShowDrops();
}

// --- end-of-turn steps ---

int CellManager::FindWebGroups() {
  CaptureBoard(board_);
  game::FindWebGroups(board_, PoolManager::kWebGroups, webGroups_);
  const auto& cells = poolManager->cellControlPool;
  auto& lists = poolManager->webCellControlPool;
  // Lists beyond the number of groups found are emptied as well, so no group of an earlier turn
  // lingers.
  for (size_t g = 0; g < lists.size(); ++g) {
    lists[g].clear();
    if (static_cast<int>(g) >= webGroups_.count) continue;
    for (int i : webGroups_.groups[g]) lists[g].push_back(cells[static_cast<size_t>(i)]);
  }
  return webGroups_.count;
}

// Runs one rule over the cells of a kind list. The rule edits the board copy and reports the
// changed cells; only those take the new state and are then redrawn by show. Returns how many
// changed.
template <class Step, class Show>
int CellManager::RunTurnStep(const std::vector<CellControl*>& list, Step step, Show show) {
  const std::vector<int>& cells = Numbers(list);
  CaptureBoard(board_);
  changed_.clear();
  step(board_, cells, changed_);
  for (int i : changed_) {
    const BoardCell& now = board_.cells[static_cast<size_t>(i)];
    CellControl& cell = *poolManager->cellControlPool[static_cast<size_t>(i)];
    cell.TakeState(now);
    show(cell);
  }
  return static_cast<int>(changed_.size());
}

int CellManager::CountDownCounters() {
  return RunTurnStep(poolManager->counterCellControlPool, game::CountDown,
                     [](CellControl& cell) { cell.CellSet(); });
}

int CellManager::FlipCurtains() {
  return RunTurnStep(poolManager->curtainCellControlPool, game::FlipCurtains,
                     [](CellControl& cell) { cell.ShowCurtain(); });
}

int CellManager::RemoveBrokenMasks() {
  return RunTurnStep(poolManager->maskCellControlPool, game::RemoveBrokenMasks,
                     [](CellControl& cell) { cell.ShowLayer1(); });
}

int CellManager::DropAchievement(int dropCount) {
  static constexpr int kThresholds[] = {5, 10, 20, 30};
  return HighestReached(dropCount, kThresholds, 32);
}

// The numbers run from 36 to 44: a total of 1200 passes 100, 500 and 1000 and gives 38. The same
// number is reported at each further drop until the next threshold is reached.
int CellManager::TotalDropAchievement(int totalDrop) {
  static constexpr int kThresholds[] = {100,   500,    1000,   5000,   10000,
                                        50000, 100000, 500000, 1000000};
  return HighestReached(totalDrop, kThresholds, 36);
}

int CellManager::ComboDropAchievement(int comboDrops) {
  static constexpr int kThresholds[] = {5, 10, 20, 30};
  return HighestReached(comboDrops, kThresholds, 62);
}

void CellManager::ReportAchievement(int number) {
  // 0 means that no threshold was reached, so nothing is reported.
  if (number > 0 && reportAchievement) reportAchievement(number);
}

// --- scrolling and the visible range ---

int CellManager::Get_Last_Bubble() const {
  // Counts cells for which IsColored holds rather than all occupied ones, so the result can be 0
  // while bubbles remain on the board.
  int count = 0;
  for (const CellControl* cell : poolManager->cellControlPool) count += cell->IsColored();
  return count;
}

bool CellManager::AnimatorIsPlaying() const {
  return bubbleShooter && bubbleShooter->SwapAnimationPlaying();
}

void CellManager::CellBoxPositionSet(bool gameStart) {
  // A scroll still running is stopped first, or two routines would move the camera at once.
  StopCoroutine(ieCellBoxMoveRoutine);
  engine().SeedGameRandomFromClock();
  LevelHost& host = *gameManager;
  const auto& pool = poolManager->cellControlPool;
  const int size = static_cast<int>(pool.size());
  // Searches from the end of the pool, so the first occupied cell is in the lowest filled row. If
  // none is occupied, the bottom members keep their earlier values.
  for (int i = size - 1; i >= 0; --i) {
    if (!pool[i]->BubbleOn) continue;
    // Rounds up to the last level column of that row: in a 9-column level a bubble in row 3 gives
    // 3 x kPoolWidth + 8. The camera still follows the bubble itself, kept in
    // bottomBubbleTransform.
    bottomCellIndex = (i / CellControl::kPoolWidth) * CellControl::kPoolWidth + host.gridSizeX - 1;
    if (host.isPixelLevel && !isLandscapePreview && bottomCellIndex < bottomSquareIndex)
      bottomCellIndex = bottomSquareIndex;
    bottomCellIndex = std::clamp(bottomCellIndex, 0, size - 1);
    bottomCell = pool[bottomCellIndex];
    bottomBubbleTransform = pool[i];
    break;
  }
  topCellIndex = 0;
  topCell = size > 0 ? pool[0] : nullptr;
  if (topCell && bottomCell)
    host.totalLines = static_cast<int>(std::nearbyint(
        (topCell->node().WorldPosition().y - bottomCell->node().WorldPosition().y) / 0.866f + 1));

  const int left = Get_Last_Bubble();
  host.SetMissionLabel(left);
  // Once no coloured bubble is left, the rest is dropped and the top cell becomes the scroll
  // target. LevelClear comes before the ten-moves notice, which is held back when host.clear is
  // set.
  if (left == 0) {
    CaptureBoard(board_);
    DropAll(board_, drops_);
    ShowDrops();
    bottomBubbleTransform = topCell;
    host.LevelClear();
  }
  if (bubbleShooter->leftBubbleCount == 10 && !host.clear) host.ShowMove10();
  ieCellBoxMoveRoutine = StartCoroutine(cellBoxMoveRoutine(gameStart), "cellBoxMoveRoutine");
}

engine::Routine CellManager::cellBoxMoveRoutine(bool gameStart) {
  LevelHost& host = *gameManager;
  Shooter& shooter = *bubbleShooter;
  if (gameStart) startCameraPosition = {};
  cellSpeedMultifier = gameStart && host.isPixelLevel ? 2.f : 1.f;
  // In these levels the camera may not rise above where the opening scroll ended. During the
  // opening scroll itself the limit is 0, as startCameraPosition has just been reset.
  const bool capAtStart = host.isPixelLevel && !isLandscapePreview;
  while (bottomBubbleTransform && cameraTransform) {
    const engine::Vec2 camera = cameraTransform->WorldPosition();
    // The bubble's height relative to its resting line in the view. With the bubble at -5, the
    // camera at 0 and bottomCellheight -3, d is -2 and the camera moves down. A vertical step over
    // 0.433, twice kSettleDistance, could jump across the resting band.
    const float d = bottomBubbleTransform->node().WorldPosition().y - (camera.y + bottomCellheight);
    if (std::abs(d) <= kSettleDistance) break;
    shooter.ShootAbleFalse();
    shooter.ShootingTrue();
    cellMove = true;
    if (d <= 0) {
      cameraTransform->SetWorldPosition(camera - cellBoxMoveValue * cellSpeedMultifier);
    } else if (camera.y < cameraMaxPosition && (!capAtStart || camera.y < startCameraPosition.y)) {
      cameraTransform->SetWorldPosition(camera + cellBoxMoveValue);
    } else {
      // The camera is at its upper limit and d can shrink no further; without this the loop would
      // never end.
      break;
    }
    co_await engine::NextFrame{};
  }

  if (gameStart && cameraTransform) startCameraPosition = cameraTransform->WorldPosition();
  borderTopCell = borderPointDown ? borderPointDown->WorldPosition().y : 0;
  const auto& pool = poolManager->cellControlPool;
  // Walks up from the bottom to the first cell at or above the border; the cell after it becomes
  // the top. If cell 20 is that cell, topCellIndex is 21. If none is found, the 0 set by
  // CellBoxPositionSet stays.
  for (int i = std::min(bottomCellIndex, static_cast<int>(pool.size()) - 1); i >= 0; --i) {
    if (pool[i]->node().WorldPosition().y < borderTopCell) continue;
    if (i + 1 < static_cast<int>(pool.size())) {
      topCellIndex = i + 1;
      topCell = pool[i + 1];
    }
    break;
  }
  if (host.showLog)
    engine::log::Info("topCell : {0} / bottomCell : {1}", topCellIndex, bottomCellIndex);
  cellMove = false;
  // Has to follow the search above, since it reads only cells from topCellIndex to
  // bottomCellIndex.
  MatchAbleCheck();
  if (bubbleShooterTransform && cameraTransform)
    bubbleShooterTransform->SetParent(*cameraTransform, true);

  while (AnimatorIsPlaying()) co_await engine::NextFrame{};

  // Shooting opens only after the scroll and any swap animation are over.
  shooter.ShootAbleTrue();
  shooter.ShootingFalse();
  // Runs once per game start: the flag is cleared here, so later scrolls skip it.
  if (host.isGameStarting) {
    shooter.specialBubbleNumber = item::kNone;
    shooter.ShootReady();
    host.isGameStarting = false;
    engine::log::Info("===== GAME START : {0} =====", host.level);
  }
}

void CellManager::LaserPop(const BlastEvents& beam) {
  CaptureBoard(board_);
  // The beam marks afresh what it reaches: what it leaves is not popping.
  for (const auto* left : {&beam.maskHits, &beam.stays})
    for (int i : *left) {
      board_.cells[static_cast<size_t>(i)].popping = false;
      poolManager->cellControlPool[static_cast<size_t>(i)]->TakeState(
          board_.cells[static_cast<size_t>(i)]);
    }
  // The beam has no centre cell, so kNoCell is passed in its place.
  PopFound(BoardCell::kNoCell, beam);
}

}  // namespace game

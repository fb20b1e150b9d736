/*
 * Shows one cell of the board and plays out the landing of a shot on it. BubblePlace is the way
 * in: it settles a neighbouring black hole, then clouds and masks, then either runs the shooter's
 * item or looks for a colour match. Searches and pops go through the cell manager by cell number,
 * and ShowPop turns the resulting events into scores, effects and new pictures. The fields here
 * are what the cell displays: TakeState or SetFromCode fills them, and nothing changes on screen
 * until CellSet redraws from them.
 */
#include "board/CellControl.h"

#include <algorithm>

#include "board/BoardContext.h"
#include "board/BoardEffects.h"
#include "board/BoardState.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/DropBubbleControl.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "board/Shooter.h"
#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// Five steps of 0.05 carry the pictures 0.25 out along the direction, and five equal steps bring
// them back.
constexpr float kBounceStep = 0.05f;
constexpr int kBounceFrames = 5;
// Variants of the special-bubble effect pool used for the items' blasts.
constexpr int kBombEffectVariant = 5;
constexpr int kLightningEffectVariant = 6;

engine::SpriteRenderer& AddPicture(engine::Node& parent, const char* name, int order) {
  auto& renderer = parent.AddChild(name).AddComponent<engine::SpriteRenderer>();
  renderer.orderInLayer = order;
  return renderer;
}

}  // namespace

// The bubble pictures share one child node so that a bounce can move them while the cell's own
// node, whose position places effects and neighbours, stays put. The outline hangs outside that
// child, so it does not bounce.
CellControl& CellControl::Create(engine::Node& node) {
  engine::Node& pictures = node.AddChild("Pictures");
  auto& cell = node.AddComponent<CellControl>();
  cell.cellSpriteRendererTransform = &pictures;
  cell.cellSpriteRenderer_0 = &AddPicture(pictures, "Bubble_0", 0);
  cell.cellSpriteRenderer_1 = &AddPicture(pictures, "Bubble_1", 1);
  cell.specialCellSpriteRenderer_0 = &AddPicture(pictures, "Special_0", 2);
  cell.specialCellSpriteRenderer_1 = &AddPicture(pictures, "Special_1", 3);
  cell.counterSprite = &AddPicture(pictures, "Counter", 4);
  engine::Node& outline = node.AddChild("OutLine");
  AddPicture(outline, "Picture", 5).SetSprite("Cell_Outline");
  outline.SetActive(false);
  cell.outLine = &outline;
  return cell;
}

// Has to run before a redraw or a landing, since those use the pointers without checking them.
void CellControl::Link(const BoardContext& links) {
  gameManager = links.levelHost;
  poolManager = links.pools;
  resourceManager = links.resources;
  cellManager = links.cellManager;
  cellMaker = links.cellMaker;
  audioManager = links.audio;
  bubbleShooter = links.boardShooter;
}

// Needs cellNumber set and a pool ordered by cell number, because the neighbour numbers index it
// directly. Passing the pool's size keeps those indices in range.
void CellControl::AroundCellSet(const std::vector<CellControl*>& pool, int lastLine) {
  const auto around = HoneycombNeighbours(cellNumber, lastLine, static_cast<int>(pool.size()));
  for (size_t k = 0; k < around.size(); ++k)
    aroundCellControl[k] = around[k] == BoardCell::kNoCell ? nullptr : pool[around[k]];
}

// Copies the data without redrawing. CellSet clears selected, so a chosen mark taken here lasts
// only until the next redraw.
void CellControl::TakeState(const BoardCell& cell) {
  BubbleOn = cell.occupied;
  colorNumber = cell.color;
  specialBubbleNumber = cell.kind;
  specialCount = cell.specialCount;
  colorPopAdded = cell.popping;
  selected = cell.chosen;
}

// An empty cell answers false even if it still holds an old colour number.
bool CellControl::IsColored() const {
  return BubbleOn &&
         (specialBubbleNumber[0] == kind0::kNormal || specialBubbleNumber[0] == kind0::kDuet);
}

// Redraws from the fields alone, clearing what the previous bubble may have left. It also resets
// secondBubblePop and selected, so it is more than a repaint.
void CellControl::CellSet() {
  const ResourceManager& res = *resourceManager;
  counterSprite->sprite = nullptr;
  if (blackHole) blackHole->SetActive(false);
  if (BubbleOn) {
    const int k0 = specialBubbleNumber[0], k1 = specialBubbleNumber[1];
    cellSpriteRenderer_0->sprite = nullptr;
    cellSpriteRenderer_1->sprite = nullptr;
    specialCellSpriteRenderer_0->sprite = nullptr;
    if (k0 == kind0::kBlackHole) {
      // The black hole's node is built the first time this cell needs one, then only switched on
      // and off.
      if (!blackHole) {
        blackHole = &node().AddChild("BlackHole");
        if (res.blackHoleTemplate) res.blackHoleTemplate(*blackHole);
        blackHole->SetAsLastSibling();
      }
      blackHole->SetActive(true);
    } else if (k0 == kind0::kDuet || k0 == kind0::kNormal) {
      cellSpriteRenderer_0->sprite = res.Bubble(colorNumber[0]);
      if (k0 == kind0::kDuet) cellSpriteRenderer_1->sprite = res.Duet(colorNumber[1]);
    } else {
      specialCellSpriteRenderer_0->sprite = res.Special0(k0);
    }
    specialCellSpriteRenderer_1->sprite = Layer1Picture();
    // Kind 5 shows picture 1 and kind 13 shows picture 9.
    if (kind1::IsCounter(k1)) counterSprite->sprite = res.Counter(k1 - 4);
  } else {
    cellSpriteRenderer_0->sprite = nullptr;
    cellSpriteRenderer_1->sprite = nullptr;
    specialCellSpriteRenderer_0->sprite = nullptr;
    specialCellSpriteRenderer_1->sprite = nullptr;
  }
  secondBubblePop = false;
  selected = false;
}

const engine::Sprite* CellControl::Layer1Picture() const {
  const ResourceManager& res = *resourceManager;
  switch (const int k1 = specialBubbleNumber[1]) {
    case kind1::kCurtain:
      return res.Special2(specialCount == 1 ? 1 : 0);
    // Counts 0, 1 and 2 give pictures 2, 3 and 4. The clamp brings -1 up to picture 2 and the
    // broken 9 down to picture 4.
    case kind1::kMask:
      // Broken (9) keeps the last picture until the turn takes the mask off.
      return res.Special2(2 + std::clamp(specialCount, 0, 2));
    // A counter has no picture in this layer because CellSet draws it on counterSprite.
    default:
      return kind1::IsCounter(k1) ? nullptr : res.Special1(k1);
  }
}

// Parses into a fresh cell first, so a malformed code leaves this one untouched. The caller still
// has to redraw.
bool CellControl::SetFromCode(std::string_view code) {
  BoardCell cell;
  if (!ReadCellCode(code, cell)) return false;
  BubbleOn = cell.occupied;
  specialBubbleNumber = cell.kind;
  colorNumber = cell.color;
  specialCount = cell.specialCount;
  return true;
}

// --- arrival ---

void CellControl::BubblePlace() {
  Shooter& shooter = *bubbleShooter;
  const int item = shooter.specialBubbleNumber;
  // An item shot does not occupy the cell; only an ordinary bubble does.
  if (item == item::kNone) BubbleOn = true;
  Bounce(shooter.lastGuideVector);
  AroundBounce();
  cellManager->lastLandCellControl = this;

  // A black hole next to the landing swallows the shot: nothing else happens.
  CellControl* hole = nullptr;
  // With several black holes around, the last in neighbour order takes the shot.
  for (CellControl* n : aroundCellControl)
    if (n && n->BubbleOn && n->specialBubbleNumber[0] == kind0::kBlackHole) hole = n;
  // The cell is emptied again and the turn handed on before clouds, masks or matches are looked
  // at.
  if (hole) {
    cellManager->blackHoleTransform = &hole->node();
    blackHoleInsert = true;
    BubbleOn = false;
    CellSet();
    audioManager->BlackHoleSoundPlay();
    // Without a free falling bubble only the animation is missed. The colour comes from the
    // shooter because this cell has not taken it yet.
    if (auto* drop = PoolManager::FirstFree(poolManager->dropBubblePool)) {
      drop->itemPicture = item;
      drop->Launch(node().WorldPosition(), BubbleLook{{-1, -1}, -1, shooter.shootBubbleColor, -1},
                   DropBubbleControl::kBlackHole);
    }
    gameManager->NextTurn(false);
    return;
  }

  // Clouds go before the match is searched, whichever item was shot.
  cellManager->oneTimePopCount = 0;
  for (CellControl* n : aroundCellControl) {
    if (!n || !n->BubbleOn || n->specialBubbleNumber[0] != kind0::kCloud) continue;
    ++cellManager->cellPopCount;
    n->Pop();
    audioManager->CloudSoundPlay();
  }
  // A bomb or lightning is left out because its blast finds the masks in its area itself.
  if (item == item::kNone || item == item::kRainbow)
    for (CellControl* n : aroundCellControl)
      if (n && n->BubbleOn && n->specialBubbleNumber[1] == kind1::kMask) UpdateMaskState(*n, false);

  if (item != item::kNone) {
    SpecialBubblePop(item);
    return;
  }
  colorNumber = {shooter.shootBubbleColor, -1};
  specialBubbleNumber = {kind0::kNormal, kind1::kNone};
  CellSet();
  GlueColorPop();

  // Glue under a chain, ice or web counts too. The check comes after GlueColorPop, so it sees the
  // neighbours as they are by then.
  bool glue = false;
  for (CellControl* n : aroundCellControl)
    glue = glue || (n && n->BubbleOn && kind1::IsGlued(n->specialBubbleNumber[1]));
  if (glue)
    audioManager->GlueSoundPlay();
  else
    audioManager->BubbleSoundPlay();
}

// --- matching (the search runs on the board's data) ---

void CellControl::GlueColorPop() {
  // The first search leaves out glued bubbles of the landed colour, and ColorPop's second search
  // lets them in. Counting the landed bubble, one free match plus one glued gives 2, then 3, and
  // pops; a landing that touches only glued matches stays at 1 and the turn passes.
  cellManager->cellPopCount = cellManager->FindMatch(*this, true);
  if (cellManager->cellPopCount >= 2)
    ColorPop();
  else
    gameManager->NextTurn(false);
}

void CellControl::ColorPop() {
  // Replaces the count, so clouds popped on landing do not help to reach three.
  cellManager->cellPopCount = cellManager->FindMatch(*this, false);
  if (cellManager->cellPopCount >= 3)
    cellManager->ColorPop();
  else
    gameManager->NextTurn(false);
}

// --- popping (decided on the board's data) ---

void CellControl::Pop() {
  // Changes no field here; the outcome is displayed through ShowPop.
  cellManager->PopCell(cellNumber);
}

// Scores are shown before CellSet, while the fields still describe the bubble being popped.
void CellControl::ShowPop(const PopEvent& pop) {
  switch (pop.kind) {
    case PopEvent::kPeeled:
      PopScoreUp(pop.points, engine::Color::White(), specialBubbleNumber[1]);
      return CellSet();
    case PopEvent::kIced:
      return CellSet();
    case PopEvent::kLightning:
      return ShowLightning();
    case PopEvent::kLightningDone:
      return audioManager->SpecialBubbleSoundPlay(item::kLightning);
    case PopEvent::kMaskHit:
      return ShowMaskHit(pop.points, pop.by);
    case PopEvent::kSpecial:
      // No redraw here: the bubble empties right after its layer scores, and kEmptied redraws it
      // then.
      return PopScoreUp(pop.points, Tint(PassedColor()), pop.layer1);
    case PopEvent::kEmptied:
      PopScoreUp(pop.points, Tint(PassedColor()), specialBubbleNumber[1]);
      return CellSet();
  }
}

void CellControl::PopScoreUp(int upScore, engine::Color color, int layer1) {
  const engine::Vec2 at = node().WorldPosition();
  Shooter& shooter = *bubbleShooter;
  // During a rainbow the effect is white and sized by the shot bubble, but the score text keeps
  // the given colour.
  if (shooter.IsRainbowEffect)
    cellManager->PlayEffect(poolManager->rainboPopEffectPool, at, shooter.shotBubbleScale.x,
                            engine::Color::White());
  else
    cellManager->PlayEffect(poolManager->bubblePopEffectPool, at, 1, color);
  // Covers layers 26 to 29, the three bombs and the UFO; a plain morph (25) gets no extra burst.
  if (layer1 >= kind1::kMorphBomb && layer1 <= kind1::kUfo) PlayEffectBS3(4, true);
  ScoreText(upScore, color);
}

void CellControl::ScoreText(int points, engine::Color color) {
  // Zero points show no text and add nothing.
  if (points <= 0) return;
  cellManager->ShowPlusScore(node().WorldPosition(), points, color);
  gameManager->DisplayScoreUp(points);
}

// --- items ---

void CellControl::SpecialBubblePop(int num) {
  switch (num) {
    case item::kRainbow:
      // Adds to the count, so clouds popped on landing stay in it: 2 clouds and a result of 5 make
      // 7. Returning here skips the shared ending below, leaving the rest to the cell manager.
      cellManager->cellPopCount += cellManager->FindRainbowMatch(*this);
      cellManager->ColorPop();
      return;
    case item::kBomb:
      gameManager->VibrationSuccess();
      PlayEffectBS3(kBombEffectVariant, false);
      cellManager->PopBlast(cellNumber, FindBombBlast);
      break;
    case item::kLightning:
      ShowLightning();
      cellManager->PopBlast(cellNumber, FindLightningBlast);
      break;
    // An item without a case above only plays its sound: nothing pops and the turn is not advanced
    // here.
    default:
      audioManager->SpecialBubbleSoundPlay(num);
      return;
  }
  gameManager->NextTurn(true);
  audioManager->SpecialBubbleSoundPlay(num);
}

// Plays no sound, since both users do so afterwards: the item at the end of SpecialBubblePop, a
// popped lightning bubble at kLightningDone.
void CellControl::ShowLightning() {
  gameManager->VibrationMedium();
  PlayEffectBS3(kLightningEffectVariant, false);
}

// Pops nothing and only switches outlines on. The first empty step ends the group, as each step
// grows from the one before.
void CellControl::RainbowPopOutLineCheck() {
  cellManager->FindRainbowMatch(*this);
  for (const auto& step : poolManager->colorPopCellPool) {
    if (step.empty()) break;
    for (CellControl* cell : step) cell->outLine->SetActive(true);
  }
}

// --- effects ---

engine::Color CellControl::Tint(int color) const {
  return resourceManager->ColorOf(color);
}

void CellControl::PlayEffectBS3(int index, bool changeColor) {
  cellManager->PlayEffect(poolManager->BS3_popEffectPool, node().WorldPosition(), 1,
                          changeColor ? Tint(colorNumber[0]) : engine::Color::White(), index);
}

void CellControl::Bounce(engine::Vec2 dir) {
  // A switched-off cell (outside a narrow level) shows nothing to nudge.
  if (!node().ActiveInHierarchy()) return;
  // The routine moves by relative steps, so an unfinished bounce must be stopped and the pictures
  // centred, or they would come to rest off the cell.
  StopCoroutine(bounce_);
  cellSpriteRendererTransform->SetLocalPosition({});
  bounce_ = StartCoroutine(BounceRoutine(dir.Normalized()), "BounceRoutine");
}

// Pushes each neighbour directly away from this cell, empty ones included.
void CellControl::AroundBounce() {
  const engine::Vec2 here = node().LocalPosition();
  for (CellControl* n : aroundCellControl)
    if (n) n->Bounce(n->node().LocalPosition() - here);
}

engine::Routine CellControl::BounceRoutine(engine::Vec2 dir) {
  for (int sign : {1, -1})
    for (int f = 0; f < kBounceFrames; ++f) {
      cellSpriteRendererTransform->SetLocalPosition(cellSpriteRendererTransform->LocalPosition() +
                                                    dir * (kBounceStep * sign));
      co_await engine::NextFrame{};
    }
}

// --- falling ---

void CellControl::Drop(int points) {
  // If the pool has no free bubble, the points are added at once; otherwise this method does not
  // use them.
  if (auto* drop = PoolManager::FirstFree(poolManager->dropBubblePool)) {
    const bool duet = specialBubbleNumber[0] == kind0::kDuet;
    drop->itemPicture = item::kNone;
    drop->Launch(node().WorldPosition(),
                 BubbleLook{specialBubbleNumber, specialCount, colorNumber[0],
                            duet ? colorNumber[1] : -1, blackHole && blackHole->ActiveSelf()},
                 DropBubbleControl::kDropped);
  } else {
    gameManager->DisplayScoreUp(points);
  }
  CollectDroppedBubble(*gameManager, *bubbleShooter);
  // Emptying comes last because the look passed to Launch reads the kinds, the colours and the
  // black hole's active state, which CellSet switches off.
  BubbleOn = false;
  CellSet();
}

}  // namespace game

// How the transforming bubbles show their rules: the morph's colour change, the morph bomb's
// blast, and the glue bomb, colour bomb and UFO, whose effects fly from the popped bomb to
// targets drawn at random among the visible bubbles. The choice and each change are decided on
// the board's data (BoardState.cpp); a target changes only when its effect arrives.

#include <algorithm>

#include "board/BoardEffects.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// The glue and colour bombs each ask for this many targets; the UFO asks for one.
constexpr int kBombTargets = 6;
constexpr int kChangedEffect = 3;
constexpr int kRandomChangeSound = 2, kGlueSound = 4, kGivenChangeSound = 5, kUfoSound = 6;
constexpr int kGlueFlight = 0, kColorFlight = 1, kUfoFlight = 2;
// World distance at which a flight counts as landed. A step covers only a share of the gap left,
// so without this margin an effect could keep closing in and not arrive.
constexpr float kLandDistance = 0.1f;
constexpr engine::Color kGlueTrail{0.75f, 0.95f, 0.3f, 1};

}  // namespace

// --- recolouring ---

void CellControl::ChangeColor(bool isRandom, bool isDuet, int newColor1, int newColor2) {
  // The change is made on a fresh capture of the board, then taken back into the cell. When the
  // rule reports no change, the cell keeps its state, and no sound or new picture follows.
  BoardState& board = cellManager->CurrentBoard();
  const bool changed = isRandom
                           ? RecolorAtRandom(board, cellNumber, isDuet, engine().GameRandom())
                           : Recolor(board, cellNumber, newColor1, isDuet ? newColor2 : kNoColor);
  if (!changed) return;
  TakeState(board.cells[static_cast<size_t>(cellNumber)]);
  ShowRecolor(isRandom ? kRandomChangeSound : kGivenChangeSound, isDuet);
}

// Reads the cell's own colour numbers, so TakeState must come first. Without duet the second
// picture is left as it is.
void CellControl::ShowRecolor(int sound, bool duet) {
  audioManager->BS3_SoundPlay(sound);
  cellSpriteRenderer_0->sprite = resourceManager->Bubble(colorNumber[0]);
  if (duet) cellSpriteRenderer_1->sprite = resourceManager->Duet(colorNumber[1]);
}

void CellControl::ChangeAroundColorsRandom() {
  BoardState& board = cellManager->CurrentBoard();
  // The list is a reused member, emptied so that cells from an earlier call are not shown again.
  recolored_.clear();
  RecolorAround(board, cellNumber, engine().GameRandom(), recolored_);
  for (int i : recolored_) {
    CellControl& cell = *poolManager->cellControlPool[static_cast<size_t>(i)];
    cell.TakeState(board.cells[static_cast<size_t>(i)]);
    cell.ShowRecolor(kRandomChangeSound, false);
    cell.PlayEffectBS3(kChangedEffect, true);
  }
}

// --- target choice ---

const std::vector<CellControl*>& CellControl::SelectRandomNormalBubbles(int count,
                                                                        int exceptColor) {
  BoardState& board = cellManager->CurrentBoard();
  ChoosePlainBubbles(board, count, exceptColor, engine().GameRandom(), targets_);
  return TakeChosen();
}

const std::vector<CellControl*>& CellControl::SelectRandomBlanks(int count) {
  BoardState& board = cellManager->CurrentBoard();
  ChooseBlanks(board, count, engine().GameRandom(), targets_);
  return TakeChosen();
}

// Turns the chosen numbers into cells and marks each as selected; the flight routines take the
// mark off when their flight is over. The list returned is this cell's own member, overwritten by
// its next choice.
const std::vector<CellControl*>& CellControl::TakeChosen() {
  selectedCells.clear();
  for (int i : targets_.chosen) {
    CellControl* cell = poolManager->cellControlPool[static_cast<size_t>(i)];
    cell->selected = true;
    selectedCells.push_back(cell);
  }
  return selectedCells;
}

// --- the bombs' turn ---

void CellControl::ThrowGlue() {
  // Read once, so all the flights start from the same point. The exception -1 is no colour number,
  // so no colour is left out of the draw.
  const engine::Vec2 from = node().WorldPosition();
  for (CellControl* target : SelectRandomNormalBubbles(kBombTargets, -1))
    target->GlueBomb_Pop(from);
}

void CellControl::ThrowColor() {
  const engine::Vec2 from = node().WorldPosition();
  // The bomb's own first colour is the exception: recolouring a bubble that already has it would
  // waste a target.
  for (CellControl* target : SelectRandomNormalBubbles(kBombTargets, colorNumber[0]))
    target->ColorBomb_Pop(colorNumber[0], colorNumber[1], from);
}

void CellControl::LaunchUfo() {
  const engine::Vec2 from = node().WorldPosition();
  engine::Random& random = engine().GameRandom();
  for (CellControl* target : SelectRandomBlanks(1)) {
    const int color1 = random.Range(0, kColors);
    // Only a UFO with a second colour makes a duet; -1 marks a single-coloured bubble all the way
    // to CO_UFO_POP.
    const int color2 = colorNumber[1] >= 0 ? OtherColor(random, color1) : -1;
    target->UFO_POP(color1, color2, from);
  }
}

// --- the flights ---

void CellControl::GlueBomb_Pop(engine::Vec2 fromPosition) {
  // The routine runs on the target, not on the bomb, so the mark, the bubble check and the
  // position it reads are the target's. An inactive cell starts no flight.
  if (node().ActiveInHierarchy()) StartCoroutine(CO_GlueBomb_POP(fromPosition), "CO_GlueBomb_POP");
}

void CellControl::ColorBomb_Pop(int color1, int color2, engine::Vec2 fromPosition) {
  if (node().ActiveInHierarchy())
    StartCoroutine(CO_ColorBomb_POP(color1, color2, fromPosition), "CO_ColorBomb_POP");
}

void CellControl::UFO_POP(int color1, int color2, engine::Vec2 fromPosition) {
  // The bubble is placed inside the routine, so an inactive cell gets neither flight nor bubble.
  if (node().ActiveInHierarchy())
    StartCoroutine(CO_UFO_POP(color1, color2, fromPosition), "CO_UFO_POP");
}

void CellControl::ChangeToGlue() {
  // Captured on arrival rather than at the throw, so whatever changed during the flight is in the
  // board the glue is applied to.
  BoardState& board = cellManager->CurrentBoard();
  GlueBubble(board, cellNumber);
  TakeState(board.cells[static_cast<size_t>(cellNumber)]);
  specialCellSpriteRenderer_1->sprite = resourceManager->Special1(kind1::kGlue);
  PlayEffectBS3(kChangedEffect, true);
  audioManager->BS3_SoundPlay(kGlueSound);
  gameManager->VibrationLight();
}

engine::Routine CellControl::CO_GlueBomb_POP(engine::Vec2 fromPosition) {
  co_await Co_FlyEffect(kGlueFlight, fromPosition, kGlueTrail, nullptr, nullptr);
  selected = false;
  // The bubble may have fallen while the glue flew.
  if (BubbleOn) ChangeToGlue();
}

engine::Routine CellControl::CO_ColorBomb_POP(int color1, int color2, engine::Vec2 fromPosition) {
  co_await Co_FlyEffect(kColorFlight, fromPosition, Tint(color1), nullptr, nullptr);
  // Cleared before the bubble check, so a target that fell during the flight loses its mark too.
  selected = false;
  if (!BubbleOn) co_return;
  ChangeColor(false, color2 >= 0, color1, color2);
  PlayEffectBS3(kChangedEffect, true);
  gameManager->VibrationLight();
}

engine::Routine CellControl::CO_UFO_POP(int color1, int color2, engine::Vec2 fromPosition) {
  // The new bubble holds its cell from the start, unseen until its effect lands.
  const bool duet = color2 >= 0;
  BoardState& board = cellManager->CurrentBoard();
  PlaceUfoBubble(board, cellNumber, color1, color2);
  TakeState(board.cells[static_cast<size_t>(cellNumber)]);
  // All five pictures are blanked, so nothing an earlier bubble left in them shows during the
  // flight.
  for (engine::SpriteRenderer* picture :
       {cellSpriteRenderer_0, cellSpriteRenderer_1, specialCellSpriteRenderer_0,
        specialCellSpriteRenderer_1, counterSprite})
    picture->sprite = nullptr;
  // The effect carries the same pictures the cell takes on landing, so what flies is what appears.
  const engine::Sprite* picture0 = resourceManager->Bubble(color1);
  const engine::Sprite* picture1 = duet ? resourceManager->Duet(color2) : nullptr;
  audioManager->BS3_SoundPlay(kUfoSound);
  co_await Co_FlyEffect(kUfoFlight, fromPosition, Tint(color1), picture0, picture1);
  selected = false;
  // If the new bubble is gone by now, its pictures stay blank.
  if (!BubbleOn) co_return;
  cellSpriteRenderer_0->sprite = picture0;
  cellSpriteRenderer_1->sprite = picture1;
  PlayEffectBS3(kChangedEffect, true);
  gameManager->VibrationLight();
}

engine::Routine CellControl::Co_FlyEffect(int variant, engine::Vec2 fromPosition,
                                          engine::Color tint, const engine::Sprite* picture0,
                                          const engine::Sprite* picture1) {
  // With no free effect the routine ends at once, and the waiting caller applies its change
  // without a flight.
  BoardEffect* effect = PoolManager::FirstFree(poolManager->BS3_expandEffectPool);
  if (!effect) co_return;
  currentEffect = effect;
  expandObject = &effect->node();
  effect->Launch(fromPosition, variant, tint, picture0, picture1);
  // The target is read every step: the board may scroll under the flight.
  engine::Node& flight = effect->node();
  // The flight also ends when something else switches the effect off.
  while (flight.ActiveSelf() &&
         (node().WorldPosition() - flight.WorldPosition()).Length() >= kLandDistance) {
    co_await engine::WaitSeconds{effectWaitTime};
    // The cap at 1 lets a long frame land exactly on the target instead of beyond it. With a share
    // of 0.5, a gap of 1 shrinks to 0.5, 0.25, 0.125 and 0.0625, so the effect lands after four
    // steps.
    const float share = std::min(1.f, effectSpeed * engine().GetTime().DeltaTime());
    const engine::Vec2 at = flight.WorldPosition();
    flight.SetWorldPosition(at + (node().WorldPosition() - at) * share);
  }
  effect->Land();
  currentEffect = nullptr;
  expandObject = nullptr;
}

}  // namespace game

#pragma once
// One fixed slot of the honeycomb. A bubble is not an object: it is the state of the slot it
// occupies (occupancy, one or two colours, a kind in each of two layers, a state counter).

#include <array>
#include <string_view>
#include <vector>

#include "board/BoardContext.h"
#include "board/BoardState.h"
#include "board/BubbleKinds.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Node;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

class LevelHost;
class PoolManager;
class ResourceManager;
class CellManager;
class CellMaker;
class AudioManager;
class Shooter;
class BoardEffect;

class CellControl : public engine::Component {
 public:
  // Neighbour directions, the order of aroundCellControl.
  enum Around { kLeft = 0, kRight, kLowerLeft, kLowerRight, kUpperLeft, kUpperRight };
  static constexpr int kPoolWidth = 11;

  int cellNumber = 0;
  int gridX = 0;
  int gridY = 0;
  bool selected = false;
  float effectSpeed = 5;
  std::array<int, 2> colorNumber{0, 0};
  std::array<int, 2> specialBubbleNumber{0, 0};
  std::array<CellControl*, 6> aroundCellControl{};
  int specialCount = -1;
  bool BubbleOn = false;
  bool colorPopAdded = false;
  std::vector<CellControl*> selectedCells;
  bool secondBubblePop = false;
  bool blackHoleInsert = false;
  float effectWaitTime = 0.01f;
  engine::SpriteRenderer* cellSpriteRenderer_0 = nullptr;
  engine::SpriteRenderer* cellSpriteRenderer_1 = nullptr;
  engine::SpriteRenderer* specialCellSpriteRenderer_0 = nullptr;
  engine::SpriteRenderer* specialCellSpriteRenderer_1 = nullptr;
  engine::SpriteRenderer* counterSprite = nullptr;
  engine::Node* blackHole = nullptr;
  engine::Node* outLine = nullptr;
  engine::Node* cellSpriteRendererTransform = nullptr;
  engine::Node* expandObject = nullptr;
  BoardEffect* currentEffect = nullptr;
  engine::Color scoreTextBaseColor{1.6f, 1.6f, 1.6f, 1};

  // Links to the managers, from the cell's pool (Link).
  LevelHost* gameManager = nullptr;
  PoolManager* poolManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CellManager* cellManager = nullptr;
  CellMaker* cellMaker = nullptr;
  AudioManager* audioManager = nullptr;
  Shooter* bubbleShooter = nullptr;

  /// Builds a cell's node content: the picture slots under cellSpriteRendererTransform.
  static CellControl& Create(engine::Node& node);

  /// Takes the manager links from the pool's context.
  void Link(const BoardContext& links);
  /// Links the six neighbours by the honeycomb rule; lastLine is the pool's last row.
  void AroundCellSet(const std::vector<CellControl*>& pool, int lastLine);
  /// Pictures follow the state; clears secondBubblePop and selected.
  void CellSet();
  /// Takes the cell's state and marks as a rule on the board's data left them (the pictures
  /// stay).
  void TakeState(const BoardCell& cell);
  /// Occupied and of a kind that carries colour (normal or duet).
  bool IsColored() const;
  /// Reads a level cell code ("O-1-13x"); false (nothing changed) for a malformed code.
  bool SetFromCode(std::string_view code);

  // --- arrival and matching ---
  /// The shot settles here.
  void BubblePlace();
  /// First, glue-aware stage of the match search; starts the second stage or ends the turn.
  void GlueColorPop();
  /// Second stage: pops a group of three or more, else ends the turn.
  void ColorPop();
  /// Pops this bubble on the board's data (see PopBubble) and has the cells show it. Nothing
  /// for an empty cell.
  void Pop();
  /// Shows one step of a pop the board decided; the cell has taken its new state already.
  void ShowPop(const PopEvent& pop);
  /// Effect and floating score text of one pop (upScore 0 shows the effect only), with the
  /// special effect of a bomb or UFO on layer1.
  void PopScoreUp(int upScore, engine::Color color, int layer1);
  /// An item shot landed here: 0 bomb, 1 rainbow, 2 lightning, others only their sound.
  void SpecialBubblePop(int num);
  /// Rainbow preview: outlines every cell the rainbow would pop from here.
  void RainbowPopOutLineCheck();
  /// Special effect variant index at this cell, tinted with its colour when changeColor.
  void PlayEffectBS3(int index, bool changeColor);
  /// Bounces the pictures along dir (5 frames out, 5 back).
  void Bounce(engine::Vec2 dir);
  /// Bounces every neighbour away from this cell.
  void AroundBounce();

  // --- connectivity and falling ---
  /// Shows the fall of the bubble the board has dropped and empties the cell: a falling bubble
  /// takes its place and later shows the points, or, when none is free, the points show and the
  /// bomb gauge charges at once.
  void Drop(int points);

  // --- obstacle rules ---
  /// One hit on the masked cell from this cell, decided on the board's data (HitMaskFrom):
  /// counts as a pop of the turn, shows the mask's new picture; outside laser form this cell's
  /// bubble is used up (no points, the cell empties).
  void UpdateMaskState(CellControl& masked, bool isLaser);
  /// A webbed cell less than 10 above the camera webs its first occupied bare plain, stone or iron
  /// neighbour, adds it to group num and sets webTranslated[num]; nothing otherwise.
  void WebTranslate(int num);
  /// Shows the layer-1 picture of the kind and state the cell has now.
  void ShowLayer1();
  /// Shows a curtain's new state, with its picture and sound.
  void ShowCurtain();

  // --- transforming bubbles ---
  /// Recolours an occupied bubble: at random to another first colour (and, with isDuet, a second
  /// colour other than the new first), else to the given ones; with isDuet it becomes a duet.
  /// Plays the change sound. Nothing for a cell whose first colour is -1.
  void ChangeColor(bool isRandom, bool isDuet, int newColor1, int newColor2);
  /// The morph bomb's blast, decided on the board's data (RecolorAround): every occupied plain
  /// neighbour changes to another colour.
  void ChangeAroundColorsRandom();
  /// The board's choice of up to count visible plain bubbles, not `selected` and not of
  /// exceptColor (-1: any), marked `selected`. The list is this cell's selectedCells, valid
  /// until its next choice.
  const std::vector<CellControl*>& SelectRandomNormalBubbles(int count, int exceptColor);
  /// The same for empty cells touching a bubble, from the visible rows and the row below.
  const std::vector<CellControl*>& SelectRandomBlanks(int count);
  /// Glue flies here from fromPosition and glues the bubble on arrival; nothing when the cell
  /// is switched off (it then stays `selected`).
  void GlueBomb_Pop(engine::Vec2 fromPosition);
  /// Paint flies here and recolours the bubble to color1 (a duet of color2 when it is set).
  void ColorBomb_Pop(int color1, int color2, engine::Vec2 fromPosition);
  /// A new bubble takes this empty cell at once, unseen, and shows once its effect arrives.
  void UFO_POP(int color1, int color2, engine::Vec2 fromPosition);
  /// Glues the bubble, with its picture, effect and sound.
  void ChangeToGlue();
  /// The popped glue bomb's turn: glue flies to up to six random plain bubbles.
  void ThrowGlue();
  /// The popped colour bomb's turn: its colours fly to up to six plain bubbles of other colours.
  void ThrowColor();
  /// The popped UFO's turn: a bubble of a random colour (a duet for a duet UFO) lands in a
  /// random empty cell next to the bubbles; nothing when no such cell is free.
  void LaunchUfo();
  /// The routines the _Pop calls start: the flight to this cell, then the change.
  engine::Routine CO_GlueBomb_POP(engine::Vec2 fromPosition);
  engine::Routine CO_ColorBomb_POP(int color1, int color2, engine::Vec2 fromPosition);
  engine::Routine CO_UFO_POP(int color1, int color2, engine::Vec2 fromPosition);
  /// Flies a free effect of the flying pool from fromPosition to this cell, showing the variant
  /// (0 glue, 1 colour, 2 UFO) or the pictures; ends at once when no effect is free.
  engine::Routine Co_FlyEffect(int variant, engine::Vec2 fromPosition, engine::Color tint,
                               const engine::Sprite* picture0, const engine::Sprite* picture1);

 private:
  /// The vibration and effect of a lightning going off here.
  void ShowLightning();
  /// The mask's hit: its points, picture, effect and sound, and the effect of the bubble it used
  /// up (cell number by, kNoCell for none).
  void ShowMaskHit(int points, int by);
  /// The sound and pictures of a new colour.
  void ShowRecolor(int sound, bool duet);
  /// The colour this cell passes on in the search.
  int PassedColor() const { return secondBubblePop ? colorNumber[1] : colorNumber[0]; }
  /// The layer-1 picture for the current kind and state (curtains and masks by specialCount).
  const engine::Sprite* Layer1Picture() const;
  /// Floating score text and the shown score counting up, skipped for 0 (the manager pays).
  void ScoreText(int points, engine::Color color);
  /// Tint of the colour number, white for none.
  engine::Color Tint(int color) const;
  engine::Routine BounceRoutine(engine::Vec2 dir);

  engine::RoutineHandle bounce_;
  ChangedCells recolored_;
  /// The last choice of targets from this cell.
  Targets targets_;
  /// Marks the cells of targets_ `selected` and lists them in selectedCells.
  const std::vector<CellControl*>& TakeChosen();
};

}  // namespace game

#pragma once
// The shooter below the board: aiming with the bouncing guide line and the target cell, the
// shot, and the two-bubble queue with its colour draw and swap. The flying bubble itself is
// BubbleControl, which settles in the board's target CellControl.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardContext.h"
#include "board/BoardState.h"
#include "board/Shooter.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "shooter/ShotPath.h"

namespace engine {
class Image;
class Node;
class SpriteRenderer;
class Text;
class WorldPointerTarget;
struct WorldPointerEvent;
}  // namespace engine

namespace game {

class AudioManager;
class CellControl;
class CellManager;
class ItemWindow;
class LevelHost;
class PoolManager;
class ResourceManager;

/// Guide segments the shooter is built with: the shallowest valid aim from the screen's edge
/// climbs about 2.3 units per bounce, so five segments reach the lowest row from the shooter.
constexpr int kGuideSegmentCount = 5;

class BubbleShooter : public engine::Component, public Shooter {
 public:
  /// The managers come from the scene's context, which outlives the shooter.
  explicit BubbleShooter(const BoardContext& context = kNoBoard) : context_(context) {}

  // --- references: the context's, unless set by hand ---
  LevelHost* gameManager = nullptr;
  CellManager* cellManager = nullptr;
  PoolManager* poolManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  AudioManager* audioManager = nullptr;
  /// The window selling more of an item: the scene's windows, none in a scene without them.
  ItemWindow* itemWindow = nullptr;

  // --- aiming ---
  float pointerAngleMin = 0.1f;
  /// x and y of the last pointer direction, a unit vector in 3D (see DrawGuideLine).
  engine::Vec2 pointerAngle;
  /// Unit 2D direction of the next shot.
  engine::Vec2 shootAngle{0, 1};
  bool pointerDown = false;
  /// Where the finger is, in world units (the touch area's last event).
  engine::Vec2 pointerPosition;
  // The shooter's own states, beside the session's phase rather than in it: each is a detail of
  // the shooter's mechanics that overlaps several phases, and the shooter runs below the session.
  /// A loaded shot may leave: cleared by the shot, a swap and the board's glide, set again as
  /// they end (the glide runs inside a turn and at a level's start).
  bool shootAble = false;
  /// From the shot until the board's glide after its turn settles: it outlasts the flying
  /// phase, through the turn and into out of shots or the clear, so a level is over only once it
  /// clears.
  bool isShooting = false;
  /// The swap animation of the two queued bubbles runs (the phase stays aiming).
  bool bubbleColorChanging = false;
  /// One anchor per guide segment (position, and direction along its up axis); 0 at the shooter.
  std::vector<engine::Node*> guideLineTransform;
  /// Per segment, the container of its dots (the anchor's first child).
  std::vector<engine::Node*> guideLinebox;
  std::vector<std::vector<engine::Node*>> circleDot;
  std::vector<std::vector<engine::SpriteRenderer*>> circleDotSpriteRenderer;
  int guideDotLength = 50;
  float dotDistance = 0.6f;
  float magnitudeAdjust = 1;
  bool guideLineOn = true;
  std::array<engine::Node*, 2> guideLineOnOffButton{};
  engine::Node* guideLineEnableBox = nullptr;
  engine::Node* targetOutline = nullptr;
  std::vector<engine::SpriteRenderer*> outlineSpriteRenderer;
  std::array<engine::Node*, 4> itemGuideRenderer{};
  int lastGuideLineIndex = 0;
  int lastGuideDotIndex = 0;
  bool shootTargetSet = false;
  engine::LayerMask lineReflectWallLayer = 0;
  engine::LayerMask cellOffLayer = 0;
  engine::LayerMask cellLayer = 0;

  // --- screen values of the screen adaptation ---
  /// Screen height / width.
  float currentRatio = 1.7778f;
  /// The board camera's half-height in world units.
  float defaultCameraSize = 10.4f;

  // --- the shot ---
  float shootSpeed = 30;
  float shootAccel = 0.05f;
  float shootAccelMax = 2;
  engine::Vec2 sizeDelta{0.3f, 0.3f};
  int shootCount = 0;
  bool specialBubbleShooted = false;
  float fireBallDisableDelay = 0.5f;
  bool showLog = false;
  /// The shooter's rotating base, hidden while an item is readied.
  engine::Node* shooterRotater = nullptr;

  /// Screen adaptation's scale of the shooter (kept at 1; falling speeds follow it).
  float shooterScale = 1;

  // --- booster items ---
  float previousBoomGauge = 0;
  /// The lightning's area; screen adaptation sets it to (3 x gridSizeX, 0.5).
  engine::Vec2 electricBoxSize{30, 0.5f};
  /// The laser's area: a box this size centred on the shooter, turned along the aim.
  engine::Vec2 laserSize{1, 500};
  /// Cells the readied item would reach, as the preview or the laser's shot last found them.
  BlastEvents cellArray;
  /// Item k may be used in this level (the level's ITEM flags); the level start sets it.
  std::array<bool, 4> itemUseAble{};
  /// The item the item tutorial teaches (a free rainbow or lightning, once), else -1 or -2.
  int itemTutorialNum = -2;
  /// On the item buttons, shown while their item is taught: a counter per item (the rainbow's
  /// and the lightning's are bound) and the backdrops of the rainbow (0) and the lightning (1).
  std::array<engine::Node*, 4> itemTutorialCounter{};
  std::array<engine::Node*, 2> itemTutorialBg{};
  /// The bomb's and the laser's charge animation has played for the present charge.
  bool isbomb = false;
  bool isrocket = false;
  /// The readied item came free with its full gauge: it cannot be put back, so no cancel is
  /// offered where the swap control stands.
  bool readiedByGauge = false;

  // --- booster items: what the level HUD binds (any may stay null) ---
  /// Item button k (shown when usable, hidden while an item is readied) and its lock image.
  std::array<engine::Node*, 4> itemUseButton{};
  std::array<engine::Node*, 4> itemLockImgs{};
  /// The tag on lock k that says at which level its item unlocks, and the tag's text.
  std::array<engine::Node*, 4> itemUnlockTag{};
  std::array<engine::Text*, 4> itemUnlockLabel{};
  /// The tag's text for item k ("Level 3"); empty, and the tag hidden, when no later level
  /// unlocks it or nothing can tell.
  std::function<std::string(int item)> itemUnlockText;
  /// Per gauge (0 bomb, 1 laser): its fill, its ready mask (shown when full) and the stock
  /// counter of its button (shown when not full).
  std::array<engine::Image*, 2> itemGaugeImage{};
  std::array<engine::Node*, 2> itemButtonMask{};
  std::array<engine::Node*, 2> itemCounterObject{};
  /// The bomb-gauge hint.
  engine::Node* boomPopUp = nullptr;
  /// The combo popup, hidden when an item is readied (the level start links the session's).
  engine::Node* comboPopUp = nullptr;
  /// Charge animations; each has an inner first child that pops in and out.
  engine::Node* chargebomb = nullptr;
  engine::Node* chargerocket = nullptr;
  /// Cancels the readied item; shown only for an item that was paid for.
  engine::Node* Item_Cancel = nullptr;
  /// The swap button, hidden while an item is readied (the level start links the session's).
  engine::Node* bubbleChangeButton = nullptr;
  /// Readied looks on the shooter (the builder makes them).
  engine::Node* laserEffect = nullptr;
  engine::Node* bombEffect = nullptr;
  engine::Node* laserBg = nullptr;
  engine::Node* bombBg = nullptr;
  engine::Node* lightBg = nullptr;
  engine::Node* rainbowBg = nullptr;
  /// The beam (turned along the shot) and its part that slides along it.
  engine::Node* laser = nullptr;
  engine::Node* laserObj = nullptr;

  // --- the queue ---
  std::array<int, 2> bubbleColorNum{0, 0};
  std::array<engine::SpriteRenderer*, 2> bubbleSprite{};
  std::array<engine::Node*, 2> bubbleSpriteTransform{};
  /// The objects that play the appear animation (grow from nothing) of current and next.
  std::array<engine::Node*, 2> bubbleSpriteAnimator{};
  std::vector<int> levelBubbleColorNum;
  engine::Text* leftBubbleCountLabel = nullptr;

  // --- item stock ---
  /// Stock per item (0 bomb, 1 rainbow, 2 lightning, 3 laser), loaded at start from
  /// "SPECIAL_BUBBLE_ITEMCOUNT_n" (default 1).
  std::array<int, 4> specialBubbleCount{1, 1, 1, 1};
  /// Every label of item k's stock: the shooter's item buttons and the shop page.
  std::array<std::vector<engine::Text*>, 4> specialBubbleLabel;
  /// The shot counter's low-count warning ("Is5Move"); the HUD reads it.
  bool is5Move = false;
  bool colorDoesNotMatch = false;
  /// Local rest places of the current and next pictures (the swap animation moves between them).
  std::array<engine::Vec2, 2> bubbleSlotPosition{};
  /// Seconds the swap animation takes; ChangeFinish runs once at its end.
  float swapDuration = 0.25f;

  // --- aiming ---
  /// Bound to the press of the board's touch area.
  void PointerDown();
  /// Bound to the release; shoots when the aim has a target cell.
  void PointerUp();
  /// Routes the touch area's events: down and up to the handlers, every event's position to
  /// pointerPosition.
  void BindTouchArea(engine::WorldPointerTarget& area);
  /// Draws the guide line once (level start).
  void Initialize();
  /// Direction, segments, dots and item markers, then the target cell and the item preview.
  /// While a turn is resolved it only hides the guide line.
  void DrawGuideLine();
  /// Recomputes targetCellControl from the shot's path; keeps the old target when none is found.
  void TargetCellControlSet();
  /// Clears the target; logs when showLogLocal and showLog are both set.
  void SetTargetCellNull(bool showLogLocal);
  /// Builds the dot lists from the containers' children, creating missing dots.
  void CreateGuideLineDot();
  /// Dot spacing for currentRatio and defaultCameraSize; places every dot again.
  void RefreshDotDistance();
  /// The guide toggle button: long guide on or off (not saved).
  void GuideLineOnOff();
  /// The aim limit and guide scale for a screen of ratio height / width and the board kind
  /// (isPixelLevel: a large board, guide at half scale).
  void AimLimitSet(float ratio, bool isPixelLevel);

  // --- the shot ---
  /// Fires the current bubble (or readied item); does nothing unless every shooting condition
  /// holds, paused game included.
  void ShootBubble();
  /// Why the shooter itself holds the next shot while the session aims: a swap runs, the board
  /// glides, no shots are left or no shot is loaded; none when it is ready.
  std::optional<std::string_view> Holding() const;
  /// Allows shooting unless the board scrolls or it is already allowed; clears IsRainbowEffect.
  void ShootAbleTrue() override;
  void ShootAbleFalse() override;
  void ShootingTrue() override;
  void ShootingFalse() override;
  /// The game time scale is exactly 1 and every other condition of a shot holds.
  bool CanShoot() const;
  /// The flying shot's path from a point along a unit direction: it bounces off the side walls
  /// (BubbleControl::kWallGap before them) and passes bubbles. Returns the distance along it at
  /// which the shot reaches target: where it first touches it, or, when the gap keeps it off a
  /// target the guide's path grazes, where the guide's path does. None without a target or
  /// when neither touches it.
  std::optional<float> TraceFlight(engine::Vec2 from, engine::Vec2 direction,
                                   const CellControl* target, ShotPath& path);
  /// The guide's path over the board as it stands, from a point along a unit direction with at
  /// most segmentCount pieces (the tutorial's guide line draws it).
  void TraceGuide(engine::Vec2 from, engine::Vec2 direction, int segmentCount, ShotPath& path);

  // --- the queue ---
  /// Loads the next shot after a turn: swap, new next colour, pictures.
  void ShootReady() override;
  /// Re-checks both colours against the pool, refreshes pictures and guide tint.
  void ColorSet() override;
  /// A colour of the pool, never exceptColor when it is 0 or more; 0 for an empty pool.
  int GetRandomBubbleColor(int exceptColor = -1);
  /// Adds a visible occupied cell's colours to bubbleOnColorNumberPool by the colour-pool rule
  /// (the board's matchability check calls it for each such cell, then ColorSet).
  void AddBubbleOnColor(const std::array<int, 2>& colorNumber,
                        const std::array<int, 2>& specialBubbleNumber) override;
  /// The swap button: swaps when no swap runs and shooting is allowed.
  void BubbleChangeStart();
  /// Starts a swap: exchanges colours and picture objects, then animates them.
  void BubbleChange();
  /// End of the swap animation: ColorSet, ShootAbleTrue, swap over.
  void ChangeFinish();
  /// Puts the swap animation to rest; a swap still running ends at once (ChangeFinish runs).
  void SetIdle();
  /// The swap animation is short of its end (the board waits for it).
  bool SwapAnimationPlaying() const override;
  /// The low-count warning: on below 6 shots left.
  void Check_LeftBubble();
  /// "{current} - {next}" with colour names, for logs.
  std::string GetShotBubbleColors() const;
  /// Logs the level's opening colour sequence ("Random" when there is none).
  void PrintStartColor() const;
  /// The colour's log name ("<color=#EC1515>Red</color>" …); another number as its digits.
  static std::string ConvertColorNumToName(int color);
  /// Shows leftBubbleCount on its label.
  void ShowLeftBubbleCount();
  /// The current and next pictures show bubbleColorNum (the level load sets the colours).
  void ShowPictures();

  // --- booster items ---
  /// The item buttons: readies item num (0 bomb, 1 rainbow, 2 lightning, 3 laser) in place of
  /// the current bubble. Nothing while a swap runs, shooting is not allowed, the level is
  /// cleared, an item shot is not yet over, or for an item outside 0..3 or locked in this level.
  /// A full gauge makes the bomb or the laser free (no cancel button then), the item taught makes
  /// the rainbow or the lightning free; else an item out of stock opens the item window and
  /// nothing is readied. The stock is taken only when the item is shot.
  void SpecialBubbleReady(int num);
  /// The cancel button: the readied item goes back untouched and the current bubble returns.
  /// Nothing when no item is readied or one is in flight.
  void SpecialBubbleCancel();
  /// Hides the six readied item looks and the cancel button.
  void SpecialOff();
  /// Hides every item button and lock image.
  void Item_Hide();
  /// Shows item button k when usable in this level, its lock image otherwise.
  void Item_Show();
  /// The item window for an item out of stock (only logged in a scene without one).
  void ItemPlusWindowOpen(int num);
  /// Gauge num (0 or 1) is full.
  bool ItemGaugeFull(int num) const { return itemGaugeValue[static_cast<size_t>(num)] >= 1; }
  /// Level start: no item readied, charge flags cleared, charge animations stopped and hidden,
  /// readied looks and the bomb-gauge hint hidden.
  void ResetItems();
  /// The charge animations of the full bomb and laser gauges (pop in, hold, pop out).
  void StartBombSequence();
  void StartRocketSequence();
  /// Adds a signed amount to item bubbleIndex's stock, shows it, stores its key and logs
  /// "[item] : old + amount = new" ("[item] : count" for 0, which only refreshes). An item
  /// outside 0..3 is logged and changes nothing.
  void SpecialBubbleCountControl(int bubbleIndex, int addCount);
  /// Shows item k's stock on its labels: the count, or "+" at 0 (k outside 0..3: nothing).
  void ShowSpecialBubbleCount(int k);
  /// Outlines the cells the readied item would reach from the target while the finger aims
  /// (every guide drawing); the rainbow outlines the groups it would pop.
  void SpecialBubblePopPreview();
  /// The laser's beam from the shooter along guide segment 0, into cellArray.
  void FindLaserBeam();
  /// Raises gauge num (0 or 1) by value in steps of 0.01 a frame and shows it; above 0.97 it
  /// counts as full, a full gauge takes nothing more; value 0 only refreshes the display. A full
  /// gauge plays its charge animation once per charge while the level goes on.
  void ItemGaugeUp(int num, float value) override;
  /// Drains the laser gauge to 0 by 0.01 a frame (a fill stops the drain, a fill under way
  /// stops).
  void ItemGaugeZero();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  /// Fills the manager links not set by hand from the context (complete once the scene is built).
  void TakeReferences();
  void BuildMasks();
  bool BoardScrolling() const;
  bool InGame() const;
  bool NextTurning() const;
  bool LevelCleared() const;
  bool AimValid() const { return pointerAngle.y > pointerAngleMin; }
  bool GuardBlocksPointer() const;
  void HideGuide();
  engine::Vec2 ShooterPosition() const;
  engine::Vec2 SegmentDirection(int i) const;
  void SetSegmentDirection(int i, engine::Vec2 direction);
  const ShotBoard& ReadBoard();
  void TraceAim();
  void PlaceSegments();
  void ShowDots();
  void ShowItemMarkers();
  void SetPicture(int slot, int color);
  void TintGuide(int color);
  void PlayAppear(int slot);
  void LaunchBubble();
  void FlyShots();
  void NextColorSet();
  bool InPool(int color) const;
  // Hooks of the booster items inside the shot.
  void ItemShotLooksOff();
  void LaserShoot();
  void ItemShotBookkeeping();
  void HideCellPreviewOutlines();
  void ShowReadiedLook(int num);
  // Lock num's tag: the level its item unlocks at, or hidden.
  void ShowUnlockLevel(int num);
  void StepGauges();
  void GaugeStep(int num);
  void GaugeFilled(int num);
  void ShowGauge(int num);
  void ChargeCheck(int num);
  void CreatePopupSequence(engine::Node& tr, engine::Node& child, engine::TweenRef& sequence);
  engine::Routine Co_LaserEnd();
  engine::Routine Co_Swap();

  const BoardContext& context_;
  engine::RoutineHandle swapRoutine_;
  // Gauge steps of 0.01 still to add, one a frame; the laser gauge's drain.
  std::array<int, 2> gaugePending_{};
  bool gaugeDraining_ = false;
  engine::TweenRef chargebombSequence;
  engine::TweenRef chargerocketSequence;
  ShotBoard flightBoard_;      // the walls alone, for the flying shot
  ShotPath guidePath_;         // the guide's path of the last flight traced
  ShotBoard board_;            // refilled on every read, kept for its storage
  uint64_t centresEpoch_ = 0;  // the physics transform epoch board_'s centres were read at
  ShotPath aimPath_;
  // aimPath_ was traced in this guide drawing; the target search needs no new trace.
  bool aimPathFresh_ = false;
};

}  // namespace game

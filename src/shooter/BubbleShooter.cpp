/*
 * Turns the pointer into an aim, the aim into a shot, and keeps the two-colour queue that feeds
 * the shots. Pointer events store a position; DrawGuideLine makes a direction of it, traces the
 * path and shows the guide, and TargetCellControlSet picks the cell the shot will fill. On release
 * ShootBubble closes the shooter through shootAble and sends out a pooled bubble or the laser.
 * ShootReady later refills the queue, and the end of the swap it starts opens the shooter again.
 * The pool's order matters throughout, since traced cell numbers are indices into it.
 */
#include "shooter/BubbleShooter.h"

#include <algorithm>
#include <cmath>

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "common/LogPrefix.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "progress/PlayerPrefsKeys.h"
#include "shooter/BubbleControl.h"
#include "shooter/GuideLine.h"

namespace game {

namespace {

// The camera sits this far in front of the board plane. The pointer direction keeps the depth
// term on purpose: it is what makes a touch need to be about one unit above the shooter before
// the aim counts, whatever its horizontal offset (the aim limit is a limit on this 3D vector).
constexpr float kCameraDepth = 10;
// Dots left on the second piece of the path while the full guide is switched off.
constexpr int kShortGuideDots = 3;
constexpr float kAppearSeconds = 0.2f;
// Bounces the flying shot may take: a shot that finds no target flies on up to the guards.
constexpr int kFlightSegmentCount = 64;

// Takes null, so callers can pass optional scene objects unchecked.
void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void BubbleShooter::Awake() {
  BuildMasks();
}

void BubbleShooter::Start() {
  // Comes first because DrawGuideLine already asks the managers for the state of the turn and the
  // board.
  TakeReferences();
  DrawGuideLine();
  for (int k = 0; k < 4; ++k) {
    specialBubbleCount[static_cast<size_t>(k)] = keys::Read(engine().Prefs(), keys::ItemCount(k));
    // Adding 0 leaves the stock as read and brings the labels up to date.
    SpecialBubbleCountControl(k, 0);
  }
}

// Changes the stock of one item, then updates its labels and the stored value together, so the
// three stay equal. Example: a stock of 2 with addCount 3 becomes 5 on the labels and in the
// preferences. An index outside 0 to 3 is logged and changes nothing.
void BubbleShooter::SpecialBubbleCountControl(int bubbleIndex, int addCount) {
  if (bubbleIndex < 0 || bubbleIndex >= 4) {
    engine::log::Error("{}no item {}", LogPrefix(), bubbleIndex);
    return;
  }
  int& count = specialBubbleCount[static_cast<size_t>(bubbleIndex)];
  const int before = count;
  count += addCount;
  ShowSpecialBubbleCount(bubbleIndex);
  keys::Write(engine().Prefs(), keys::ItemCount(bubbleIndex), count);
  if (addCount == 0) {
    engine::log::Info("[{}] : {}", bubbleIndex, count);
  } else {
    // Analytics fill the item-get event here ("SpecialBubble", the item, the amount).
    engine::log::Info("[{}] : {} + {} = {}", bubbleIndex, before, addCount, count);
  }
}

void BubbleShooter::ShowSpecialBubbleCount(int k) {
  if (k < 0 || k >= 4) return;
  const int count = specialBubbleCount[static_cast<size_t>(k)];
  // An empty stock shows "+" in place of 0.
  for (engine::Text* label : specialBubbleLabel[static_cast<size_t>(k)])
    if (label) label->SetText(count == 0 ? "+" : std::to_string(count));
}

void BubbleShooter::TakeReferences() {
  FillMissing(gameManager, context_.levelHost);
  FillMissing(cellManager, context_.cellManager);
  FillMissing(poolManager, context_.pools);
  FillMissing(resourceManager, context_.resources);
  FillMissing(audioManager, context_.audio);
}

void BubbleShooter::BuildMasks() {
  lineReflectWallLayer = layer::Bit(layer::kLineReflectWall);
  cellOffLayer = layer::Bit(layer::kCellOff);
  cellLayer = layer::Bit(layer::kCellOn) | lineReflectWallLayer;
}

void BubbleShooter::Update() {
  // Flights go first: a bubble that lands changes the board, and the guide drawn below must see
  // that change in the same frame.
  FlyShots();
  StepGauges();
  // Redrawn each frame while the pointer is held, so the guide follows the board even when the
  // pointer rests.
  if (InGame() && pointerDown) DrawGuideLine();
}

// This and the next three queries read a missing manager as false. Without a game manager the
// session is therefore not in game, which blocks the pointer.
bool BubbleShooter::InGame() const {
  return gameManager && gameManager->inGame;
}
bool BubbleShooter::NextTurning() const {
  return gameManager && gameManager->nextTurning;
}
bool BubbleShooter::LevelCleared() const {
  return gameManager && gameManager->clear;
}
bool BubbleShooter::BoardScrolling() const {
  return cellManager && cellManager->cellMove;
}

void BubbleShooter::AimLimitSet(float ratio, bool isPixelLevel) {
  currentRatio = ratio;
  // The limit grows with the ratio but has a floor. Ratio 1 gives the floors, 0.13 for a pixel
  // level and 0.1 otherwise; ratio 2 gives 0.148 and 0.112.
  pointerAngleMin = isPixelLevel ? std::max(0.081f * ratio - 0.014f, 0.13f)
                                 : std::max(0.054f * ratio + 0.004f, 0.1f);
  // ShowDots passes the same factor to GuideDotCount, so the scale of the guide and its number of
  // dots have to change together.
  magnitudeAdjust = isPixelLevel ? 0.5f : 1.f;
  if (guideLineEnableBox) guideLineEnableBox->SetLocalScale(magnitudeAdjust);
  if (outlineSpriteRenderer.size() > 2) outlineSpriteRenderer[2]->SetEnabled(isPixelLevel);
}

// ---------------------------------------------------------------------------------------------
// Dots

void BubbleShooter::CreateGuideLineDot() {
  // The lists are emptied and existing children are taken over, so a second call adds no further
  // dots to a box.
  circleDot.assign(guideLinebox.size(), {});
  circleDotSpriteRenderer.assign(guideLinebox.size(), {});
  dotDistance = 0.6f;
  for (size_t i = 0; i < guideLinebox.size(); ++i) {
    engine::Node& box = *guideLinebox[i];
    for (int k = 0; k < guideDotLength; ++k) {
      engine::Node* dot = box.Child(k);
      if (!dot) {
        dot = &box.AddChild("Dot_" + std::to_string(k));
        dot->AddComponent<engine::SpriteRenderer>().SetSprite("Guide_Dot");
      }
      // Counting starts at one step, so no dot sits on the anchor itself: 0.6, 1.2, 1.8 and so on.
      dot->SetLocalPosition({0, dotDistance * (k + 1)});
      circleDot[i].push_back(dot);
      circleDotSpriteRenderer[i].push_back(dot->GetComponent<engine::SpriteRenderer>());
    }
  }
}

// Reads currentRatio, so it has to run after AimLimitSet has stored a new ratio. It only moves
// dots that CreateGuideLineDot has made.
void BubbleShooter::RefreshDotDistance() {
  dotDistance = GuideDotDistance(currentRatio, defaultCameraSize);
  for (auto& dots : circleDot)
    for (size_t k = 0; k < dots.size(); ++k) dots[k]->SetLocalPosition({0, dotDistance * (k + 1)});
}

// The switch changes what is drawn, not where the shot goes. When off, TargetCellControlSet shows
// at most the first two pieces and no target outline, and DrawGuideLine shortens the second piece.
void BubbleShooter::GuideLineOnOff() {
  guideLineOn = !guideLineOn;
  Show(guideLineOnOffButton[0], guideLineOn);
  Show(guideLineOnOffButton[1], !guideLineOn);
}

// ---------------------------------------------------------------------------------------------
// Pointer

void BubbleShooter::BindTouchArea(engine::WorldPointerTarget& area) {
  // The callback holds this shooter's address, so the shooter must outlive the area or be unbound
  // from it.
  area.onPointer = [this](const engine::WorldPointerEvent& e) {
    // Stored before the phase is handled, because both handlers draw the guide from it. A plain
    // move does no more than this; Update redraws.
    pointerPosition = e.world;
    if (e.phase == engine::PointerPhase::Down) PointerDown();
    if (e.phase == engine::PointerPhase::Up) PointerUp();
  };
}

// Holds back a press or release while a turn, scroll, swap or shot is running, or outside a game.
bool BubbleShooter::GuardBlocksPointer() const {
  return !InGame() || NextTurning() || BoardScrolling() || !shootAble || isShooting ||
         bubbleColorChanging;
}

void BubbleShooter::HideGuide() {
  Show(guideLineEnableBox, false);
  Show(targetOutline, false);
}

void BubbleShooter::PointerDown() {
  // Set even when the press is blocked: if the block ends while the pointer is still held, Update
  // starts drawing the guide without a new press.
  pointerDown = true;
  if (GuardBlocksPointer()) return HideGuide();
  DrawGuideLine();
  // Past the guard gameManager is known to be set, since InGame is false without it.
  int level = gameManager->level;
  if (level >= 1 && level <= 3) Show(gameManager->levelTutorialBox[level - 1], false);
}

void BubbleShooter::PointerUp() {
  // Cleared before the guide is drawn, so TargetCellControlSet stops early in that draw and the
  // target stays the one found while the pointer was held.
  pointerDown = false;
  if (GuardBlocksPointer()) return HideGuide();
  DrawGuideLine();
  if (!targetCellControl) return;
  ShootBubble();
  // A shot that left has set shootTargetSet, which lets this call through although the pointer is
  // up. It traces the final angle and stores the target that the flying bubble reads. If no shot
  // left, the call only hides the guide pieces.
  TargetCellControlSet();
  DrawGuideLine();
}

// ---------------------------------------------------------------------------------------------
// Guide line

void BubbleShooter::Initialize() {
  DrawGuideLine();
}

engine::Vec2 BubbleShooter::ShooterPosition() const {
  return node().WorldPosition();
}
engine::Vec2 BubbleShooter::SegmentDirection(int i) const {
  return UpAxis(*guideLineTransform[i]);
}
void BubbleShooter::SetSegmentDirection(int i, engine::Vec2 direction) {
  SetUpAxis(*guideLineTransform[i], direction);
}

// The walls the guide bounces off, the cells in play and the roof's virtual row, as they stand.
// Cells stay where the board's build put them, on the grid that carries the roof's colliders:
// the physics transform epoch tells when the grid may have moved, and a board that grew has
// more cells; until then their centres are kept.
const ShotBoard& BubbleShooter::ReadBoard() {
  // Cells and roof are read afresh on each call, while the centres are kept between calls. The
  // entries follow the order of cellControlPool, so a cell number in a traced path can be used
  // directly as a pool index; skipping a cell here would shift all those after it.
  board_.cells.clear();
  board_.roof.clear();
  const std::vector<CellControl*> none;
  const auto& pool = poolManager ? poolManager->cellControlPool : none;
  const uint64_t epoch = engine::Node::PhysicsTransformEpoch();
  if (board_.centres.size() != pool.size() || centresEpoch_ != epoch) {
    board_.centres.clear();
    for (const CellControl* cell : pool) board_.centres.push_back(cell->node().WorldPosition());
    centresEpoch_ = epoch;
  }
  for (const CellControl* cell : pool)
    board_.cells.push_back(!cell->node().ActiveInHierarchy() ? ShotBoard::Cell::kAbsent
                           : cell->BubbleOn                  ? ShotBoard::Cell::kOccupied
                                                             : ShotBoard::Cell::kEmpty);
  const CellMaker* maker = cellManager ? cellManager->cellMaker : nullptr;
  if (maker) {
    for (const engine::Collider* roof : maker->roofColliders)
      if (roof->node().ActiveInHierarchy()) board_.roof.push_back(roof->node().WorldPosition());
    // A wall that is not there leaves the last known position standing.
    if (maker->wallLineBounce[0]) board_.leftWall = maker->wallLineBounce[0]->WorldPosition().x;
    if (maker->wallLineBounce[1]) board_.rightWall = maker->wallLineBounce[1]->WorldPosition().x;
  }
  return board_;
}

// Follows shootAngle, so that must be set first. The path gets at most as many pieces as there are
// guide anchors.
void BubbleShooter::TraceAim() {
  TraceShot(ReadBoard(), ShooterPosition(), shootAngle, int(guideLineTransform.size()), aimPath_);
}

// Writes into the caller's path and leaves aimPath_, which the drawn guide depends on, alone.
void BubbleShooter::TraceGuide(engine::Vec2 from, engine::Vec2 direction, int segmentCount,
                               ShotPath& path) {
  TraceShot(ReadBoard(), from, direction, segmentCount, path);
}

// Fills the path the bubble will fly and returns the distance along it at which the target is
// touched. Without a target the path is filled all the same and the result is empty, which leaves
// the end of the flight to the bubble's guards.
std::optional<float> BubbleShooter::TraceFlight(engine::Vec2 from, engine::Vec2 direction,
                                                const CellControl* target, ShotPath& path) {
  const ShotBoard& board = ReadBoard();
  // Only the walls are passed on here, each moved inwards by the gap: walls at -3 and 3 become
  // -2.9901 and 2.9901. The occupied cells are not copied over, as the landing is decided by the
  // touch with the target.
  flightBoard_.leftWall = board.leftWall + BubbleControl::kWallGap;
  flightBoard_.rightWall = board.rightWall - BubbleControl::kWallGap;
  TraceShot(flightBoard_, from, direction, kFlightSegmentCount, path);
  if (!target) return std::nullopt;
  const engine::Vec2 centre = target->node().WorldPosition();
  if (std::optional<float> touch = path.FirstTouch(centre)) return touch;
  // When the flight path misses the target, the guide's own path, traced with the unmoved walls
  // and the occupied cells, supplies the distance. The bubble then counts that distance along its
  // flight path.
  TraceShot(board, from, direction, int(guideLineTransform.size()), guidePath_);
  return guidePath_.FirstTouch(centre, guidePath_.StopDistance());
}

void BubbleShooter::DrawGuideLine() {
  // Returns before anything is traced, so the target of the shot being resolved is left untouched.
  if (NextTurning()) return HideGuide();

  engine::Vec2 flat = pointerPosition - ShooterPosition();
  float length = std::sqrt(flat.SqrLength() + kCameraDepth * kCameraDepth);
  // Example: a touch 2 units straight above the shooter has length √104, about 10.2, and gives (0,
  // 0.196). This short vector is for the aim limit; the direction of the shot is made from it
  // below.
  pointerAngle = length > 1e-5f ? flat / length : engine::Vec2{};

  bool valid = AimValid();
  Show(guideLineEnableBox, valid && shootAble);
  Show(targetOutline, valid && shootAble);

  if (shootAble && !bubbleColorChanging && leftBubbleCount > 0 && !BoardScrolling() &&
      !LevelCleared() && valid) {
    // Changed here only for an aim that passes all the tests above; otherwise the last good
    // direction stays.
    shootAngle = NormalizeKeepTiny(pointerAngle);
    TraceAim();
    // Tells TargetCellControlSet that aimPath_ belongs to this very draw, which saves a second
    // trace. It is dropped again right after that call, because the board or the angle may differ
    // by the next one.
    aimPathFresh_ = true;
    PlaceSegments();
    ShowDots();
    ShowItemMarkers();
    if (!guideLineOn && circleDot.size() > 1)
      for (size_t k = kShortGuideDots; k < circleDot[1].size(); ++k)
        circleDot[1][k]->SetActive(false);
  }
  // Has to follow ShowDots: it switches off a dot that ShowDots has just switched on.
  TargetCellControlSet();
  aimPathFresh_ = false;
  SpecialBubblePopPreview();
}

// Each anchor stands where its piece of the path starts and points along it; anchors past the
// path's end keep their places (their dots stay hidden).
void BubbleShooter::PlaceSegments() {
  // A bounce off a side wall flips only x, so the pieces alternate. For an aim of (0.6, 0.8),
  // pieces 0 and 2 point along it and pieces 1 and 3 along (-0.6, 0.8).
  engine::Vec2 mirrored{-shootAngle.x, shootAngle.y};
  for (size_t i = 0; i < guideLineTransform.size(); ++i) {
    SetSegmentDirection(int(i), i % 2 == 0 ? shootAngle : mirrored);
    // The first anchor is not moved, as the path begins at the shooter.
    if (i > 0 && i < aimPath_.segments.size())
      MoveTo(*guideLineTransform[i], aimPath_.segments[i].start);
  }
}

void BubbleShooter::ShowDots() {
  for (size_t i = 0; i < circleDot.size() && i < guideLineTransform.size(); ++i) {
    auto& dots = circleDot[i];
    // All dots go dark first, so a piece that got shorter or is no longer on the path leaves none
    // behind.
    for (engine::Node* dot : dots) dot->SetActive(false);
    if (i >= aimPath_.segments.size() || !aimPath_.segments[i].length) continue;
    float length = *aimPath_.segments[i].length;
    int shown =
        std::min(GuideDotCount(length, defaultCameraSize, magnitudeAdjust), int(dots.size()));
    // Both the index and the box's state come from the previous TargetCellControlSet, which runs
    // after this method in a draw.
    bool recordLast = int(i) == lastGuideLineIndex && guideLinebox[i]->ActiveSelf();
    for (int k = 0; k < shown; ++k) dots[k]->SetActive(true);
    if (recordLast && shown > 0) lastGuideDotIndex = shown - 1;
  }
}

void BubbleShooter::ShowItemMarkers() {
  // Cleared first so that changing from one item to another leaves at most one marker showing.
  for (engine::Node* marker : itemGuideRenderer) Show(marker, false);
  if (specialBubbleNumber == -1) return;
  if (specialBubbleNumber == item::kLaser) {
    // ShowDots has cut the first row to the length of its piece; for the laser the whole row is
    // lit again.
    if (!circleDot.empty())
      for (engine::Node* dot : circleDot[0]) dot->SetActive(true);
    return;
  }
  // With an item readied the rings lose the tint of the queue's colour that TintGuide gave them.
  for (engine::SpriteRenderer* ring : outlineSpriteRenderer) ring->color = engine::Color::White();
  if (specialBubbleNumber >= 0 && specialBubbleNumber < int(itemGuideRenderer.size()))
    Show(itemGuideRenderer[specialBubbleNumber], true);
}

// ---------------------------------------------------------------------------------------------
// Target

void BubbleShooter::SetTargetCellNull(bool showLogLocal) {
  targetCellControl = nullptr;
  if (showLogLocal && showLog) engine::log::Info(LogPrefix());
}

// Picks the target cell from the traced path and lights the pieces that lead to it. Every box is
// hidden before the guard, so a call that stops early leaves no piece lit. shootTargetSet passes
// the guard once, straight after a shot, and is used up by that.
void BubbleShooter::TargetCellControlSet() {
  for (engine::Node* box : guideLinebox) box->SetActive(false);
  if (!shootTargetSet &&
      (isShooting || !shootAble || bubbleColorChanging || !InGame() || !pointerDown))
    return;
  shootTargetSet = false;

  // Outside a draw aimPath_ may be older than the board, so the aim is traced again.
  if (!aimPathFresh_) TraceAim();
  const auto& segments = aimPath_.segments;
  for (size_t i = 0; i < segments.size() && i < guideLinebox.size(); ++i) {
    if (!segments[i].length) continue;
    if (guideLineOn) {
      guideLinebox[i]->SetActive(true);
      lastGuideLineIndex = int(i);
    } else if (i <= 1) {
      guideLinebox[i]->SetActive(true);
    }
    // Pieces after the one that stops are not part of the shot, so the loop ends there.
    if (!segments[i].stops) continue;
    if (aimPath_.target >= 0 && poolManager)
      targetCellControl = poolManager->cellControlPool[size_t(aimPath_.target)];
    else
      engine::log::Warning("{}no empty cell to settle in by cell {}", LogPrefix(),
                           aimPath_.stopCell);
    lastGuideVector = segments[i].direction;
    break;
  }

  if (targetCellControl) {
    if (targetOutline) {
      MoveTo(*targetOutline, targetCellControl->node().WorldPosition());
      // Overrides what DrawGuideLine set: the outline needs the full guide as well as a valid aim.
      targetOutline->SetActive(guideLineOn && guideLineEnableBox &&
                               guideLineEnableBox->ActiveSelf());
    }
  } else {
    Show(targetOutline, false);
    engine::log::Warning("{}targetCellControl == null", LogPrefix());
  }

  if (specialBubbleNumber == item::kLaser) {
    // The laser keeps only its straight first piece, and it has no single target cell to outline.
    for (size_t i = 1; i < guideLinebox.size(); ++i) guideLinebox[i]->SetActive(false);
    Show(targetOutline, false);
  } else if (lastGuideLineIndex < int(circleDot.size()) && lastGuideDotIndex >= 0 &&
             lastGuideDotIndex < int(circleDot[lastGuideLineIndex].size())) {
    // Takes away the recorded last dot, the one nearest the target. The bounds are checked because
    // both indices can date from an earlier draw.
    circleDot[lastGuideLineIndex][lastGuideDotIndex]->SetActive(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Shot

void BubbleShooter::ShootAbleTrue() {
  // A call during a scroll is dropped, not kept for later, so it has to be made again once the
  // board rests.
  if (BoardScrolling() || shootAble) return;
  shootAble = true;
  IsRainbowEffect = false;
}
void BubbleShooter::ShootAbleFalse() {
  shootAble = false;
}
void BubbleShooter::ShootingTrue() {
  isShooting = true;
}
void BubbleShooter::ShootingFalse() {
  isShooting = false;
}

// Gives the first reason that applies, or nothing when the shooter is ready. The aim, a cleared
// level and the time scale are not covered; CanShoot tests those too.
std::optional<std::string_view> BubbleShooter::Holding() const {
  if (bubbleColorChanging) return "a swap is running";
  if (BoardScrolling()) return "the board is scrolling";
  if (leftBubbleCount < 1) return "no shots are left";
  if (!shootAble) return "the shooter is not ready";
  return std::nullopt;
}

bool BubbleShooter::CanShoot() const {
  // The time scale must be exactly 1, so a shot cannot leave while the game is paused at 0.
  return shootAble && !bubbleColorChanging && leftBubbleCount > 0 && !BoardScrolling() &&
         !LevelCleared() && AimValid() && engine().GetTime().TimeScale() == 1.f;
}

// Carries out one shot. The steps depend on specialBubbleNumber still naming the readied item: it
// chooses the sound, the laser or a bubble, the bubble's picture and how the queue goes on.
void BubbleShooter::ShootBubble() {
  if (!CanShoot()) return;
  if (showLog && targetCellControl)
    engine::log::Info("{}{}", LogPrefix(), targetCellControl->node().name);

  // Closed before anything reacts to the shot, so a second call in the same frame fails in
  // CanShoot.
  shootAble = false;
  isShooting = true;
  if (gameManager) gameManager->ShotFired();
  shootTargetSet = true;
  if (cellManager) cellManager->cellPopCount = 0;
  // NextColorSet uses this as its place in the level's opening sequence.
  ++shootCount;
  if (audioManager) {
    if (specialBubbleNumber == item::kRainbow)
      audioManager->SpecialBubbleSoundPlay(item::kRainbow);
    else
      audioManager->ShootSoundPlay();
  }
  // Cleared for each shot; if it is still false in ShootReady, the combo ends there.
  if (gameManager) gameManager->comboCountUp = false;

  if (bubbleSprite[1]) bubbleSprite[1]->node().SetActive(true);
  Show(shooterRotater, true);
  ItemShotLooksOff();
  previousBoomGauge = itemGaugeValue[0];

  if (specialBubbleNumber == item::kLaser) {
    LaserShoot();
    // No bubble flies for the laser, so nothing lands to end the turn; this timer does it.
    StartCoroutine(Co_LaserEnd(), "LaserEnd");
    if (audioManager) audioManager->SpecialBubbleSoundPlay(item::kLaser);
    if (gameManager) gameManager->comboCount = 0;
  } else {
    LaunchBubble();
  }
  // The picture has left the shooter. After a coloured shot the swap makes it the next bubble and
  // PlayAppear shows it again; after an item shot ShootReady does.
  Show(bubbleSpriteAnimator[0], false);

  --leftBubbleCount;
  ShowLeftBubbleCount();
  Check_LeftBubble();

  // A coloured shot remembers its colour so that NextColorSet can prevent three in a row. An item
  // stores -1, which matches no colour, and sets the flag that keeps the queue from moving on.
  if (specialBubbleNumber == -1) {
    shootBubbleColor = bubbleColorNum[0];
  } else {
    if (specialBubbleNumber == item::kRainbow) IsRainbowEffect = true;
    specialBubbleShooted = true;
    ItemShotBookkeeping();
    shootBubbleColor = -1;
  }
  HideCellPreviewOutlines();
}

void BubbleShooter::LaunchBubble() {
  engine::Node* body =
      poolManager ? PoolManager::FirstFree(poolManager->bubbleRigidbodyPool) : nullptr;
  BubbleControl* bubble = body ? body->GetComponent<BubbleControl>() : nullptr;
  if (!bubble) {
    engine::log::Warning("{}no free shot bubble in the pool: nothing flies", LogPrefix());
    return;
  }
  // Shooter, position and scale must be set before Initialize: it takes the colour from the
  // shooter, starts the path at the node and shrinks the picture only if it is larger than 1.
  bubble->bubbleShooter = this;
  body->SetWorldPosition(ShooterPosition());
  if (bubble->rendererTransform) bubble->rendererTransform->SetLocalScale(shotBubbleScale);
  body->SetActive(true);
  bubble->Initialize(shootAngle, shootSpeed, shootAccel, shootAccelMax);
}

// The shots in flight move before anything else of the shooter's frame reacts to the board.
void BubbleShooter::FlyShots() {
  if (!poolManager) return;
  for (engine::Node* node : poolManager->bubbleRigidbodyPool)
    if (node->ActiveSelf())
      if (auto* bubble = node->GetComponent<BubbleControl>()) bubble->Fly();
}

engine::Routine BubbleShooter::Co_LaserEnd() {
  co_await engine::WaitSeconds{fireBallDisableDelay};
  if (gameManager) gameManager->NextTurn(false);
}

void BubbleShooter::ShowLeftBubbleCount() {
  if (leftBubbleCountLabel) leftBubbleCountLabel->SetText(std::to_string(leftBubbleCount));
}

void BubbleShooter::Check_LeftBubble() {
  // True from 5 shots down to 0; 6 left is still false.
  is5Move = leftBubbleCount < 6;
}

// ---------------------------------------------------------------------------------------------
// Queue

bool BubbleShooter::InPool(int color) const {
  return std::find(bubbleOnColorNumberPool.begin(), bubbleOnColorNumberPool.end(), color) !=
         bubbleOnColorNumberPool.end();
}

// Draws one colour of the pool with equal chance, leaving out exceptColor if it is there. Example:
// pool 0, 2, 5 without 2 has two candidates; a pick of 1 passes over 0, skips 2 and returns 5. An
// empty pool gives 0 and uses no random number.
int BubbleShooter::GetRandomBubbleColor(int exceptColor) {
  const auto& pool = bubbleOnColorNumberPool;
  if (pool.empty()) return 0;
  int excluded = exceptColor >= 0 && InPool(exceptColor) ? 1 : 0;
  int candidates = int(pool.size()) - excluded;
  if (candidates == 0) return pool.front();  // callers never exclude the only colour
  int pick = engine().GameRandom().Range(0, candidates);
  for (int color : pool) {
    if (excluded && color == exceptColor) continue;
    if (pick-- == 0) return color;
  }
  return pool.front();
}

void BubbleShooter::AddBubbleOnColor(const std::array<int, 2>& colorNumber,
                                     const std::array<int, 2>& specialBubbleNumber) {
  // Only normal and duet bubbles offer colours. Each colour enters the pool once, so how many
  // bubbles have it does not change its chance of being drawn.
  bool colored = specialBubbleNumber[0] == kind0::kNormal || specialBubbleNumber[0] == kind0::kDuet;
  if (!colored) return;
  // A mask hides the first colour only, so a masked duet still offers its second one.
  if (colorNumber[0] != -1 && !InPool(colorNumber[0]) && specialBubbleNumber[1] != kind1::kMask)
    bubbleOnColorNumberPool.push_back(colorNumber[0]);
  if (colorNumber[1] != -1 && !InPool(colorNumber[1]))
    bubbleOnColorNumberPool.push_back(colorNumber[1]);
}

void BubbleShooter::ColorSet() {
  colorDoesNotMatch = false;
  // With no known colours, or while the board moves, the queue is left as it is.
  if (!bubbleOnColorNumberPool.empty() && !BoardScrolling()) {
    for (int& color : bubbleColorNum) {
      // A colour still on the board stays; only one that has gone is drawn anew.
      if (InPool(color)) continue;
      color = GetRandomBubbleColor();
      colorDoesNotMatch = true;
    }
  }
  // While an item is readied its picture holds the first slot and must not be painted over.
  if (specialBubbleNumber == -1) SetPicture(0, bubbleColorNum[0]);
  SetPicture(1, bubbleColorNum[1]);
  // PlayAppear grows the picture from its present scale, so it has to start at 0.
  if (bubbleSpriteTransform[1]) bubbleSpriteTransform[1]->SetLocalScale(0);
  PlayAppear(1);
  TintGuide(bubbleColorNum[0]);
  if (showLog && colorDoesNotMatch)
    engine::log::Info("{}{} (Fixed)", LogPrefix(), GetShotBubbleColors());
}

// Prepares the next shot. An item shot used no colour, so the queue is only checked against the
// board. After a coloured shot the next colour moves up through the swap and a new one is drawn
// behind it.
void BubbleShooter::ShootReady() {
  if (specialBubbleShooted) {
    Show(bubbleSpriteAnimator[0], true);  // hidden when the item left
    ColorSet();
    specialBubbleShooted = false;
  } else {
    // A swap already running has traded the colours at its start; a second one would trade them
    // back.
    if (!bubbleColorChanging) BubbleChange();
    // Relies on BubbleChange having exchanged the colours at once, not at the end of its
    // animation: slot 1 now holds the spent colour and is overwritten.
    NextColorSet();
    if (gameManager && !gameManager->comboCountUp && itemGaugeValue[1] < 1) {
      gameManager->comboCount = 0;
      ItemGaugeZero();
      ItemGaugeUp(1, 0);
    }
  }
  ShowPictures();
  SpecialOff();
}

// The new next colour: the level's opening sequence while it lasts (consumed by shootCount,
// item shots included), then draws from the colours on the board, never a third one in a row.
void BubbleShooter::NextColorSet() {
  const auto& sequence = levelBubbleColorNum;
  int n = shootCount;
  int& current = bubbleColorNum[0];
  int& next = bubbleColorNum[1];
  // Example: sequence 3, 1, 4. At count 0 the queue is 3 and 1; after one shot 1 has moved up and
  // 4 is next; after two shots the sequence is used up and draws begin.
  if (n + 1 < int(sequence.size())) {
    if (n == 0) current = sequence[0];
    next = sequence[n + 1];
  } else if (sequence.size() == 1 && n == 0) {
    current = sequence[0];
    next = GetRandomBubbleColor();
  } else if (bubbleOnColorNumberPool.empty()) {
    next = current;
  } else if (n == 0) {
    current = GetRandomBubbleColor();
    next = GetRandomBubbleColor();
  } else {
    next = GetRandomBubbleColor();
    if (!InPool(current)) current = GetRandomBubbleColor();
    if (!InPool(next)) next = GetRandomBubbleColor();
    // Example: 2 was just shot, 2 is current and 2 was drawn again; with 2 and 5 in the pool, next
    // becomes 5. The size test makes sure another colour is left to draw.
    if (bubbleOnColorNumberPool.size() > 1 && current == shootBubbleColor && current == next)
      next = GetRandomBubbleColor(current);
  }
}

void BubbleShooter::ShowPictures() {
  SetPicture(0, bubbleColorNum[0]);
  SetPicture(1, bubbleColorNum[1]);
}

void BubbleShooter::SetPicture(int slot, int color) {
  if (!bubbleSprite[slot]) return;
  bubbleSprite[slot]->sprite = resourceManager ? resourceManager->Bubble(color) : nullptr;
}

void BubbleShooter::TintGuide(int color) {
  if (!resourceManager) return;
  engine::Color tint = resourceManager->ColorOf(color);
  for (auto& renderers : circleDotSpriteRenderer)
    for (engine::SpriteRenderer* r : renderers)
      if (r) r->color = tint;
  for (engine::SpriteRenderer* r : outlineSpriteRenderer) r->color = tint;
}

void BubbleShooter::PlayAppear(int slot) {
  engine::Node* target = bubbleSpriteAnimator[slot];
  if (!target) return;
  target->SetActive(true);
  // An earlier scaling still running on the node would work against the new one.
  engine().Tweens().Kill(*target);
  engine().Tweens().Scale(*target, {1, 1}, kAppearSeconds).SetEase(engine::Ease::OutBack);
}

// Trades the two queued colours without drawing or using up any. Refused during a swap or while
// the shooter is closed.
void BubbleShooter::BubbleChangeStart() {
  if (bubbleColorChanging || !shootAble) return;
  if (audioManager) audioManager->BubbleRotateSoundPlay();
  BubbleChange();
}

// The picture objects trade roles rather than pictures, then turn half a circle into their new
// places.
void BubbleShooter::BubbleChange() {
  bubbleColorChanging = true;
  // Colours, transforms, sprites and animators are exchanged together, so index 0 means the
  // current bubble and index 1 the next one in all four.
  std::swap(bubbleColorNum[0], bubbleColorNum[1]);
  std::swap(bubbleSpriteTransform[0], bubbleSpriteTransform[1]);
  std::swap(bubbleSprite[0], bubbleSprite[1]);
  std::swap(bubbleSpriteAnimator[0], bubbleSpriteAnimator[1]);
  StopCoroutine(swapRoutine_);
  swapRoutine_ = StartCoroutine(Co_Swap(), "Rotate");
}

engine::Routine BubbleShooter::Co_Swap() {
  engine::Vec2 middle = (bubbleSlotPosition[0] + bubbleSlotPosition[1]) * 0.5f;
  for (float t = 0; t < swapDuration; t += engine().GetTime().DeltaTime()) {
    // At the start the turn is 180 degrees, which puts each picture on the other slot, where it
    // was before the trade; halfway it is 90, at the end 0. With a duration of 0 the loop is
    // skipped, so nothing is divided by it.
    float turn = 180.f * (1 - t / swapDuration);  // from the old place (half a turn away)
    for (int slot = 0; slot < 2; ++slot)
      if (engine::Node* picture = bubbleSpriteTransform[slot])
        picture->SetLocalPosition(middle + (bubbleSlotPosition[slot] - middle).Rotated(turn));
    co_await engine::NextFrame{};
  }
  // The last frame rarely falls exactly on the end, so both pictures are set on their slots.
  for (int slot = 0; slot < 2; ++slot)
    if (engine::Node* picture = bubbleSpriteTransform[slot])
      picture->SetLocalPosition(bubbleSlotPosition[slot]);
  ChangeFinish();
}

bool BubbleShooter::SwapAnimationPlaying() const {
  return swapRoutine_.IsRunning();
}

// The common end of a swap, reached by running out or through SetIdle. It checks the colours
// against the board, opens the shooter unless the board is scrolling, and clears the flag that
// blocks aiming.
void BubbleShooter::ChangeFinish() {
  ColorSet();
  ShootAbleTrue();
  bubbleColorChanging = false;
  if (showLog) engine::log::Info("{}{}", LogPrefix(), GetShotBubbleColors());
}

// Ends a running swap at once, with the same result as letting it finish. The routine is stopped
// first so that it cannot reach ChangeFinish a second time.
void BubbleShooter::SetIdle() {
  if (!bubbleColorChanging) return;
  StopCoroutine(swapRoutine_);
  for (int slot = 0; slot < 2; ++slot)
    if (engine::Node* picture = bubbleSpriteTransform[slot])
      picture->SetLocalPosition(bubbleSlotPosition[slot]);
  ChangeFinish();
}

std::string BubbleShooter::GetShotBubbleColors() const {
  return fmt::format("{0} - {1}", ConvertColorNumToName(bubbleColorNum[0]),
                     ConvertColorNumToName(bubbleColorNum[1]));
}

void BubbleShooter::PrintStartColor() const {
  std::string names;
  for (int color : levelBubbleColorNum)
    names += (names.empty() ? "" : " - ") + ConvertColorNumToName(color);
  // Without a sequence NextColorSet draws the opening colours, hence the word Random.
  engine::log::Info("{}{}", LogPrefix(), names.empty() ? "<color=#FFFFFF>Random</color>" : names);
}

std::string BubbleShooter::ConvertColorNumToName(int color) {
  static constexpr const char* kNames[] = {
      "<color=#EC1515>Red</color>", "<color=#FFFF00>Yellow</color>", "<color=#11E201>Green</color>",
      "<color=#0BECEE>Sky</color>", "<color=#3341FF>Blue</color>",   "<color=#EC46EB>Pink</color>"};
  // A number outside 0 to 5 is printed as it is, so -1 shows as "-1".
  return color >= 0 && color < 6 ? kNames[color] : std::to_string(color);
}

}  // namespace game

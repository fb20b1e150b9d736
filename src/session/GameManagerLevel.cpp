// The scene start and the life of a level: start, the reset that sets a level up, its end,
// and reading a level file into the board, the shooter and the session.

#include <algorithm>
#include <cmath>

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/BubbleKinds.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "common/LogPrefix.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Ui.h"
#include "progress/LobbyEvents.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {

// Brings the scene up once, then carries each level from its file to a playable board. GameStart
// and a retry both run a coroutine that waits for the grid and calls Reset; that reads the level,
// ends the previous one, copies the new one into board, shooter and session through ApplyLevel,
// and leaves the opening to Co_StartPopup. Later steps read what earlier ones wrote, above all
// gridSizeX, isPixelLevel and defaultCameraSize, so their order matters. The board, shooter and
// window stack may be absent, and the code tests for them before use.
constexpr const char* kGameName = "Plinkwhirl";
constexpr const char* kIdentifier = "com.plinkwhirl.game";
constexpr int kRateUsPlayCount = 200;
// The level start puts the camera this far up, in camera half-heights: the board's top row
// then sits under the top bar, and the opening glide runs down over the level.
constexpr float kCameraStartHeight = 0.84f;
// The canvas height that corresponds to the camera's full height, two half-heights; PlaceShooter
// converts canvas units to world units with it.
constexpr float kReferenceHeight = 1280;

// Switches off the direct children and leaves the parent as it is, so a single popup can be shown
// later by itself.
void HideChildren(engine::Node* parent) {
  if (!parent) return;
  for (const auto& child : parent->Children()) child->SetActive(false);
}

void SetActive(engine::Node* node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// --- the scene start ---

void GameManager::Start() {
  SceneStart();
}

void GameManager::SceneStart() {
  engine::log::Info("{}Game Name : {} / Identifier : {}", LogPrefix(), kGameName, kIdentifier);
  // Comes before the reads and the grid below: it sets the grid size that CreateGrid takes and the
  // level folder of the reader that SetLevelCount uses.
  Initialize();
  SetActive(TestUIObj, showDebugUI);  // the pop-time overlay comes with the developer tools
  // A callback and not a stored value, so the reader gets the mission type of the moment it asks.
  csvReader.dailyMissionType = [this] { return DailyMissionType(); };
  MarkTutorials();
  coin = keys::Read(engine().Prefs(), keys::kCoin);
  CoinUp(0);
  keys::Add(engine().Prefs(), keys::kSessionTime, 1);
  if (context_.levelMapView) context_.levelMapView->RefreshButtons();
  // The summaries and the level map come after this, since SetLevelSummary passes on the
  // levelCount found here.
  SetLevelCount();
  SetLevelSummary();
  if (context_.levelMapView) context_.levelMapView->SetLevelCount();
  // A level chosen on the command line starts at once, without the lobby's loading.
  if (context_.cellMaker) context_.cellMaker->localeCheck = [this] { DeviceLocaleCheck(); };
  if (playOnStart || !context_.windowStack) {
    if (context_.cellMaker) context_.cellMaker->CreateGrid(gridSizeX, gridSizeY);
  } else {
    context_.windowStack->DrawSplashAndLoad();
  }
  StartLobbySequence();
  // The daily mission is tested first, because playOnStart is set in both cases and the second
  // branch would take it.
  if (playOnStart && dailyMissionOnStart > 0)
    StartDailyMissionOnLaunch();
  else if (playOnStart)
    GameStart();
}

void GameManager::MarkTutorials() {
  engine::PrefsStore& prefs = engine().Prefs();
  // With unlimited items or in the level editor no tutorial should interrupt, so all are stored as
  // shown. Otherwise just numbers 15 to 22 of the second group are marked, and the rest keep their
  // stored state.
  if (itemUnlimited || csvReader.isLevelEditor) return MarkEveryTutorialShown(prefs);
  for (int i = 15; i <= 22; ++i) keys::Write(prefs, keys::Tutorial(1, i), true);
}

void GameManager::MarkEveryTutorialShown(engine::PrefsStore& prefs) {
  for (const auto& key : {keys::kTutorialBomb, keys::kTutorialRainbow, keys::kTutorialLightning,
                          keys::kTutorialLaser})
    keys::Write(prefs, key, true);
  // The two loops end differently: kCloud is itself a kind and is included, while kCount is one
  // past the last.
  for (int kind = 0; kind <= kind0::kCloud; ++kind)
    keys::Write(prefs, keys::Tutorial(0, kind), true);
  for (int kind = 0; kind < kind1::kCount; ++kind)
    keys::Write(prefs, keys::Tutorial(1, kind), true);
}

void GameManager::Initialize() {
  // Seeded before ABTestInit, which may draw the test group from this generator.
  engine().SeedGameRandomFromClock();
  if (context_.notchInsets) context_.notchInsets->Initialize(kReferenceHeight);
  ABTestInit();
  // The engine has no multi-touch to disable.
  HideChildren(mainPopupCanvas);
  HideChildren(gamePopupCanvas);
  HideChildren(globalPopupCanvas);
  lastBgIndex = 0;
  engine::PrefsStore& prefs = engine().Prefs();
  currentBgIndex = keys::Read(prefs, keys::kBgIndex);
  // Needs the group that ABTestInit has just settled. The level editor counts as outside the test,
  // whatever the group.
  csvReader.levelFolder =
      lobby::LevelFolder(activateABTest && !csvReader.isLevelEditor, abTestGroup);
  // Written once: on later starts the stored date differs from the absent value and is left alone.
  if (keys::Read(prefs, keys::kFirstInstallDate) == keys::kFirstInstallDate.absent)
    keys::WriteMoment(prefs, keys::kFirstInstallDate, engine::DateTime::Now(engine().Clock()),
                      keys::kInstallDateForm);
  LevelInitialize();
  // Co_DelayStart waits for as long as this is true, so it is raised before the lobby sequence
  // starts.
  if (context_.cellMaker) context_.cellMaker->isLoading = true;
  SetActive(gameCanvas, true);
  SetActive(mainCanvas, true);
  // The size used until a level is applied; ApplyLevel replaces it with the level's own.
  // ResolutionSet below already reads the width.
  gridSizeX = 11;
  gridSizeY = 64;
  ResolutionSet();
  if (context_.cellManager) context_.cellManager->Initialize();
  if (context_.windowStack) context_.windowStack->Initialize();
  // The listener is added before the catalogue is initialized, so a language change during that
  // step would reach the map too.
  if (context_.textCatalog) {
    // Labels made in code follow a change of language too.
    if (context_.levelMapView)
      context_.textCatalog->onLanguageChanged.AddListener(
          [map = context_.levelMapView] { map->RefreshShortcut(); });
    context_.textCatalog->Initialize(csvReader);
  }
  // Analytics and notifications are later features.
  if (context_.passManager) context_.passManager->Initialize();
  BindShopLabels();
  if (totalStarLabel) totalStarLabel->SetText(std::to_string(keys::Read(prefs, keys::kTotalStar)));
}

std::string GameManager::LevelTitle(int n) const {
  return context_.textCatalog ? context_.textCatalog->Format("Level {0}", n)
                              : "Level " + std::to_string(n);
}

// Lets the shop's labels show the same item counts as the shooter's. The index k serves both
// lists, so specialBubbleLabel needs at least as many entries as shopItemLabels. The search keeps
// a label from being added twice if this runs again.
void GameManager::BindShopLabels() {
  if (!context_.shooter || !context_.windowStack) return;
  for (size_t k = 0; k < context_.windowStack->shopItemLabels.size(); ++k) {
    engine::Text* label = context_.windowStack->shopItemLabels[k];
    auto& labels = context_.shooter->specialBubbleLabel[k];
    if (label && std::find(labels.begin(), labels.end(), label) == labels.end())
      labels.push_back(label);
    context_.shooter->ShowSpecialBubbleCount(static_cast<int>(k));
  }
}

// Runs at the scene start and again for each applied level, so two plays of one level need not
// draw the same random values.
void GameManager::LevelInitialize() {
  engine().SeedGameRandomFromClock();
}

void GameManager::SetLevelCount() {
  // A count that cannot be read becomes 0 and does not stop the start.
  levelCount = LevelCatalog::ReadLevelCount(csvReader).value.value_or(0);
  engine::PrefsStore& prefs = engine().Prefs();
  // This switch and the next overwrite the player's stored progress and item counts, and those
  // values remain after the switch is turned off.
  if (allLevelOpen) keys::Write(prefs, keys::kClearLevel, levelCount);
  if (itemUnlimited)
    for (int i = 0; i < 4; ++i) keys::Write(prefs, keys::ItemCount(i), 99);
  dailyMissionCount = mission::MissionCount(dailyMissionCountOverride);
  clearRewardLevel = LevelCatalog::ClearRewardLevels(levelCount);
}

// If the summaries cannot be read, the list held so far stays.
void GameManager::SetLevelSummary() {
  if (auto rows = LevelCatalog::ReadLevelSummaries(csvReader, levelCount))
    levelSummaries = *std::move(rows);
}

void GameManager::Update() {
  // Once a new size has held for a frame: the canvases have followed it by then, and a drag
  // of the window's edge does not redo the set-up on every step.
  const engine::Screen& screen = engine().GetScreen();
  const engine::Vec2 size(screen.width, screen.height);
  // If a drag takes the width from 800 through 900 to 1000, nothing happens until two frames in a
  // row report 1000. ResolutionSet then records that size in setUpScreen_, which ends the repeats.
  if (size != setUpScreen_ && size == lastScreen_) ResolutionSet();
  lastScreen_ = size;
}

// Feeds the screen, the grid width and the notch insets to the adaptation and hands the results to
// camera, board and shooter. Reset calls it for every level, because the grid width is one of the
// inputs and differs between levels.
void GameManager::ResolutionSet() {
  const engine::Screen& current = engine().GetScreen();
  setUpScreen_ = engine::Vec2(current.width, current.height);
  ResolutionInputs in;
  in.gridSizeX = gridSizeX;
  in.topBarImageHeight = topBarHeightCanvas;
  in.inLevelEditor = csvReader.isLevelEditor;
  if (context_.notchInsets) {
    in.notchSizeTopCanvas = context_.notchInsets->notchSizeTopCanvas;
    in.notchSizeBottomCanvas = context_.notchInsets->notchSizeBottomCanvas;
  }
  // The window stack keeps an adaptation of its own; ownScreen_ takes its place when there is
  // none, and the code below reads whichever was set.
  if (context_.windowStack)
    context_.windowStack->ResolutionSet(in);
  else
    ownScreen_.ResolutionSet(engine().GetScreen(), in);
  const ScreenAdaptation& screen = context_.windowStack ? context_.windowStack->screen : ownScreen_;
  defaultCameraSize = screen.defaultCameraSize;
  const float topbarHeight = screen.topbarHeight;
  if (context_.camera) context_.camera->orthographicSize = defaultCameraSize;
  if (context_.cellManager) {
    context_.cellManager->bottomCellheight = screen.bottomCellHeight;
    // Not the adaptation's -S: the scrolling takes this as the highest the camera goes, and a
    // level starts there, so the roof stays under the top bar.
    context_.cellManager->cameraMaxPosition = kCameraStartHeight * defaultCameraSize;
    // Half-height less the bar: 10 and 1.5 put the point at 8.5 in its parent's space.
    if (context_.cellManager->borderPointDown)
      context_.cellManager->borderPointDown->SetLocalPosition(
          {0, defaultCameraSize - topbarHeight});
  }
  if (context_.cellMaker) {
    context_.cellMaker->topBarHeight = topBarHeightCanvas;
    // With a half-height of 10 the camera starts at 8.4 and sees up to 18.4, so topAdjust becomes
    // 17.9, half a cell lower.
    context_.cellMaker->cameraSize = defaultCameraSize;
    // Row 0 sits half a cell below the top bar while the camera is at its start height.
    context_.cellMaker->topAdjust = (kCameraStartHeight + 1) * defaultCameraSize - 0.5f;
  }
  if (context_.shooter) {
    context_.shooter->currentRatio = screen.currentRatio;
    context_.shooter->defaultCameraSize = defaultCameraSize;
    context_.shooter->electricBoxSize = screen.electricBoxSize;
    // The aim limit depends on isPixelLevel, so during a reset this must run after ApplyLevel has
    // set it.
    context_.shooter->AimLimitSet(screen.currentRatio, isPixelLevel);
    context_.shooter->RefreshDotDistance();
  }
}

// --- a level's life ---

void GameManager::GameStart() {
  engine::log::Info("{}Level : {}", LogPrefix(), level);
  isPixelLevel = false;
  EnterPhase(Phase::Starting);
  HideChildren(gamePopupCanvas);
  // A coroutine, because the grid may still be building; the canvas change and the fade need not
  // wait for it.
  StartCoroutine(Co_DelayResetRoutine(), "DelayResetRoutine");
  if (context_.windowStack) {
    if (mainCanvas) context_.windowStack->CloseWindow(*mainCanvas);
    context_.windowStack->BlackOnOff();
  }
  OpenWindow(Window::GameReady);
  ReportLevelStart();
}

void GameManager::DelayReset() {
  StartCoroutine(Co_DelayResetRoutine(), "DelayResetRoutine");
}

// Polls the grid every gridLoadingDelay seconds. With the grid ready, or with no board builder,
// the loop is skipped and Reset follows without a wait.
engine::Routine GameManager::Co_DelayResetRoutine() {
  levelData.clear();
  for (engine::Node* hint : levelTutorialBox) SetActive(hint, false);
  while (context_.cellMaker && context_.cellMaker->isGridLoading)
    co_await engine::WaitSeconds{gridLoadingDelay};
  Reset();
}

void GameManager::Reset() {
  if (showLog) engine::log::Info("{}", LogPrefix());
  // Read the level before anything is stored, so a refused level changes nothing.
  LevelLoad load = ReadLevel(level);
  if (!load) {
    RefuseLevel(load.error);
    return;
  }
  AllowInterstitials();
  // Clears away the previous level, so it has to come before ApplyLevel puts the new cells down.
  GameEnd();
  if (context_.shooter) {
    context_.shooter->SetIdle();
    context_.shooter->ResetItems();
  }
  isGameStarting = true;
  const int plays = keys::Add(engine().Prefs(), keys::kPlayCount, 1);
  // The test is for equality, so the flag is rewritten at that one count and not on every later
  // play.
  if (plays == kRateUsPlayCount) keys::Write(engine().Prefs(), keys::kRateUs, false);
  // The fade's completion mark is cleared by the fade itself when it restarts.
  SetActive(CellBox(), true);
  // These lists describe the last board and must be empty before ApplyLevel sets the new one.
  if (context_.pools) {
    context_.pools->ClearKindLists();
    for (auto& group : context_.pools->webCellControlPool) group.clear();
  }
  if (context_.cellManager) {
    context_.cellManager->usedSpecialNum_0.clear();
    context_.cellManager->usedSpecialNum_1.clear();
  }
  previousBoomGauge = 0;
  // Lies below the item numbers, so ItemTutorialSplash does nothing until a tutorial opens.
  // ShowItemButtons passes it on to the shooter.
  itemTutorialNum = -2;
  ResetLevelExtras();
  // The order from here on is needed: this sets gridSizeX and isPixelLevel, AdvanceBackground and
  // ResolutionSet read them, and ResetBoardAndShooter uses the camera size that ResolutionSet
  // works out.
  ApplyLevel(*load);
  AdvanceBackground();
  ResolutionSet();
  if (context_.cellMaker) context_.cellMaker->SetCellBoxPosition(gridSizeX);
  ResetCounters();
  ResetStars();
  ShowItemButtons();
  ResetBoardAndShooter();
}

// Moves the background on at the first play of each pixel level. Playing pixel levels 10, 10 and
// 20 moves the index by two, since the stored mark stops the second play of level 10.
void GameManager::AdvanceBackground() {
  if (!isPixelLevel || csvReader.isLevelEditor) return;
  const keys::NumberedKey<bool> played = keys::PlayedPixel(level);
  engine::PrefsStore& prefs = engine().Prefs();
  if (keys::Read(prefs, played)) return;
  currentBgIndex += 1;
  engine::log::Info("{}New Background Index : {}", LogPrefix(), currentBgIndex);
  keys::Write(prefs, played, true);
  keys::Write(prefs, keys::kBgIndex, currentBgIndex);
}

void GameManager::ResetCounters() {
  moveMoreCount = 0;
  continueByVideo = false;
  // While this is set, PlusBubbleWindowOpen and ShowMove10 return at once, so a new level must
  // lower it.
  clear = false;
  plusBubble = false;
  score = displayScore = 0;
  ShowScore();
  popCount = dropCount = comboCount = webCount = 0;
  comboCountUp = false;
  clearRewardIndex = -1;
  if (context_.cellManager) context_.cellManager->comboDrop = 0;
  SetActive(clearNotice, false);
  SetActive(comboCountObject, false);
  // The gauges' display is refreshed once they are emptied, with the shooter.
}

void GameManager::ResetBoardAndShooter() {
  if (context_.cellManager) context_.cellManager->cellPopCount = 0;
  // The same height as cameraMaxPosition: a half-height of 10 gives 8.4.
  if (context_.camera)
    context_.camera->node().SetWorldPosition({0, kCameraStartHeight * defaultCameraSize});
  if (context_.cellManager) context_.cellManager->CellBoxPositionSet(true);
  // The cells are pooled and used again, so a coroutine left from the last level would act on a
  // cell of the new one.
  if (context_.pools)
    for (CellControl* cell : context_.pools->cellControlPool) cell->StopAllCoroutines();
  if (BubbleShooter* s = context_.shooter) {
    SetActive(s->bubbleSpriteTransform[1], true);
    SetActive(s->shooterRotater, true);
    s->specialBubbleShooted = false;
    s->shootBubbleColor = -1;
    s->shootCount = 0;
    SetActive(swapButton, true);
    s->ShootingFalse();
    // Shooting stays off until Co_StartPopup allows it.
    s->ShootAbleFalse();
    s->SetTargetCellNull(false);
    s->Initialize();
  }
  for (auto& star : starRoutines_) StopCoroutine(star);
  if (context_.cellManager) context_.cellManager->StopColorPop();
  if (context_.shooter) {
    context_.shooter->itemGaugeValue = {};
    // Adding 0 keeps the emptied value and still runs the gauge's usual update.
    context_.shooter->ItemGaugeUp(0, 0);
    context_.shooter->ItemGaugeUp(1, 0);
  }
  if (context_.cellManager) context_.cellManager->UnconnectedCellCheck();
  // Needs the new board in place, because the shooter's height follows from the lowest bubble.
  PlaceShooter();
  EnterPhase(Phase::Starting);
  startPopupRoutine_ = StartCoroutine(Co_StartPopup(), "StartPopup");
}

// Puts the shooter at once where it belongs after the opening glide. Without a lowest bubble to
// measure from, it stays where it is.
void GameManager::PlaceShooter() {
  if (!context_.shooter || !context_.cellManager || !context_.cellManager->bottomBubbleTransform)
    return;
  engine::Node& shooter = context_.shooter->node();
  engine::Node* box = CellBox();
  if (box) shooter.SetParent(*box, true);
  // Where the opening glide will leave the camera: the lowest bubble at its resting height,
  // or the highest the camera goes when the level is short.
  float lowest = context_.cellManager->bottomBubbleTransform->node().WorldPosition().y;
  // With a bottomCellheight of 2 and a maximum of 8.4, a lowest bubble at -20 gives a rest of -22.
  // One at 12 would give 10, so the maximum of 8.4 is taken.
  float cameraRest = std::min(lowest - context_.cellManager->bottomCellheight,
                              context_.cellManager->cameraMaxPosition);
  // From the bottom edge of the view upwards: a rest of -22 and a half-height of 10 give -32, and
  // a shooterHeight of 128 adds 128 * 20 / 1280 = 2, so y is -30 before the landscape adjustment.
  float y = cameraRest - defaultCameraSize +
            shooterHeight * 2 * defaultCameraSize / kReferenceHeight + adjustLandscapeShooter;
  shooter.SetWorldPosition({box ? box->WorldPosition().x : 0, y});
  engine::log::Info("{}Shooter : ({:.2f}, {:.2f})", LogPrefix(), shooter.WorldPosition().x, y);
}

engine::Routine GameManager::Co_StartPopup() {
  // The level editor skips the popup and the tutorials and can shoot straight away.
  if (csvReader.isLevelEditor) {
    if (context_.shooter) context_.shooter->ShootAbleTrue();
    EnterPhase(Phase::Aiming);
    co_return;
  }
  engine::log::Info("{}<color=yellow>Start Popup</color>", LogPrefix());
  engine::Node* popup = startPopUp ? startPopUp->Find("PopUp") : nullptr;
  engine::RectTransform* rect = popup ? popup->Rect() : nullptr;
  // Placed one canvas width to the left before the popup is switched on, so it does not appear in
  // the middle first.
  if (rect) rect->SetAnchoredPosition({-canvasWidth, 40});
  SetActive(startPopUp, true);
  if (context_.shooter) context_.shooter->ShootAbleFalse();
  // The tween's callbacks hold their own copy of rect, as they run after this call has returned.
  // Without a rect nothing slides, but the waits below still run and the level opens at the same
  // time.
  auto slide = [this, popup, rect](float x, engine::Ease ease) {
    if (!rect) return;
    engine()
        .Tweens()
        .To(
            popup, [rect] { return rect->AnchoredPosition(); },
            [rect](engine::Vec2 p) { rect->SetAnchoredPosition(p); }, engine::Vec2{x, 40}, 0.4f)
        .SetEase(ease);
  };
  co_await engine::WaitSeconds{0.7f};
  slide(0, engine::Ease::OutBack);
  // 0.4 seconds for the slide in and 0.7 standing still. With the waits before and after, about
  // 2.2 seconds pass before the player can shoot.
  co_await engine::WaitSeconds{0.4f + 0.7f};
  slide(canvasWidth, engine::Ease::InBack);
  co_await engine::WaitSeconds{0.4f};
  if (context_.shooter) context_.shooter->ShootAbleTrue();
  SetActive(startPopUp, false);
  EnterPhase(Phase::Aiming);
  OpenWindow(Window::InGame);
  // Last, because a tutorial opens a window of its own, which opening Window::InGame afterwards
  // would replace.
  TutorialOpen();
}

// Reset calls this for the level before, and RefuseLevel after a failed read, so it must also work
// when no level has been played yet.
void GameManager::GameEnd() {
  EnterPhase(Phase::Idle);
  continueByVideo = false;
  StopClear();
  StopCoinBoxFX();
  if (context_.pools) context_.pools->SwitchOffLeftovers();
  for (engine::Node* hint : levelTutorialBox) SetActive(hint, false);
}

// --- reading a level ---

LevelLoad GameManager::ReadLevel(int n) {
  // A given level file takes precedence over both the number and the daily mission; ApplyLevel
  // then takes the level number from the file.
  if (levelFile) return LevelCatalog::LoadLevelFile(*levelFile, &levelData);
  const bool daily = InDailyMission();
  LevelLoad load = LevelCatalog::LoadLevel(csvReader, n, daily, &levelData);
  // The range is added only when the number lies outside it. A level within the range that fails
  // to load keeps its own message, and daily missions are not bound to levelCount.
  if (!load && !daily && (n < 1 || n > levelCount))
    load.error += fmt::format(" (the game has levels 1 to {})", levelCount);
  return load;
}

// Loads and applies a level without the rest of Reset, so counters, play count and the shooter's
// opening state stay as they are. On failure nothing is applied, and the message is handed over
// only if the caller gave a place for it.
bool GameManager::LevelSet(int n, std::string* error) {
  LevelLoad load = ReadLevel(n);
  if (!load) {
    if (error) *error = load.error;
    return false;
  }
  ApplyLevel(*load);
  return true;
}

void GameManager::ApplyLevel(const LevelFile& file) {
  if (levelFile) level = file.level;
  cellData = file.cellData;
  // Reseeds before the cells and the opening colours are set.
  LevelInitialize();
  gridSizeX = file.gridSizeX;
  gridSizeY = file.gridSizeY;
  isPixelLevel = file.isPixelLevel;
  if (context_.cellManager) context_.cellManager->LevelSetCells(cellData, gridSizeX);
  if (context_.cellMaker) context_.cellMaker->SetWallPosition(gridSizeX);
  if (BubbleShooter* s = context_.shooter) {
    // The count is set before the two calls below, which show and check it.
    s->leftBubbleCount = file.bubbleCount;
    s->ShowLeftBubbleCount();
    s->Check_LeftBubble();
    s->levelBubbleColorNum = file.levelBubbleColorNum;
    // At most the first two numbers go into the shooter's slots, and fewer if the level lists
    // fewer.
    for (size_t i = 0; i < 2 && i < file.levelBubbleColorNum.size(); ++i)
      s->bubbleColorNum[i] = file.levelBubbleColorNum[i];
    // The colours on screen are counted again when the opening glide ends; until then the
    // last level's must not replace the opening colours.
    s->bubbleOnColorNumberPool.clear();
    s->ColorSet();
    for (engine::Node* marker : s->itemGuideRenderer) SetActive(marker, false);
    s->PrintStartColor();
  }
  maxBubbleCount = file.bubbleCount;
  starScore = file.starScore;
  maxScore = file.maxScore;
  itemUseAble = file.itemUseAble;
  levelDifficulty = file.levelDifficulty;
  rewardCoin = file.rewardCoin;
  rewardItem = file.rewardItem;
  // Runs once the file's values are in place, and before the theme and the titles are made from
  // levelDifficulty and level.
  if (InDailyMission()) ApplyDailyMission();
  SetLevelTheme(levelDifficulty);
  std::string title = LevelTitle(level);
  if (levelLabel) levelLabel->SetText(title);
  if (startPopupLabel) startPopupLabel->SetText(title);
}

void GameManager::RefuseLevel(const std::string& error) {
  // GameStart has already moved the phase to Starting, and no opening will follow to move it on.
  EnterPhase(Phase::Idle);
  isGameStarting = false;
  // A set callback takes over completely: neither the error log nor GameEnd below runs then.
  if (onLevelRefused) {
    onLevelRefused(error);
    return;
  }
  engine::log::Error("{}Level {} refused: {}", LogPrefix(), level, error);
  GameEnd();
}

// --- what the board shows through the session ---

void GameManager::SetMissionLabel(int bubblesLeft) {
  if (!missionLabel) return;
  std::string digits = std::to_string(bubblesLeft);
  // Works from the right, so an inserted comma does not shift the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567. For a negative number the loop stops at 1, so -123 gets
  // no comma after its sign.
  for (int i = static_cast<int>(digits.size()) - 3; i > (digits[0] == '-' ? 1 : 0); i -= 3)
    digits.insert(static_cast<size_t>(i), ",");
  missionLabel->SetText(digits);
}

void GameManager::ShowMove10() {
  if (!move10 || clear) return;
  // Scales the first child if there is one, and otherwise the node itself.
  engine::Node* inner = move10->ChildCount() > 0 ? move10->Child(0) : move10;
  engine::TweenManager& tweens = engine().Tweens();
  move10->SetActive(true);
  inner->SetLocalScale(0);
  // The two growing steps take 0.25 and 0.1 seconds, so full size is reached at 0.35. The
  // shrinking starts at 0.6, which leaves the notice standing for a quarter of a second, and the
  // node is switched off at the end.
  tweens.NewSequence()
      .Append(tweens.Scale(*inner, {1.2f, 1.2f}, 0.25f).SetEase(engine::Ease::OutBack))
      .Append(tweens.Scale(*inner, {1, 1}, 0.1f))
      .Insert(0.6f, tweens.Scale(*inner, {0, 0}, 0.25f).SetEase(engine::Ease::InBack))
      .AppendCallback([node = move10] { node->SetActive(false); });
}

// --- what the session reads of the board and the shooter ---

float GameManager::LaserGauge() const {
  // Gauge 1 is the laser's and gauge 0 the bomb's, the same numbering as in OpenItemTutorial.
  return context_.shooter ? context_.shooter->itemGaugeValue[1] : 0;
}

void GameManager::FillLaserGauge(float amount) {
  if (context_.shooter) context_.shooter->ItemGaugeUp(1, amount);
}

int GameManager::CellPopCount() const {
  return context_.cellManager ? context_.cellManager->cellPopCount : 0;
}

int GameManager::LeftBubbleCount() const {
  return context_.shooter ? context_.shooter->leftBubbleCount : 0;
}

// Null without a board builder, so callers have to test the result.
engine::Node* GameManager::CellBox() const {
  return context_.cellMaker ? context_.cellMaker->cellBox : nullptr;
}

int GameManager::BubblesOnBoard() const {
  if (!context_.pools) return 0;
  // Goes through the whole pool on each call, counting the cells whose BubbleOn is set; the cost
  // grows with the pool and not with the bubbles left.
  return static_cast<int>(std::count_if(context_.pools->cellControlPool.begin(),
                                        context_.pools->cellControlPool.end(),
                                        [](const CellControl* c) { return c->BubbleOn; }));
}

// --- hooks of later features ---

void GameManager::ReportLevelStart() {
  // Analytics fill this: the level start event.
}

void GameManager::ResetLevelExtras() {
  // Check_Event_Popup reads this flag after a clear, so one left from the last level would count
  // for this one.
  isPiggyFullThisTime = false;
  // The booster items (charge flags and animations, the bomb-gauge hint) fill this.
  if (context_.passManager && context_.passManager->resetBadges)
    context_.passManager->resetBadges();
}

void GameManager::ShowItemButtons() {
  BubbleShooter* s = context_.shooter;
  if (!s) return;
  // Copies as many entries as the shooter's array holds, so the session's array must be at least
  // as long.
  std::copy_n(itemUseAble.begin(), s->itemUseAble.size(), s->itemUseAble.begin());
  // The item tutorial sets the shooter's too when it teaches an item.
  s->itemTutorialNum = itemTutorialNum;
  // This and the next line fill in a node only where none is set, so one assigned elsewhere is
  // kept.
  if (!s->comboPopUp) s->comboPopUp = comboCountObject;
  if (!s->bubbleChangeButton) s->bubbleChangeButton = swapButton;
  // Comes last, so the buttons are shown from the values set above.
  s->Item_Show();
}

void GameManager::SetLevelTheme(int) {
  // The play screen's hard colour theme comes with the level art.
}

void GameManager::AllowInterstitials() {
  // Advertising fills this: interstitials allowed again for the new level.
}

}  // namespace game

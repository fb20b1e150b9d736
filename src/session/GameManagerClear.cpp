// The level clear: the show (logo, fireworks, gauges cashed in, the shots left fired as bonus
// bubbles), the result, the clear window with its stars and reward gauge, the clear reward,
// and storing the result.

#include <algorithm>
#include <string>

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellManager.h"
#include "board/DropBubbleControl.h"
#include "board/PoolManager.h"
#include "common/AudioManager.h"
#include "common/CSlider.h"
#include "common/GlobalDefine.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "progress/ItemLabel.h"
#include "progress/PiggyBank.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {

// Items of the first clear rewards (bomb, rainbow, laser, lightning); later ones are random.
constexpr int kClearRewardItems[] = {0, 1, 3, 2};
// Paid for each full item gauge when the level is cleared; a gauge below 1 pays nothing.
constexpr int kGaugeCashPoints = 1000;
// Added once per frame by Co_DrawClearGage, so a fill from 0 to 1 takes about 100 frames and its
// speed follows the frame rate.
constexpr float kGaugeStep = 0.01f;

// Null nodes are skipped here, so callers can pass scene parts that may not be set.
void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void Show(const std::vector<engine::Node*>& nodes, bool shown) {
  for (engine::Node* node : nodes) Show(node, shown);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// A popup pops in through the window stack; a bare scene just shows it.
void ShowPopup(WindowStack* ui, engine::Node* window, bool shown) {
  if (!window) return;
  if (!ui) return window->SetActive(shown);
  if (shown)
    ui->Open_Popup_Aim(*window, false);
  else
    ui->Close_Popup_Aim(*window);
}

std::string Times(int n) {
  return "x" + std::to_string(n);
}

// The top edge of a UI node in the space of another (0 without a rect).
float TopIn(const engine::Node& node, const engine::Node& space) {
  const engine::RectTransform* rect = node.Rect();
  if (!rect) return 0;
  engine::Vec2 corners[4];
  rect->GetCornersIn(space, corners);
  return corners[1].y;
}

}  // namespace

// --- the rules ---

int GameManager::StarsFor(int score, const std::array<int, 3>& thresholds) {
  // Counts the thresholds strictly below the score, so their order does not matter and a score
  // equal to a threshold does not earn its star: with 1000, 2000 and 3000, a score of 2000 gives 1
  // star.
  return static_cast<int>(std::count_if(thresholds.begin(), thresholds.end(),
                                        [score](int threshold) { return score > threshold; }));
}

// How far level n has come from the previous reward level to reward level i. With reward levels 5
// and 10, i = 1 and n = 7 give (7 - 5) / (10 - 5) = 0.4. An index outside the list gives a full
// gauge, and the max keeps two equal reward levels from dividing by zero.
float GameManager::ClearGauge(const std::vector<int>& rewardLevels, int i, int n) {
  if (i < 0 || i >= static_cast<int>(rewardLevels.size())) return 1;
  const int now = rewardLevels[static_cast<size_t>(i)];
  const int prev = i > 0 ? rewardLevels[static_cast<size_t>(i - 1)] : 0;
  return std::clamp(static_cast<float>(n - prev) / static_cast<float>(std::max(now - prev, 1)), 0.f,
                    1.f);
}

// Lists integer keys a clear can change. The star count key belongs to the current level, so the
// list is right only for the level set at the time of the call. Plain keys are turned into
// numbered ones so that one vector can hold both.
std::vector<keys::NumberedKey<int>> GameManager::ClearKeys() const {
  std::vector<keys::NumberedKey<int>> written{keys::ClearStarCount(level)};
  for (const keys::Key<int>& key :
       {keys::kClearLevel, keys::kTotalStar, keys::kClearReward, keys::kTotalScore,
        keys::kClearCount, keys::kCoinBoxChanges, keys::kCoin})
    written.push_back({std::string(key.name), key.absent});
  for (int k = 0; k < 4; ++k) written.push_back(keys::ItemCount(k));
  return written;
}

// --- the show ---

void GameManager::LevelClear() {
  // Co_LevelClearRoutine sets this flag before its first wait, so a second call for the same clear
  // starts no second show and adds nothing to the totals.
  if (clear) return;
  engine::log::Info("{}<color=yellow>Level Clear</color> : {}", LogPrefix(), level);
  EnterPhase(Phase::ClearShow);
  isClearAim = true;
  // Opens the way for RewardCollect to pay once for this clear.
  rewardCollected_ = false;
  bonusShotCount = 0;
  levelClearRoutine_ = StartCoroutine(Co_LevelClearRoutine(), "LevelClearRoutine");
  engine::PrefsStore& prefs = engine().Prefs();
  // The total takes the score as it stands at the start of the show; the points from full gauges
  // and bonus shots are added to the score only after the waits in the routine.
  keys::Add(prefs, keys::kTotalScore, score);
  keys::Add(prefs, keys::kClearCount, 1);
  CheckClearAchievements();
}

// Runs the show in order: logo, cashed gauges, bonus shots, then the result. Co_Clear_Fire runs
// beside it and opens the clear window only after this routine has ended, so ResultCalculate has
// to stay the last step.
engine::Routine GameManager::Co_LevelClearRoutine() {
  if (context_.windowStack) context_.windowStack->currentWindow = Window::Opening;
  isOpenClearPopup = false;
  for (engine::Node* hint : levelTutorialBox) Show(hint, false);
  if (context_.shooter) Show(context_.shooter->boomPopUp, false);
  // The fireworks start once the logo has grown (at once without a logo).
  const auto fire = [this] { clearFireRoutine_ = StartCoroutine(Co_Clear_Fire(), "Clear_Fire"); };
  if (clearPopUp) {
    Show(clearPopUp->Parent(), true);
    clearPopUp->SetLocalScale(0);
    Show(clearPopUp, true);
    engine::TweenManager& tweens = engine().Tweens();
    // A sequence left from an earlier show would otherwise go on changing the same scale.
    tweens.Kill(*clearPopUp);
    engine::Node* logo = clearPopUp;
    // The logo grows for 0.25 s and settles for 0.1 s, so the fireworks start at 0.35 s; after a
    // pause of 0.25 s it shrinks for 0.25 s and is hidden at 0.85 s, before the first wait of 1 s
    // ends.
    tweens.NewSequence()
        .Append(tweens.Scale(*logo, {1.2f, 1.2f}, 0.25f).SetEase(engine::Ease::OutBack))
        .Append(tweens.Scale(*logo, {1, 1}, 0.1f))
        .AppendCallback(fire)
        .AppendInterval(0.25f)
        .Append(tweens.Scale(*logo, {0, 0}, 0.25f).SetEase(engine::Ease::InBack))
        .AppendCallback([logo] { logo->SetActive(false); });
  } else {
    fire();
  }
  if (context_.audio) context_.audio->CleerLogoSoundPlay();
  Show(window_touchskip, true);
  // From here on Clear_Skip reacts to the player; until then it returns at once.
  clear = true;
  StopCoroutine(clearWindowRoutine_);
  co_await engine::WaitSeconds{1};

  for (engine::Node* star : clearStars) Show(star, false);
  co_await engine::WaitSeconds{levelClearDelay};

  CashInGauges();
  if (context_.shooter) {
    // The first bonus shot takes the colour already waiting in the second slot, and each later one
    // a colour drawn at random, which is shown there before the next shot.
    int color = context_.shooter->bubbleColorNum[1];
    // FireBonusBubble lowers leftBubbleCount by one each time, which is what ends this loop.
    while (context_.shooter->leftBubbleCount > 0) {
      FireBonusBubble(color);
      color = engine().GameRandom().Range(0, 6);
      context_.shooter->bubbleColorNum[1] = color;
      context_.shooter->ShowPictures();
      co_await engine::WaitSeconds{levelClearShotDelay};
    }
  }
  ClearShowEnd();
  co_await engine::WaitSeconds{levelClearDelay};
  ResultCalculate();
}

void GameManager::CashInGauges() {
  if (!context_.shooter) return;
  for (size_t k = 0; k < context_.shooter->itemGaugeValue.size(); ++k) {
    // Only a gauge that has reached 1 is cashed in; a gauge at 0.9 keeps its value and its mask.
    if (context_.shooter->itemGaugeValue[k] < 1) continue;
    if (context_.cellManager)
      context_.cellManager->ShowPlusScore(context_.shooter->node().WorldPosition(),
                                          kGaugeCashPoints, engine::Color::White());
    ScoreUp(kGaugeCashPoints);
    DisplayScoreUp(kGaugeCashPoints);
    context_.shooter->itemGaugeValue[k] = 0;
    context_.shooter->ItemGaugeUp(static_cast<int>(k), 0);
    Show(context_.shooter->itemButtonMask[k], false);
  }
}

// The shooter is dereferenced without a check, so the caller must make sure there is one, as
// Co_LevelClearRoutine does.
void GameManager::FireBonusBubble(int color) {
  BubbleShooter& shooter = *context_.shooter;
  // Every shot left scores; its bubble only shows the points, or they show at once without one.
  const int points = GlobalDefine::GetScore_RemainMove();
  ScoreUp(points);
  auto* drop = context_.pools ? PoolManager::FirstFree(context_.pools->dropBubblePool) : nullptr;
  if (drop) {
    drop->itemPicture = -1;
    drop->Launch(shooter.node().WorldPosition(), BubbleLook{{-1, -1}, -1, color, -1},
                 DropBubbleControl::kRemainShot);
  } else {
    DisplayScoreUp(points);
  }
  // The current picture takes the bubble just fired's place: the next one moves up.
  shooter.bubbleColorNum[0] = color;
  shooter.leftBubbleCount -= 1;
  shooter.ShowLeftBubbleCount();
  ++bonusShotCount;
  if (context_.audio) context_.audio->ShootSoundPlay();
}

// Shared by the full show and Clear_Skip, so both end with the same hard or normal look and with
// no bubble pictures left on the shooter.
void GameManager::ClearShowEnd() {
  const bool hard = levelDifficulty == 1;
  Show(clearHardLook, hard);
  Show(clearNormalLook, !hard);
  if (context_.shooter)
    for (engine::SpriteRenderer* picture : context_.shooter->bubbleSprite)
      if (picture) picture->sprite = nullptr;
}

engine::Routine GameManager::Co_Clear_Fire() {
  if (context_.audio) context_.audio->CleerFireSoundPlay();
  Show(ClearFire, true);
  co_await engine::WaitSeconds{4};
  // Bonus bubbles still in flight: the window waits for the result.
  co_await engine::WaitWhile{[this] { return levelClearRoutine_.IsRunning(); }};
  // Co_Open_Level_Clear sets the flag as its first step, so a window already on its way is not
  // opened twice.
  if (!isOpenClearPopup) StartCoroutine(Co_Open_Level_Clear(), "Open_Level_Clear");
}

void GameManager::Clear_Skip() {
  if (!clear || isOpenClearPopup) return;
  engine::log::Info("{}Clear Skip", LogPrefix());
  // Has to be read before the routine is stopped. A routine still running has not reached
  // ResultCalculate, so stars and piggy bank fill must be worked out below; one that has ended has
  // done this already.
  const bool resultPending = levelClearRoutine_.IsRunning();
  StopCoroutine(levelClearRoutine_);
  StopCoroutine(clearFireRoutine_);
  if (clearPopUp) {
    // The logo is hidden by hand because the killed sequence no longer does it, and
    // Co_ShowGameClearWindow waits for as long as the logo is active.
    engine().Tweens().Kill(*clearPopUp);
    Show(clearPopUp, false);
  }
  // Shots not yet fired and gauges not yet cashed in add no points here: the result is taken from
  // the score reached so far.
  if (resultPending) {
    ClearShowEnd();
    ResultCalculate();
  }
  StartCoroutine(Co_Open_Level_Clear(), "Open_Level_Clear");
}

// Ends the show without a result: ResultCalculate and SaveClearData are not called from here.
// Hiding the logo's parent is undone by the next Co_LevelClearRoutine, which shows it again.
void GameManager::StopClear() {
  StopCoroutine(levelClearRoutine_);
  StopCoroutine(clearFireRoutine_);
  StopCoroutine(clearWindowRoutine_);
  isClearAim = false;
  isOpenClearPopup = false;
  if (clearPopUp) {
    engine().Tweens().Kill(*clearPopUp);
    Show(clearPopUp->Parent(), false);
  }
}

// --- the result ---

void GameManager::ResultCalculate() {
  const bool daily = context_.windowStack && context_.windowStack->isPlayingDailyMission;
  // A daily mission earns no score or level progress, has no next level and, cleared, none
  // again today: its clear window shows its reward and leads back to the lobby.
  for (engine::Node* part : clearLevelOnly) Show(part, !daily);
  for (engine::Node* part : clearDailyOnly) Show(part, daily);
  for (engine::Node* box : clearStarBoxes) Show(box, !daily);
  // The fill before this clear is kept to tell whether the clear changes it.
  const int before = PiggyBank::ReadFill(engine().Prefs());
  // Must come before FillAfter, which takes the star count. It also sets how many stars the clear
  // window plays and what SaveClearData stores.
  starCount = daily ? 0 : StarsFor(score, starScore);
  nChanges = PiggyBank::FillAfter(before, level, starCount,
                                  levelDifficulty == 1 ? oHardBonusCoins : oNomalBonusCoins);
  // Decides in Co_Open_Level_Clear whether the coin effect comes first; an unchanged fill goes
  // straight to the clear window.
  bIsNeedCoinFX = nChanges != before;
}

engine::Routine GameManager::Co_Open_Level_Clear() {
  // Set before the first wait, so that neither Clear_Skip nor Co_Clear_Fire can start this routine
  // again while it waits.
  isOpenClearPopup = true;
  Show(window_touchskip, false);
  Show(ClearFire, false);
  if (context_.windowStack && context_.windowStack->isPlayingDailyMission) {
    ShowGameClearWindow(false);
    co_return;
  }
  co_await engine::NextFrame{};
  if (bIsNeedCoinFX) {
    co_await engine::WaitSeconds{coinFxDelay};
    // On this path the routine does not open the clear window itself; it hands the new fill and
    // the stars to the coin effect.
    StartCoinBoxFX(nChanges, starCount);
  } else {
    ShowGameClearWindow(false);
  }
}

// --- the clear window ---

void GameManager::ShowGameClearWindow(bool skipStar) {
  // Only one window routine may run, since two would play the stars and store the result side by
  // side.
  StopCoroutine(clearWindowRoutine_);
  clearWindowRoutine_ = StartCoroutine(Co_ShowGameClearWindow(skipStar), "ShowGameClearWindow");
}

// Slot 0 is the coin and item k sits in slot k + 1, so two of item 2 show slot 3 with the label
// x2. Entries with a count of 0 are hidden, and with no entry left the whole box goes.
void GameManager::ShowClearRewardEntries() {
  bool any = false;
  const auto entry = [this, &any](size_t slot, int count) {
    engine::Node* node = clearRewardEntries[slot];
    Show(node, count != 0);
    any = any || count != 0;
    if (node && count != 0)
      if (engine::Node* label = node->Find("Label"))
        SetText(label->GetComponent<engine::Text>(), Times(count));
  };
  entry(0, rewardCoin);
  for (size_t k = 0; k < rewardItem.size(); ++k) entry(k + 1, rewardItem[k]);
  ShowClearRewardBox(any);
}

void GameManager::ShowClearRewardBox(bool shown) {
  engine::Node* body = clearRewardBox ? clearRewardBox->Parent() : nullptr;
  engine::RectTransform* bodyRect = body ? body->Rect() : nullptr;
  // When the box is already in the wanted state nothing may change, or the window would grow or
  // shrink again with each call.
  if (!bodyRect || !clearNextButton || clearRewardBox->ActiveSelf() == shown) return;
  // The box sits above the buttons, and both keep to the window's foot: the window grows or
  // shrinks by the box and the space under it.
  const float space = TopIn(*clearRewardBox, *body) - TopIn(*clearNextButton, *body);
  clearRewardBox->SetActive(shown);
  // If the box's top lies 180 above the button's top, showing it adds 180 to the height and hiding
  // it takes the same 180 away, so repeated changes do not drift.
  bodyRect->SetSizeDelta(bodyRect->SizeDelta() + engine::Vec2{0, shown ? space : -space});
}

engine::Routine GameManager::Co_ShowGameClearWindow(bool skipStar) {
  SetText(clearLevelLabel, LevelTitle(level));
  SetText(clearScoreLabel, ScoreString(score));
  ShowClearRewardEntries();
  engine::PrefsStore& prefs = engine().Prefs();
  // Both values are read before SaveClearData overwrites the cleared level, because the gauge has
  // to start from the progress before this clear.
  const int rewardsTaken = keys::Read(prefs, keys::kClearReward);
  const int clearedBefore = keys::Read(prefs, keys::kClearLevel);
  const bool rewardLeft = rewardsTaken < static_cast<int>(clearRewardLevel.size());
  const int now = rewardLeft ? clearRewardLevel[static_cast<size_t>(rewardsTaken)] : 0;
  // prev and now serve only the log line; ClearGauge works out its own bounds from the list.
  const int prev = rewardsTaken > 0 && rewardsTaken <= static_cast<int>(clearRewardLevel.size())
                       ? clearRewardLevel[static_cast<size_t>(rewardsTaken - 1)]
                       : 0;
  engine::log::Info(
      "ClearLevel : {} / ClearReward : {} / prevRewardLevel : {} / nowRewardLevel : {}",
      clearedBefore, rewardsTaken, prev, now);
  if (context_.passManager) context_.passManager->RefreshClearIcon();
  for (engine::Node* star : clearStars) Show(star, false);

  while (clearPopUp && clearPopUp->ActiveSelf()) co_await engine::WaitSeconds{0.4f};

  ShowPopup(context_.windowStack, clearWindow, true);
  if (ClearSlider)
    ClearSlider->SetPercent(ClearGauge(clearRewardLevel, rewardsTaken, clearedBefore));
  co_await engine::WaitSeconds{0.4f};
  co_await engine::WaitSeconds{0.4f};

  // Has to run before SaveClearData, which may raise the stored best that the pass compares the
  // new stars with.
  ClearSeasonPass();
  // Each star starts three times its size and transparent, then shrinks and fades in within 0.15
  // s; the wait of 0.3 s lets one finish before the next begins.
  for (int k = 0; !skipStar && k < starCount; ++k) {
    if (engine::Node* star = clearStars[static_cast<size_t>(k)]) {
      star->SetLocalScale(3);
      if (auto* image = star->GetComponent<engine::Image>()) image->color = {1, 1, 1, 0};
      star->SetActive(true);
      engine().Tweens().Scale(*star, {1, 1}, 0.15f).SetEase(engine::Ease::OutBack);
      engine().Tweens().Fade(*star, 1, 0.15f);
    }
    if (context_.audio) context_.audio->StarSoundPlay(k);
    co_await engine::WaitRealSeconds{0.3f};
  }

  // A daily mission's level number is no main level: it moves no reward gauge.
  if (!InDailyMission() && clearedBefore < level && rewardLeft) {
    // The gauge moves from the old best level to this one: with reward levels 5 and 10, one reward
    // taken, level 7 cleared before and level 8 now, it goes from 0.4 to 0.6. Co_DrawClearGage
    // then resets the two flags that the other branch resets at once.
    StartCoroutine(Co_DrawClearGage(ClearGauge(clearRewardLevel, rewardsTaken, level)),
                   "DrawClearGage");
  } else {
    isClearAim = false;
    isOpenClearPopup = false;
  }
  SaveClearData();
  RewardCollect();
  // Analytics fill the clear report here.
  OpenWindow(Window::Clear);
  engine::log::Info("===== GAME CLEAR : {} =====", level);
}

engine::Routine GameManager::Co_DrawClearGage(float percent) {
  float gauge = ClearSlider ? ClearSlider->Percent() : 0;
  while (gauge < percent) {
    // The min makes the last step land exactly on the target, so the gauge does not overshoot and
    // the loop ends.
    gauge = std::min(gauge + kGaugeStep, percent);
    if (ClearSlider) ClearSlider->SetPercent(gauge);
    co_await engine::NextFrame{};
  }
  // A full gauge means the next reward level has been reached. Without a slider the count still
  // runs from 0, so the reward does not depend on it.
  if (percent >= 1) OpenClearRewardWindow();
  co_await engine::WaitSeconds{0.2f};
  isClearAim = false;
  isOpenClearPopup = false;
}

int GameManager::GetClearRewardIndex_Random() {
  const int r = engine().GameRandom().Range(0, 100);
  // Splits the draw into four bands of 25, so a 60 gives item 2.
  return r < 25 ? 0 : r < 50 ? 1 : r < 75 ? 2 : 3;
}

void GameManager::OpenClearRewardWindow() {
  engine::PrefsStore& prefs = engine().Prefs();
  const int taken = keys::Read(prefs, keys::kClearReward);
  // The number of rewards taken so far picks the item: after two rewards the third entry gives
  // item 3, and from the fifth reward on the item is random.
  const int item = taken < static_cast<int>(std::size(kClearRewardItems))
                       ? kClearRewardItems[static_cast<size_t>(taken)]
                       : GetClearRewardIndex_Random();
  clearRewardIndex = item;
  for (engine::Node* image : ClearRewardItem) Show(image, false);
  SetText(clearRewardCoinLabel, std::to_string(coin));
  if (clearRewardItemLabel) clearRewardItemLabel->SetItem(item);
  reward_item = 1;
  // The item is handed over as the window opens, not when the player claims it;
  // Co_Clear_Reward_Get_Aim only plays the claim.
  if (context_.shooter) context_.shooter->SpecialBubbleCountControl(item, reward_item);
  SetText(ClearRewardLabel, Times(reward_item));
  Show(ClearRewardItem[static_cast<size_t>(item)], true);
  Show(ClearRewardAdsObject, true);
  OpenWindow(Window::ClearReward);
  ShowPopup(context_.windowStack, clearRewardWindow, true);
  if (context_.audio) context_.audio->RewardopenSoundPlay();
  // Counting the reward as taken moves the gauge of later clears on to the next reward level.
  keys::Write(prefs, keys::kClearReward, taken + 1);
  engine::log::Info("{}Clear Reward : {} x{}", LogPrefix(), item, reward_item);
}

void GameManager::Clear_Reward_Get_Aim() {
  StartCoroutine(Co_Clear_Reward_Get_Aim(), "Clear_Reward_Get_Aim");
}

// Plays the claim and returns to the clear window. It changes no stock, since
// OpenClearRewardWindow has already done so.
engine::Routine GameManager::Co_Clear_Reward_Get_Aim() {
  engine::TweenManager& tweens = engine().Tweens();
  engine::Node* image = clearRewardIndex >= 0 && clearRewardIndex < 4
                            ? ClearRewardItem[static_cast<size_t>(clearRewardIndex)]
                            : nullptr;
  if (image) tweens.Scale(*image, {0, 0}, 0.5f);
  if (clearRewardCoinLabel) {
    engine::Node& counter = clearRewardCoinLabel->node();
    tweens.NewSequence()
        .AppendInterval(0.25f)
        .Append(tweens.Scale(counter, {1.2f, 1.2f}, 0.25f).SetEase(engine::Ease::InBack))
        .Append(tweens.Scale(counter, {1, 1}, 0.25f).SetEase(engine::Ease::OutBack))
        .AppendCallback([this] {
          if (context_.audio) context_.audio->RewardclaimSoundPlay();
        });
  }
  co_await engine::WaitSeconds{rewardDelay1};
  engine::Text* count = clearRewardItemLabel ? clearRewardItemLabel->count : nullptr;
  const int stock =
      context_.shooter && clearRewardIndex >= 0 && clearRewardIndex < 4
          ? context_.shooter->specialBubbleCount[static_cast<size_t>(clearRewardIndex)]
          : 0;
  // The stock already contains the reward, so the label counts up to it: a stock of 5 with a
  // reward of 3 shows 3, 4, 5. Dividing the delay by the reward keeps the whole count at about 0.2
  // s.
  for (int shown = stock - reward_item + 1; shown <= stock && reward_item > 0; ++shown) {
    co_await engine::WaitSeconds{0.2f / static_cast<float>(reward_item)};
    SetText(count, std::to_string(shown));
  }
  co_await engine::WaitSeconds{rewardDelay2};
  if (context_.audio) context_.audio->ScrollSoundPlay();
  OpenWindow(Window::Clear);
  // The tween above shrank the picture to 0, and it would stay invisible the next time this item
  // is the reward.
  if (image) image->SetLocalScale(1);
  ShowPopup(context_.windowStack, clearRewardWindow, false);
}

// --- storing the result ---

void GameManager::SaveClearData() {
  if (InDailyMission()) {
    // A daily mission leaves the level progress alone: only its clear flag for today.
    const int type = DailyMissionType();
    const keys::Key<bool>& flag = oKeyList[static_cast<size_t>(type)];
    engine::log::Info("Daily : {}", flag.name);
    // Type 0 stands for no valid mission, so no flag is written for it.
    if (type > 0) keys::Write(engine().Prefs(), flag, true);
    return;
  }
  engine::log::Info("Level : {}", level);
  engine::PrefsStore& prefs = engine().Prefs();
  // The max keeps the progress when an earlier level is played again; the best star count below is
  // kept the same way.
  keys::Write(prefs, keys::kClearLevel, std::max(keys::Read(prefs, keys::kClearLevel), level));
  const keys::NumberedKey<int> best = keys::ClearStarCount(level);
  keys::Write(prefs, best, std::max(keys::Read(prefs, best), starCount));
  const int totalStars = keys::Add(prefs, keys::kTotalStar, starCount);
  // Achievements fill the total-star tiers here.
  SetText(totalStarLabel, std::to_string(totalStars));
  if (level > PiggyBank::kLastLevelWithoutFill) {
    // nChanges is the new fill itself as worked out by ResultCalculate, not a difference, so it
    // replaces the stored value.
    keys::Write(prefs, keys::kCoinBoxChanges, nChanges);
    engine::log::Info("Piggy Box : {}", nChanges);
  }
}

void GameManager::RewardCollect() {
  // LevelClear clears this flag, so however often the clear window is shown, the level's reward is
  // paid once per clear.
  if (rewardCollected_) return;
  rewardCollected_ = true;
  if (rewardCoin != 0) {
    engine::log::Info("Item : {} / Count : {}", "Coin", rewardCoin);
    CoinUp(rewardCoin);
  }
  for (size_t k = 0; k < rewardItem.size(); ++k) {
    if (rewardItem[k] == 0) continue;
    engine::log::Info("Item : {} / Count : {}", k, rewardItem[k]);
    if (context_.shooter)
      context_.shooter->SpecialBubbleCountControl(static_cast<int>(k), rewardItem[k]);
  }
}

// --- hooks of later features ---

void GameManager::CheckClearAchievements() {
  // Achievements fill this: the level's score, the level, "TOTAL_SCORE" and "CLEAR_COUNT".
}

// A daily mission is left out because its level number would look up the best stars of a main
// level that was not played.
void GameManager::ClearSeasonPass() {
  if (!context_.passManager ||
      (context_.windowStack && context_.windowStack->isPlayingDailyMission))
    return;
  // Before the new best is stored: only stars above the best ever earn EXP.
  const int best = keys::Read(engine().Prefs(), keys::ClearStarCount(level));
  context_.passManager->ClearExp(level, levelDifficulty, starCount, best);
}

}  // namespace game

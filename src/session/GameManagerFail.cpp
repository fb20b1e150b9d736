// Running out of shots: the continues bought with coins or by video, the ten more shots, and
// the fail window with its way back to the lobby or into the level again.

#include <algorithm>

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellControl.h"
#include "common/AudioManager.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "session/GameManager.h"
#include "session/RewardedVideo.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {

// Turns an empty shot count into either a continue or a failed level. PlusBubbleWindowOpen shows
// the offer that moveMoreCount selects; a continue, by coins or by video, adds shots, goes through
// ResumeAfterContinue and raises that count, and once the limit is reached the fail window comes
// up instead. The window stack's currentWindow works as a lock: the button handlers set it to
// Window::Opening before they change anything, then put the held window back or open another.
constexpr float kLevelFailDelay = 0.4f;

void SetPlace(engine::Node* node, engine::Vec2 place) {
  if (engine::RectTransform* rect = node ? node->Rect() : nullptr) rect->SetAnchoredPosition(place);
}

void SetActive(engine::Node* node, bool active) {
  if (node) node->SetActive(active);
}

void ShowAll(const std::vector<engine::Node*>& nodes, bool show) {
  for (engine::Node* node : nodes) SetActive(node, show);
}

}  // namespace

// The first two continues cost 70 coins for shots alone. With two taken the third costs 140 and
// adds a bomb, and with three taken the fourth costs 210 and adds a bomb and a lightning. Any
// other count has no offer, which the buying button handles like too few coins.
std::optional<GameManager::ContinueOffer> GameManager::ContinueOfferFor(int taken) {
  switch (taken) {
    case 0:
    case 1:
      return ContinueOffer{70, {}};
    case 2:
      return ContinueOffer{140, {item::kBomb}};
    case 3:
      return ContinueOffer{210, {item::kBomb, item::kLightning}};
    default:
      return std::nullopt;
  }
}

// Counts the limits strictly passed: with 100, 200 and 300, a score of 200 gives one star, because
// reaching a limit is not enough.
int GameManager::FailStars(int score, const std::array<int, 3>& starScore) {
  return static_cast<int>(
      std::count_if(starScore.begin(), starScore.end(), [score](int s) { return score > s; }));
}

// --- out of shots ---

void GameManager::PlusBubbleWindowOpen() {
  // The last shot may also have cleared the level, and a cleared level must be neither offered a
  // continue nor failed.
  if (clear) return;
  // ResetCounters puts the count back to 0, so the limit holds for one play of a level and a retry
  // starts afresh.
  if (moveMoreCount >= kMaxContinues) {
    EnterPhase(Phase::Failed);
    FailWindowOpen();
    return;
  }
  EnterPhase(Phase::OutOfShots);
  engine::log::Info("{}Out of shots: continue {}", LogPrefix(), moveMoreCount + 1);
  if (context_.audio) context_.audio->OutshotSoundPlay();
  ShowContinueOffer();
}

// Also called when the ten-more-shots window closes, so what depends on the count or on the video
// is set here and not in PlusBubbleWindowOpen.
void GameManager::ShowContinueOffer() {
  if (context_.windowStack && outofshotsWindow)
    context_.windowStack->Open_Popup_Aim(*outofshotsWindow, false);
  SetPlace(moveMorePopup, {0, 0});
  SetPlace(outofshotsPopup, continueByVideo ? outofshotsPPPositionDown : engine::Vec2{0, 0});
  // Shows the one content whose index equals the count and hides the rest; a count past the end of
  // the list hides them all.
  for (size_t k = 0; k < moveMoreContents.size(); ++k)
    SetActive(moveMoreContents[k], static_cast<int>(k) == moveMoreCount);
  ShowAll(moveMoreAds, !continueByVideo);
  ShowAll(moveMoreNoads, continueByVideo);
  PreloadRewarded();
  OpenWindow(Window::OutOfShot);
}

// Gives back the window that was current, so that a refused purchase can return it through
// RestoreWindow. Without a window stack the result is empty, and RestoreWindow does nothing.
std::optional<Window> GameManager::HoldWindow() {
  if (!context_.windowStack) return std::nullopt;
  std::optional<Window> held = context_.windowStack->currentWindow;
  context_.windowStack->currentWindow = Window::Opening;
  return held;
}

void GameManager::RestoreWindow(const std::optional<Window>& window) {
  if (context_.windowStack) context_.windowStack->currentWindow = window;
}

// Changes the count and its label only; ResumeAfterContinue has the shooter check the new count.
void GameManager::AddShots(int shots) {
  if (!context_.shooter) return;
  context_.shooter->leftBubbleCount += shots;
  context_.shooter->ShowLeftBubbleCount();
}

void GameManager::AddItems(const std::vector<int>& items) {
  if (!context_.shooter) return;
  for (int num : items) context_.shooter->SpecialBubbleCountControl(num, 1);
}

// Shots and items must be added before this call, so that the check in its last step sees the new
// count.
void GameManager::ResumeAfterContinue() {
  EnterPhase(Phase::Aiming);
  SetActive(outofshotsWindow, false);
  if (context_.audio) context_.audio->ScrollSoundPlay();
  OpenWindow(Window::InGame);
  if (context_.shooter) context_.shooter->Check_LeftBubble();
}

bool GameManager::OnButton_Game_OutOfShots_Plus(const std::string& log) {
  const std::optional<Window> held = HoldWindow();
  // Read before the count is raised, so price and items match the content on show. At count 0, 71
  // coins buy the continue and leave 1, while 70 are refused.
  const std::optional<ContinueOffer> offer = ContinueOfferFor(moveMoreCount);
  // The balance must exceed the price: exactly the price is not enough.
  if (!offer || coin <= offer->price) {
    // Nothing has been taken or given yet, so returning the window is all the undoing a refusal
    // needs.
    RestoreWindow(held);
    if (context_.shooter) context_.shooter->Check_LeftBubble();
    return false;
  }
  CoinUp(-offer->price);
  AddShots(kContinueShots);
  AddItems(offer->items);
  ResumeAfterContinue();
  moveMoreCount += 1;
  engine::log::Info("{}continue bought: {}", LogPrefix(), log);
  return true;
}

void GameManager::PreloadRewarded() {
  PreloadRewardedVideo(engine());
}

void GameManager::RequestContinueVideo(const std::string& log) {
  // One video for each play of a level: the flag stays up until ResetCounters or GameEnd lowers
  // it.
  if (continueByVideo) return;
  // The callback keeps its own copy of the log text, since the caller's string may be gone by the
  // time it runs.
  ShowRewardedVideo(
      engine(), log, [this, log] { OnButton_Game_OutOfShots_Ads_Plus(log); },
      [this] { PreloadRewarded(); });
}

void GameManager::OnButton_Game_OutOfShots_Ads_Plus(const std::string& log) {
  // The held window is not kept: this path has no refusal, and ResumeAfterContinue opens
  // Window::InGame.
  HoldWindow();
  continueByVideo = true;
  AddShots(kVideoContinueShots);
  ResumeAfterContinue();
  moveMoreCount += 1;
  engine::log::Info("{}continue by video: {}", LogPrefix(), log);
}

void GameManager::PlusShootBubbleReward() {
  // Each later continue by this video adds one more item to the last one's.
  static constexpr std::array<int, 3> kRewardItems{item::kLightning, item::kLaser, item::kBomb};
  if (moveMoreCount < kMaxContinues) {
    AddShots(kContinueShots);
    // Count 0 gives no item, 1 the lightning, 2 the lightning and the laser, 3 all three. The end
    // iterator stays inside the array only up to 3, so kMaxContinues must not exceed 4.
    AddItems({kRewardItems.begin(), kRewardItems.begin() + moveMoreCount});
    ResumeAfterContinue();
  }
  if (context_.shooter) context_.shooter->Check_LeftBubble();
  moveMoreCount += 1;
}

// Turning the offer down fails the level at once, without the delay of Co_LevelFailRoutine.
void GameManager::OnButton_Game_OutOfShots_Close() {
  if (context_.windowStack) context_.windowStack->currentWindow = Window::Opening;
  SetActive(outofshotsWindow, false);
  SetActive(moreBubbleWindow, false);
  if (context_.audio) context_.audio->ScrollSoundPlay();
  EnterPhase(Phase::Failed);
  FailWindowOpen();
  engine::log::Info("{}continue offer: close", LogPrefix());
}

// --- ten more shots ---

void GameManager::MoreBubbleWindowOpen() {
  // The ten more shots take the continue offer's place.
  SetActive(outofshotsWindow, false);
  if (context_.audio) context_.audio->ScrollSoundPlay();
  if (context_.windowStack && moreBubbleWindow)
    context_.windowStack->Open_Popup_Aim(*moreBubbleWindow, false);
  OpenWindow(Window::MoreBubble);
}

void GameManager::OnButton_Game_MoreBubbles_Close() {
  if (!context_.windowStack || context_.windowStack->IsWindowOpening()) return;
  context_.windowStack->currentWindow = Window::Opening;
  SetActive(moreBubbleWindow, false);
  if (context_.audio) context_.audio->ScrollSoundPlay();
  // The count has not changed, so the same offer comes back.
  ShowContinueOffer();
}

// Unlike a continue, this purchase leaves moveMoreCount alone, and a balance equal to the price is
// enough, so the coins may fall to 0.
bool GameManager::OnButton_Game_MoreBubbles() {
  const std::optional<Window> held = HoldWindow();
  if (coin < kMoreBubblesPrice) {
    RestoreWindow(held);
    return false;
  }
  plusBubble = true;
  CoinUp(-kMoreBubblesPrice);
  AddShots(kMoreBubblesShots);
  SetActive(moreBubbleWindow, false);
  ResumeAfterContinue();
  return true;
}

// --- the fail window ---

void GameManager::FailWindowOpen() {
  engine::log::Info("{}Level failed : {}", LogPrefix(), level);
  if (failLevelLabel) failLevelLabel->SetText(LevelTitle(level));
  if (context_.windowStack && failWindow) context_.windowStack->Open_Popup_Aim(*failWindow, false);
  if (context_.audio) context_.audio->FailSoundPlay();
  OpenWindow(Window::Fail);
}

void GameManager::LevelFail() {
  StartCoroutine(Co_LevelFailRoutine(), "LevelFailRoutine");
}

engine::Routine GameManager::Co_LevelFailRoutine() {
  // Set before the wait, so the lock holds for the whole delay.
  if (context_.windowStack) context_.windowStack->currentWindow = Window::Opening;
  co_await engine::WaitSeconds{kLevelFailDelay};
  const int stars = FailStars(score, starScore);
  // Both states are written, as the nodes still show the stars of an earlier fail.
  for (size_t k = 0; k < failWindowStar.size(); ++k)
    SetActive(failWindowStar[k], static_cast<int>(k) < stars);
  const bool daily = context_.windowStack && context_.windowStack->isPlayingDailyMission;
  for (engine::Node* box : failWindowStarBox) SetActive(box, !daily);
  EnterPhase(Phase::Failed);
  FailWindowOpen();
}

void GameManager::OnButton_Game_Fail_Close() {
  if (!context_.windowStack || context_.windowStack->IsWindowOpening()) return;
  context_.windowStack->currentWindow = Window::Opening;
  SetActive(failWindow, false);
  // CloseWindow takes a reference and CellBox is null without a board builder, hence the test.
  if (engine::Node* box = CellBox()) context_.windowStack->CloseWindow(*box);
  if (failWindow) context_.windowStack->CloseWindow(*failWindow);
  if (context_.audio) context_.audio->ScrollSoundPlay();
  OpenWindow(Window::Main);
  CloseFailWindow();
  RefreshLevelMap();
  engine::log::Info("{}fail window: close", LogPrefix());
  RequestInterstitial();
}

void GameManager::OnButton_Game_Fail_Retry() {
  if (!context_.windowStack || context_.windowStack->IsWindowOpening()) return;
  context_.windowStack->currentWindow = Window::Opening;
  SetActive(failWindow, false);
  // ApplyLevel sets the flag again from the level's file.
  isPixelLevel = false;
  if (context_.audio) context_.audio->ScrollSoundPlay();
  // Runs the same reset as GameStart, so the level is read again and its counters start from zero.
  DelayReset();
  context_.windowStack->BlackOnOff();
  OpenWindow(Window::GameReady);
  engine::log::Info("{}fail window: retry", LogPrefix());
  RequestInterstitial();
}

}  // namespace game

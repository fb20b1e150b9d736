// The session's side of the lobby: coins, the ways from a level back to the lobby or on to the
// next level under the black fade, the lobby pager, and the developer panel.

#include <algorithm>
#include <charconv>

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellMaker.h"
#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {

constexpr float kTabHighlightSeconds = 0.2f;
constexpr int kItemsPerPurchase = 3;

}  // namespace

// --- window names ---

Window GameManager::CurrentWindow() const {
  // Without a window stack, or with no current window in it, the answer is Opening, so callers
  // that test for InGame simply do nothing.
  return context_.windowStack ? context_.windowStack->currentWindow.value_or(Window::Opening)
                              : Window::Opening;
}

void GameManager::OpenWindow(Window name) {
  if (context_.windowStack) context_.windowStack->OpenWindow(name);
}

// --- coins ---

void GameManager::CoinUp(int addCount) {
  // Negative amounts spend coins, and nothing here stops the total going below zero, so a caller
  // that spends must compare the price first, as BuySpecialBubble does. The log shows the amount
  // asked for, which can differ from the change made when the sum saturates.
  const int before = coin;
  coin = engine::SaturatingAdd(coin, addCount);
  for (engine::Text* label : coinLabel)
    if (label) label->SetText(std::to_string(coin));
  keys::Write(engine().Prefs(), keys::kCoin, coin);
  engine::log::Info("[{}] : {} + {} = {}", "Coin", before, addCount, coin);
}

// The multiplier applies to each entry separately: a count of 3 with a multiplier of 2 grants 6.
// Item codes run from 0 to kItemKinds - 1 and need the shooter; without it a valid item code also
// ends in the warning.
void GameManager::PresentReward(std::span<const RewardEntry> reward, int multiplier) {
  for (const RewardEntry& entry : reward) {
    const int amount = engine::SaturatingMultiply(entry.count, multiplier);
    if (entry.code == kCoinReward)
      CoinUp(amount);
    else if (entry.code >= 0 && entry.code < kItemKinds && context_.shooter)
      context_.shooter->SpecialBubbleCountControl(entry.code, amount);
    else
      engine::log::Warning("{}no reward of code {} to grant", LogPrefix(), entry.code);
  }
}

// Returns false both for an item that cannot be sold and for too few coins, but logs only the
// first, since being short of coins is an ordinary outcome. A balance equal to the price is
// enough.
bool GameManager::BuySpecialBubble(int item) {
  if (item < 0 || item >= static_cast<int>(GlobalDefine::specialBubblePrice.size()) ||
      !context_.shooter) {
    engine::log::Error("{}no item {} to buy", LogPrefix(), item);
    return false;
  }
  const int price = GlobalDefine::specialBubblePrice[static_cast<size_t>(item)];
  if (coin < price) return false;
  // The item is granted through the shooter and the price then goes through CoinUp, so the labels
  // and the stored total change together. Both steps come after every check, so a refused purchase
  // changes nothing.
  context_.shooter->SpecialBubbleCountControl(item, kItemsPerPurchase);
  CoinUp(-price);
  if (context_.audio) context_.audio->ScrollSoundPlay();
  return true;
}

// --- the ways out of a level ---

void GameManager::FadeOutOfLevel() {
  if (!context_.windowStack) return;
  // The black goes up before the cell box closes, so the board is not seen vanishing. BlackOnOff
  // comes last, once the box is closed.
  context_.windowStack->ShowBlackAtOnce();
  if (engine::Node* box = CellBox()) context_.windowStack->CloseWindow(*box);
  context_.windowStack->BlackOnOff();
}

void GameManager::RefreshLevelMap() {
  if (!context_.levelMapView) return;
  context_.levelMapView->RefreshButtons();
  context_.levelMapView->LevelScrollPosSet();
}

// The level number rises only after CloseClearWindow, so GameEnd and the button refresh still work
// with the level just played. The map is scrolled again afterwards because its position should
// follow the new number.
void GameManager::NextLevel() {
  goToNextLevel = true;
  CloseClearWindow(false, false);
  level += 1;
  if (context_.levelMapView) context_.levelMapView->LevelScrollPosSet();
}

// Takes the same way out as NextLevel but leaves the level number alone, so the same level is the
// one to start again.
void GameManager::Retry() {
  goToNextLevel = true;
  CloseClearWindow(false, false);
}

// Shared by NextLevel and Retry, which pass false twice and so neither open the main canvas nor
// schedule the event popup.
void GameManager::CloseClearWindow(bool isBackToMain, bool isCheckEventPopup) {
  isPixelLevel = false;
  RefreshLobbyButtons();
  FadeOutOfLevel();
  GameEnd();
  if (isBackToMain && context_.windowStack && mainCanvas)
    context_.windowStack->OpenWindow(*mainCanvas);
  if (context_.levelMapView) context_.levelMapView->RefreshButtons();
  // The daily mission flag is copied before it is cleared on the next line. Swapping the two would
  // always record that no daily mission was left.
  leftDailyMission_ = context_.windowStack && context_.windowStack->isPlayingDailyMission;
  if (context_.windowStack) context_.windowStack->isPlayingDailyMission = false;
  if (isCheckEventPopup) {
    // A check still waiting from an earlier close is dropped first, so at most one started here is
    // pending, and its delay counts from the latest close.
    StopCoroutine(eventPopupRoutine_);
    eventPopupRoutine_ = StartCoroutine(Co_EventPopupAfter(eventPopupDelay), "Check_Event_Popup");
  }
}

// Unlike CloseClearWindow, this always returns to the main canvas, schedules no event popup and
// leaves leftDailyMission_ as it was.
void GameManager::CloseFailWindow() {
  if (context_.windowStack) context_.windowStack->isPlayingDailyMission = false;
  FadeOutOfLevel();
  isPixelLevel = false;
  GameEnd();
  if (context_.windowStack && mainCanvas) context_.windowStack->OpenWindow(*mainCanvas);
  if (context_.levelMapView) context_.levelMapView->RefreshButtons();
}

// Leaves a level in mid-play. The windows are switched under the black, the level is then ended,
// and BlackOnOff is called only after GameEnd, so the teardown happens while the screen is
// covered.
void GameManager::QuitLevel() {
  if (context_.windowStack) {
    context_.windowStack->ShowBlackAtOnce();
    if (mainCanvas) context_.windowStack->OpenWindow(*mainCanvas);
    if (engine::Node* box = CellBox()) context_.windowStack->CloseWindow(*box);
    if (startPopUp) context_.windowStack->CloseWindow(*startPopUp);
    // Time is released here so that a quit made while it is held does not carry the pause into the
    // lobby.
    context_.windowStack->TimePause(false);
  }
  isPixelLevel = false;
  if (context_.audio) context_.audio->ScrollSoundPlay();
  // The start popup's routine may still be waiting when the player quits. It is stopped before the
  // level ends so that it cannot carry on over the lobby.
  StopCoroutine(startPopupRoutine_);
  GameEnd();
  if (context_.windowStack) context_.windowStack->BlackOnOff();
  OpenWindow(Window::Main);
  RefreshLevelMap();
  RequestInterstitial();
}

// Both indices are inclusive, and a negative endIndex means up to the last child. With 5 children,
// a start of 1 and an end of -1 cover children 1 to 4, and an end of 9 is cut to 4. A parent
// without children gives a last index of -1, so the loop does not run.
void GameManager::CloseAllPopup(engine::Node* parent, int startIndex, int endIndex) {
  if (!parent) return;
  const int last =
      endIndex < 0 ? parent->ChildCount() - 1 : std::min(endIndex, parent->ChildCount() - 1);
  for (int i = std::max(startIndex, 0); i <= last; ++i) {
    engine::Node* child = parent->Child(i);
    if (!child->ActiveSelf()) continue;
    engine::log::Info("{}{}", LogPrefix(), child->name);
    child->SetActive(false);
  }
}

void GameManager::CloseAllPopupMain(int startIndex, int endIndex) {
  CloseAllPopup(mainCanvas, startIndex, endIndex);
}

// The page view receives the page before the range check, which guards only the tab highlight. The
// highlight takes its x from the chosen tab and keeps its own y.
void GameManager::Main_Page_Swap(int page) {
  if (context_.pageView) context_.pageView->SetPage(page);
  if (!context_.windowStack || !context_.windowStack->img_main_select || page < 0 ||
      page >= static_cast<int>(context_.windowStack->mainTabButtons.size()))
    return;
  engine::RectTransform* tab = context_.windowStack->mainTabButtons[static_cast<size_t>(page)];
  if (!tab) return;
  engine::Node& highlight = context_.windowStack->img_main_select->node();
  // A slide still running from an earlier swap is ended first, or two tweens would pull the
  // highlight towards different tabs. The new one runs in real time, so a paused game does not
  // freeze it.
  engine().Tweens().Kill(highlight);
  engine()
      .Tweens()
      .Move(highlight, {tab->node().WorldPosition().x, highlight.WorldPosition().y},
            kTabHighlightSeconds)
      .SetRealTime();
}

// --- the debug panel ---

std::optional<int> GameManager::DebugInput(const engine::InputField* field, int min) const {
  if (!field) return std::nullopt;
  const std::string& text = field->GetText();
  int n = 0;
  // The whole text must be one number that fits an int: "12" gives 12, while "12a", " 12", "+12"
  // and an empty field give nothing. The end pointer test is what rejects trailing characters.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{} || end != text.data() + text.size() || n < min) return std::nullopt;
  return n;
}

void GameManager::ReloadScene() {
  engine().Scenes().LoadSceneAsync(scene().Name());
}

void GameManager::OnTouchResetData() {
  engine::log::Info("<color=yellow>[Debug] Reset Data</color>");
  // No tick may store its countdowns and play time again before the scene reloads.
  StopCoroutine(playClock_);
  engine().Prefs().DeleteAll();
  ReloadScene();
}

void GameManager::OnTouchResetTime() {
  engine::log::Info("<color=yellow>[Debug] Reset Time</color>");
  // Both the stored day and the stored count go back to 0, and the window stack then resets its
  // own countdown.
  keys::Write(engine().Prefs(), keys::kFreeCoinDay, 0);
  keys::Write(engine().Prefs(), keys::kFreeCoin, 0);
  if (context_.windowStack) context_.windowStack->ResetCountTime();
}

void GameManager::SetClear(int n) {
  keys::Write(engine().Prefs(), keys::kClearLevel, n);
  // The reward count is derived from the level so that the two stored values agree. With reward
  // levels 10, 20 and 30 and n = 25, two of them are at or below n, so 2 is stored.
  const auto rewards = std::count_if(clearRewardLevel.begin(), clearRewardLevel.end(),
                                     [n](int rewardLevel) { return rewardLevel <= n; });
  keys::Write(engine().Prefs(), keys::kClearReward, static_cast<int>(rewards));
}

void GameManager::OnTouchSetClear() {
  std::optional<int> n = DebugInput(TestInputField_Clear, 0);
  if (!n) return;
  *n = std::min(*n, levelCount);
  engine::log::Info("<color=yellow>[Debug] Set Clear : {}</color>", *n);
  SetClear(*n);
  ReloadScene();
}

void GameManager::OnTouchPlayLevel() {
  std::optional<int> n = DebugInput(TestInputField_Play, 1);
  if (!n) return;
  engine::log::Info("<color=yellow>[Debug] Play Level : {}</color>", *n);
  // A running level is left through the normal quit path first, so the mission window does not
  // open on top of a board still in play.
  if (inGame) QuitLevel();
  if (context_.windowStack) context_.windowStack->MissionWindowOpen(*n);
}

void GameManager::OnTouchSetItem() {
  std::optional<int> n = DebugInput(TestInputField_Item, 0);
  if (!n || !context_.shooter) return;
  engine::log::Info("<color=yellow>[Debug] Set Item : {}</color>", *n);
  // The shooter takes a change, not a total, so the difference is passed: for a target of 5, a
  // count of 3 gets +2 and a count of 7 gets -2.
  for (int k = 0; k < 4; ++k)
    context_.shooter->SpecialBubbleCountControl(
        k, *n - context_.shooter->specialBubbleCount[static_cast<size_t>(k)]);
}

void GameManager::OnTouchSetCoin() {
  std::optional<int> n = DebugInput(TestInputField_Coin, 0);
  if (!n) return;
  engine::log::Info("<color=yellow>[Debug] Set Coin : {}</color>", *n);
  // Going through CoinUp with the difference keeps labels and storage in step: a target of 100
  // with 250 held passes -150.
  CoinUp(*n - coin);
}

void GameManager::OnTouchSetPiggy() {
  std::optional<int> n = DebugInput(TestInputField_Piggy, 0);
  if (!n) return;
  engine::log::Info("<color=yellow>[Debug] Set Piggy : {}</color>", *n);
  keys::Write(engine().Prefs(), keys::kCoinBoxChanges, *n);
  RefreshLobbyButtons();
}

void GameManager::OnTouchLevelClear() {
  if (CurrentWindow() != Window::InGame) return;
  engine::log::Info("<color=yellow>[Debug] Level Clear</color>");
  LevelClear();
}

void GameManager::OnTouchOutOfShots() {
  if (CurrentWindow() != Window::InGame || !context_.shooter) return;
  engine::log::Info("<color=yellow>[Debug] Out Of Shots</color>");
  // With no shots left, an ordinary turn is run without the extra start delay, so its own closing
  // check decides what follows. NextTurn ignores the call while a turn is still running.
  context_.shooter->leftBubbleCount = 0;
  NextTurn(false);
}

void GameManager::OnTouchDebugFold() {
  if (TestUIBody) TestUIBody->SetActive(!TestUIBody->ActiveSelf());
}

// --- hooks of later features ---

void GameManager::RequestInterstitial() {
  // Advertising fills this: an interstitial after retry or quit.
}

void GameManager::RefreshLobbyButtons() {
  if (context_.windowStack) context_.windowStack->RefreshPiggyBank();
  if (context_.passManager) context_.passManager->RefreshLobbyIcon();
}

void GameManager::StartLobbySequence() {
  DelayStart();
  PlayTimeUpdate();
}

}  // namespace game

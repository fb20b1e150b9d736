/*
 * Runs the season pass window: a recycling list of reward rows, a header with the EXP gauge, a
 * bonus chest, a description bubble and a short tutorial. OnEnable fills the list and RefreshUI
 * draws it from the pass manager; if a level-up is pending, Co_LevelUp plays it before the window
 * is opened for input. Drawing follows prevLevel and prevEXP, the progress already shown to the
 * player, while currentLevel and currentExp hold what was really earned. The UI manager's
 * currentWindow acts as the lock: while it is Opening, the info and close buttons do nothing.
 */
#include "ui/PPPopup.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "common/AudioManager.h"
#include "common/CSlider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "ui/LanguageManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// Optional parts may be null, so callers need no check of their own.
void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// Returns null both when the path leads nowhere and when the node lacks the component.
template <class T>
T* PartOf(engine::Node& root, std::string_view path) {
  engine::Node* node = root.Find(path);
  return node ? node->GetComponent<T>() : nullptr;
}

// The level indexes the table directly, so callers must rule out the -1 of an unused row first.
const Reward& RewardOf(bool golden, int level) {
  return (golden ? pass::PP_ItemList_Golden : pass::PP_ItemList_Free)[static_cast<size_t>(level)];
}

std::string_view LargePicture(int code) {
  // The table starts with the picture for code -1, hence the shift by one: code 0 reads entry 1,
  // and codes above 7 share entry 8.
  return pass::PP_ResList_Item[static_cast<size_t>(std::clamp(code, -1, 7) + 1)];
}

bool HasSpins(std::span<const RewardEntry> reward) {
  return std::any_of(reward.begin(), reward.end(), [](const RewardEntry& e) {
    return e.code == pass::FREE_SPIN || e.code == pass::BONUS_SPIN;
  });
}

// The EXP share of the level's requirement shown as "{0}/{1}"; empty at the top.
std::string ExpText(int level, int exp) {
  // Takes the level already reached; the requirement shown is that of the next one.
  if (level >= pass::kMaxLevel) return "";
  return std::to_string(exp) + "/" + std::to_string(pass::ExpToReach(level + 1));
}

// Takes the level being filled, not the one reached. 45 of 60 EXP gives 0.75, surplus EXP stays at
// 1, and a requirement of 0 counts as full.
float Share(int exp, int level) {
  const int need = pass::ExpToReach(level);
  return need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.f, 1.f) : 1.f;
}

// Timing of PlayGetAnimation: an icon rises for 0.6 s, starts fading 0.3 s in, and each further
// icon starts 0.05 s after the one before.
constexpr float kGetRise = 60;
constexpr float kGetSeconds = 0.6f;
constexpr float kGetFadeFrom = 0.3f;
constexpr float kGetStagger = 0.05f;
constexpr float kHintGap = 0.5f;
constexpr float kSeasonLabelPeriod = 0.5f;
// How long a reached level glows before it fades.
constexpr float kLevelUpGlowSeconds = 1.2f;
// The bubble sits this far toward the middle of the window from its side's cell, above it.
constexpr engine::Vec2 kBubbleOffset{70, 100};
constexpr float kBubbleItemGap = 60;

}  // namespace

// --- a row ---

void PPItem::Bind() {
  // Finds the row's parts by their paths. Parts that are not found stay null and are skipped when
  // drawing. Call it once per row, since each call adds another CSlider to the bar.
  engine::Node& row = node();
  levelBead = row.Find("Row/Level");
  levelLabel = PartOf<engine::Text>(row, "Row/Level/Label");
  lockedBead = row.Find("Row/LockedLevel");
  lockedLabel = PartOf<engine::Text>(row, "Row/LockedLevel/Label");
  levelUpEffect = row.Find("Row/LevelUp");
  if (engine::Node* bar = row.Find("Row/Track/Bar")) {
    gauge = &bar->AddComponent<CSlider>();
    gauge->isYAxis = true;
    gauge->isReverseGage = popup_.gageStyle == GageStyle::TOP_DOWN;
  }
  for (bool golden_ : {false, true}) {
    PPItemSide& side = Side(golden_);
    side.node = row.Find(golden_ ? "Row/Golden" : "Row/Free");
    // Without its node a side has no parts to look up, and RefreshSide leaves it alone.
    if (!side.node) continue;
    side.lockedBack = side.node->Find("LockedBack");
    side.icon = PartOf<engine::Image>(*side.node, "Icon");
    side.count = PartOf<engine::Text>(*side.node, "Count");
    side.lock = side.node->Find("Lock");
    side.take = side.node->Find("Take");
    side.taken = side.node->Find("Taken");
    side.desc = side.node->Find("Desc");
  }
}

void PPItem::UpdateContent(const int& item) {
  level = item;
  // The cell may have been recycled from a row that was glowing for another level.
  Show(levelUpEffect, false);
  RefreshContents();
}

void PPItem::RefreshContents() {
  const PPManager* pass = popup_.Pass();
  // A row that has no level yet is left as it is, because the level indexes the reward tables.
  if (!pass || level < 0) return;
  // Compared with prevLevel rather than currentLevel, so during a level-up the beads change one
  // level at a time along with the animation.
  const bool cleared = level <= pass->prevLevel;
  Show(levelBead, cleared);
  Show(lockedBead, !cleared);
  SetText(levelLabel, std::to_string(level));
  SetText(lockedLabel, std::to_string(level));
  if (gauge) gauge->SetPercent(popup_.RowGauge(level));
  RefreshSide(free, false);
  RefreshSide(golden, true);
}

// Draws one side in one of three states: locked above prevLevel, ready to take once reached, or
// taken. A reward with several entries shows a box picture and the description button instead of a
// count. The reward must hold at least one entry, as a single one is read through front().
void PPItem::RefreshSide(PPItemSide& side, bool golden_) {
  const PPManager* pass = popup_.Pass();
  if (!side.node || !pass) return;
  const Reward& reward = RewardOf(golden_, level);
  const bool several = reward.size() > 1;
  const bool reached = level <= pass->prevLevel;
  const bool taken = (golden_ ? pass->season.getReward_Golden
                              : pass->season.getReward_Free)[static_cast<size_t>(level)];
  if (side.icon)
    side.icon->SetSprite(several ? LargePicture(golden_ ? pass::GOLD_BOX : pass::FREE_BOX)
                                 : LargePicture(reward.front().code));
  SetText(side.count, several ? "" : "x" + std::to_string(reward.front().count));
  Show(side.desc, several);
  Show(side.lockedBack, !reached);
  Show(side.lock, !reached);
  Show(side.take, reached && !taken);
  Show(side.taken, taken);
}

// --- the description bubble ---

void PPDescBubble::SetDescription(bool isPremium, int level, std::span<const RewardEntry> reward,
                                  const engine::Node& anchor) {
  // A second press on the same side of the same row closes the bubble; a press elsewhere moves it
  // there.
  if (node().ActiveSelf() && shownLevel_ == level && shownPremium_ == isPremium) return Close();
  // A single reward is already spelled out by the row's icon and count.
  if (reward.size() <= 1) return Close();
  shownLevel_ = level;
  shownPremium_ = isPremium;
  // Slots beyond the reward's length are hidden. Two entries land at x -30 and 30, three at -60, 0
  // and 60.
  for (size_t k = 0; k < items.size(); ++k) {
    engine::Node* item = items[k];
    if (!item) continue;
    item->SetActive(k < reward.size());
    if (k >= reward.size()) continue;
    // The small pictures cover codes -1 to 3 and are shifted by one like the large ones; higher
    // codes share the last picture.
    const int code = std::clamp(reward[k].code, -1, 3);
    if (auto* icon = PartOf<engine::Image>(*item, "Icon"))
      icon->SetSprite(pass::PP_ResList_Item_Small[static_cast<size_t>(code + 1)]);
    SetText(PartOf<engine::Text>(*item, "Label"), "x" + std::to_string(reward[k].count));
    // The entries shown sit centred in the bubble.
    if (engine::RectTransform* rect = item->Rect())
      rect->SetAnchoredPosition(
          {(static_cast<float>(k) - static_cast<float>(reward.size() - 1) / 2) * kBubbleItemGap,
           0});
  }
  node().SetActive(true);
  // Beside the pressed side, toward the middle (mirrored for the golden side), at its height.
  const engine::Vec2 at = node().Parent()->WorldToLocal(anchor.WorldPosition());
  // A side at x -150 puts the bubble at -80, one at 150 puts it at 80.
  const float toward = at.x < 0 ? kBubbleOffset.x : -kBubbleOffset.x;
  node().SetLocalPosition({at.x + toward, at.y + kBubbleOffset.y});
}

void PPDescBubble::Close() {
  // Forgets the level along with hiding the bubble, so no row matches it any more.
  shownLevel_ = -1;
  node().SetActive(false);
}

// --- the window ---

PPManager* PPPopup::Pass() const {
  return context_.passManager;
}

// With prevLevel 5, rows 0 to 5 are full, row 6 shows its share of prevEXP and row 7 onward is
// empty. The TOGGLE style drops partial fills, so row 6 stays empty until it is complete.
float PPPopup::RowGauge(int level) const {
  const PPManager* pass = Pass();
  if (!pass) return 0;
  float share = level == 0 || level <= pass->prevLevel ? 1.f
                : level == pass->prevLevel + 1         ? Share(pass->prevEXP, level)
                                                       : 0.f;
  if (gageStyle == GageStyle::TOGGLE) share = share >= 1 ? 1.f : 0.f;
  return share;
}

void PPPopup::OnEnable() {
  PPManager* pass = Pass();
  if (!pass) return;
  Show(bonusLevelUp, false);
  Show(getItems, false);
  if (list) {
    // One entry per level from 0, so a row's index in the list equals its level and ScrollTo can
    // take a level as its row.
    std::vector<int> levels(pass::kLevelCount);
    std::iota(levels.begin(), levels.end(), 0);
    list->SetCellData(std::move(levels));
    // Runs after the data is set, because the scroll range depends on the content's size.
    ScrollTo(std::min(pass->prevLevel, pass::kMaxLevel - 1), 0);
  }
  RefreshUI(true);
}

void PPPopup::ScrollTo(int row, float seconds, float delay) {
  if (!list || !list->scrollRect || !list->scrollRect->content) return;
  engine::RectTransform* content = list->scrollRect->content;
  const float viewLength = list->rectTransform ? list->rectTransform->SizeDelta().y : 0;
  // Content shorter than the view gives a range of 0, which pins the list to its start.
  const float most = std::max(content->SizeDelta().y - viewLength, 0.f);
  // With top padding 20, row height 100 and spacing 10, row 3 lies at 350. The clamp keeps the
  // last rows from scrolling past the end.
  const float y = std::clamp(
      list->contentPadding.top + static_cast<float>(row) * (rowHeight + list->spacing), 0.f, most);
  // Leftover scroll movement would otherwise work against the new position.
  list->scrollRect->StopMovement();
  if (seconds <= 0 && delay <= 0) return content->SetAnchoredPosition({0, y});
  engine()
      .Tweens()
      .To(
          &list->node(), [content] { return content->AnchoredPosition().y; },
          [content](float v) {
            content->SetAnchoredPosition({0, v});
          },
          y, seconds)
      .SetDelay(delay)
      .SetRealTime();
}

// Redraws the whole window and closes the tutorial and the bubble. With changeWindow it also
// settles what comes next: the level-up sequence if one is pending, else opening the window for
// input. Co_LevelUp passes false, so that its own refresh neither restarts it nor unlocks the
// window.
void PPPopup::RefreshUI(bool changeWindow) {
  PPManager* pass = Pass();
  if (!pass) return;
  Show(tutorial, false);
  StopCoroutine(tutorialRoutine_);
  if (descBubble) descBubble->Close();
  // Stopping the old routine first keeps a single label loop running however often the window is
  // refreshed.
  StopCoroutine(seasonRoutine_);
  seasonRoutine_ = StartCoroutine(Co_SeasonLabel(), "PPSeasonLabel");
  RefreshRows();
  RefreshHeader(pass->prevLevel, pass->prevEXP);
  RefreshBonus();
  if (!changeWindow) return;
  if (pass->isLevelUp) {
    // A refresh in the middle of the sequence must not start a second one over it.
    if (!levelUpRoutine_.IsRunning()) levelUpRoutine_ = StartCoroutine(Co_LevelUp(), "PPLevelUp");
  } else if (context_.ui) {
    context_.ui->OpenWindow(Window::PremiumPass);
    if (list && list->scrollRect) list->scrollRect->vertical = true;
  }
}

void PPPopup::RefreshRows() {
  if (!list) return;
  // Covers just the cells in existence; other levels are drawn by UpdateContent when a cell takes
  // them over.
  for (RecycleCell* cell : list->Cells())
    if (auto* row = dynamic_cast<PPItem*>(cell)) row->RefreshContents();
}

void PPPopup::RefreshHeader(int level, int exp) {
  // At the top level the label stays at kMaxLevel, the EXP text is empty and the gauge is full, so
  // no requirement beyond the last level is asked for.
  SetText(nextLevelLabel, std::to_string(std::min(level + 1, pass::kMaxLevel)));
  SetText(expLabel, ExpText(level, exp));
  if (headerGauge) headerGauge->SetPercent(level >= pass::kMaxLevel ? 1 : Share(exp, level + 1));
}

void PPPopup::RefreshBonus() {
  const PPManager* pass = Pass();
  if (!pass) return;
  // Uses the level shown, so the chest opens when the animation reaches the top and not before.
  const bool shownAtTop = pass->prevLevel >= pass::kMaxLevel;
  Show(bonusTake, shownAtTop && pass::CanTakeBonus(pass->season));
  Show(bonusTaken, pass->season.getReward_Bonus);
  Show(bonusLocked, !shownAtTop);
}

// Returns null when no cell currently holds the level, for instance after scrolling away, so
// callers must check.
PPItem* PPPopup::RowOf(int level) const {
  if (!list) return nullptr;
  for (RecycleCell* cell : list->Cells())
    if (auto* row = dynamic_cast<PPItem*>(cell); row && row->level == level) return row;
  return nullptr;
}

engine::Routine PPPopup::Co_SeasonLabel() {
  // Loops until it is stopped by RefreshUI or by closing the window. The pass and the language are
  // read anew each time, so a change shows within half a second.
  while (true) {
    if (const PPManager* pass = Pass(); pass && seasonLabel) {
      const pass::LabelText text = pass::WindowTimeLabel(pass->left);
      seasonLabel->SetText(pass::FillNumbers(
          context_.languages ? context_.languages->Text(text.key) : std::string(text.key), text));
    }
    co_await engine::WaitRealSeconds{kSeasonLabelPeriod};
  }
}

engine::Routine PPPopup::Co_CountUp(int from, int to, int of, float seconds, float delay) {
  co_await engine::WaitRealSeconds{delay};
  // One step per EXP point: 10 to 50 in 1.5 s makes 40 steps of 0.0375 s. The minimum of 1 avoids
  // a division by zero when nothing changes and still writes the final number.
  const int steps = std::max(to - from, 1);
  for (int k = 1; k <= steps; ++k) {
    co_await engine::WaitRealSeconds{seconds / static_cast<float>(steps)};
    SetText(expLabel, std::to_string(from + (to - from) * k / steps) + "/" + std::to_string(of));
  }
}

// Plays the pending levels one after another, with scrolling and the window's buttons locked. Each
// turn fills the gauges, shows the glow and moves on to the next level. The pass pointer is used
// unchecked here, which relies on RefreshUI having tested it before starting the routine.
engine::Routine PPPopup::Co_LevelUp() {
  PPManager* pass = Pass();
  if (context_.ui) context_.ui->currentWindow = Window::Opening;
  if (list && list->scrollRect) list->scrollRect->vertical = false;
  while (pass->isLevelUp) {
    // With prevLevel 3 and currentLevel 5, the first turn plays level 4 and sets prevLevel to 4;
    // the second plays level 5 and goes on to ApplyLevelUp.
    const int k = std::min(pass->prevLevel + 1, pass::kMaxLevel);
    const int need = pass::ExpToReach(k);
    // The level fills: its row's gauge and the header's, the EXP counting up to its need.
    if (PPItem* row = RowOf(k); row && row->gauge) row->gauge->IncreaseGage(1, 1.5f, 0.5f);
    if (headerGauge) headerGauge->IncreaseGage(1, 1.5f, 0.5f);
    StopCoroutine(countRoutine_);
    countRoutine_ = StartCoroutine(Co_CountUp(pass->prevEXP, need, need, 1.5f, 0.5f), "PPCount");
    // Covers the 0.5 s delay and the 1.5 s fill started above.
    co_await engine::WaitRealSeconds{2};
    // Looked up again, since the list may have given the cell to another level during the wait.
    if (PPItem* row = RowOf(k)) PlayLevelUpEffect(row->levelUpEffect);
    if (context_.audio) context_.audio->RewardclaimSoundPlay();
    engine::log::Info("[PremiumPass] level {} reached", k);
    if (k < pass->currentLevel) {
      pass->prevLevel = k;
      // The next level fills from empty, as the EXP shown so far belonged to the level just
      // completed.
      pass->prevEXP = 0;
      // The delay of 1 s leaves the glow in view before the list moves on.
      ScrollTo(std::min(k, pass::kMaxLevel - 1), 0.5f, 1);
      RefreshUI(false);
      continue;
    }
    // Reached for the last pending level only; the levels before it just advance prevLevel above.
    pass->ApplyLevelUp();
    RefreshRows();
    RefreshBonus();
    if (k >= pass::kMaxLevel) {
      PlayLevelUpEffect(bonusLevelUp);
      RefreshHeader(pass->prevLevel, pass->prevEXP);
    } else {
      if (PPItem* next = RowOf(k + 1); next && next->gauge) {
        // Emptied first, so the fill runs from 0 up to the EXP left over for the next level.
        next->gauge->SetPercent(0);
        next->gauge->IncreaseGage(RowGauge(k + 1), 1, 1);
      }
      SetText(nextLevelLabel, std::to_string(k + 1));
      if (headerGauge) {
        headerGauge->SetPercent(0);
        headerGauge->IncreaseGage(Share(pass->currentExp, k + 1), 1, 1);
      }
      // Ends the earlier count before starting a new one, as both write to the same label.
      StopCoroutine(countRoutine_);
      countRoutine_ =
          StartCoroutine(Co_CountUp(0, pass->currentExp, pass::ExpToReach(k + 1), 1, 1), "PPCount");
      // Covers the 1 s delay and 1 s fill of the next level's gauges; at the top there is no next
      // level to wait for.
      co_await engine::WaitRealSeconds{2};
    }
    ScrollTo(std::min(k, pass::kMaxLevel - 1), 0.5f);
    co_await engine::WaitRealSeconds{0.5f};
    RefreshRows();
  }
  // Undoes the locks set at the start; leaving the loop another way would have to do the same.
  if (list && list->scrollRect) list->scrollRect->vertical = true;
  if (context_.ui) context_.ui->OpenWindow(Window::PremiumPass);
}

void PPPopup::PlayLevelUpEffect(engine::Node* effect) {
  if (!effect) return;
  engine::TweenManager& tweens = engine().Tweens();
  // An earlier fade still under way would otherwise dim or hide the new glow.
  tweens.Kill(*effect);
  effect->SetActive(true);
  effect->SetLocalScale(0.5f);
  if (auto* image = effect->GetComponent<engine::Image>()) image->SetAlpha(1);
  // The pop takes 0.4 s; the fade starts at 1.2 s and the node is hidden at 1.7 s. Alpha is reset
  // above because the previous fade left it at 0.
  tweens.Scale(*effect, {1.2f, 1.2f}, 0.4f).SetEase(engine::Ease::OutBack).SetRealTime();
  tweens.Fade(*effect, 0, 0.5f).SetDelay(kLevelUpGlowSeconds).SetRealTime().OnComplete([effect] {
    effect->SetActive(false);
  });
}

void PPPopup::OnButton_Take(PPItem& row, bool golden) {
  PPManager* pass = Pass();
  if (!pass || row.level < 0) return;
  const pass::Flags& taken = golden ? pass->season.getReward_Golden : pass->season.getReward_Free;
  // Rejects levels not yet shown as reached and rewards already taken, so a repeated press gives
  // nothing twice.
  if (!pass::CanTake(taken, row.level, pass->prevLevel)) return;
  if (context_.audio) context_.audio->RewardopenSoundPlay();
  pass->TakeReward(golden, row.level);
  if (engine::Node* side = row.Side(golden).node)
    PlayGetAnimation(RewardOf(golden, row.level), *side);
  // Follows TakeReward, so the row is drawn from the updated flags.
  row.RefreshContents();
}

void PPPopup::OnButton_Desc(PPItem& row, bool golden) {
  if (descBubble && row.level >= 0 && row.Side(golden).node)
    descBubble->SetDescription(golden, row.level, RewardOf(golden, row.level),
                               *row.Side(golden).node);
}

void PPPopup::OnButton_BonusTake() {
  PPManager* pass = Pass();
  // TakeBonus stands last because it makes the claim: it must not run before the level check has
  // passed, and its false result ends the handler without sound or animation.
  if (!pass || pass->prevLevel < pass::kMaxLevel || !pass->TakeBonus()) return;
  if (context_.audio) context_.audio->RewardopenSoundPlay();
  if (bonusChest) PlayGetAnimation(pass::PP_ItemList_BonusBank, *bonusChest, false);
  RefreshBonus();
}

// Uses kLevelCount as the chest's level. Rows run from 0 to kLevelCount - 1, so the bubble cannot
// mistake the chest for a golden row.
void PPPopup::OnButton_BonusDesc() {
  if (descBubble && bonusChest)
    descBubble->SetDescription(true, pass::kLevelCount, pass::PP_ItemList_BonusBank, *bonusChest);
}

void PPPopup::PlayGetAnimation(std::span<const RewardEntry> reward, const engine::Node& origin,
                               bool layout) {
  // A reward containing any spins gets no flying icons, not even for its other entries.
  if (!getItems || reward.empty() || HasSpins(reward)) return;
  getItems->SetActive(true);
  getItems->SetWorldPosition(origin.WorldPosition());
  engine::TweenManager& tweens = engine().Tweens();
  // Entries beyond the number of icons are not shown.
  const size_t count = std::min(reward.size(), getItemIcons.size());
  for (size_t k = 0; k < getItemIcons.size(); ++k) {
    engine::Node* icon = getItemIcons[k];
    if (!icon) continue;
    // Stops the rise and fade of a previous reward before the icon is reused.
    tweens.Kill(*icon);
    icon->SetActive(k < count);
    if (k >= count) continue;
    engine::RectTransform* rect = icon->Rect();
    const engine::Vec2 start =
        layout ? pass::PP_GetItem_Position[count - 1][k]
               : engine::Vec2{(static_cast<float>(k) - static_cast<float>(count - 1) / 2) * 70, 0};
    if (rect) rect->SetAnchoredPosition(start);
    if (auto* image = icon->GetComponent<engine::Image>()) {
      image->SetSprite(LargePicture(reward[k].code));
      image->SetAlpha(1);
    }
    const float delay = kGetStagger * static_cast<float>(k);
    tweens
        .Value(icon, start.y, kGetRise, kGetSeconds,
               [rect, start](float y) {
                 if (rect) rect->SetAnchoredPosition({start.x, y});
               })
        .SetDelay(delay)
        .SetRealTime();
    tweens.Fade(*icon, 0, kGetSeconds - kGetFadeFrom)
        .SetDelay(delay + kGetFadeFrom)
        .SetRealTime()
        .OnComplete([icon] { icon->SetActive(false); });
  }
}

void PPPopup::OpenFreeSpins(int code, int count) {
  UIManager* ui = context_.ui;
  if (!ui) return;
  // Any code other than BONUS_SPIN opens the ordinary spinner.
  if (code == pass::BONUS_SPIN)
    ui->OpenBonusSpinner(true, count, Window::PremiumPass);
  else
    ui->OpenSpinner(true, count, Window::PremiumPass);
}

void PPPopup::OnButton_Info() {
  if (!context_.ui || context_.ui->currentWindow != Window::PremiumPass) return;
  // Blocks a second press and the close button until OnButton_TutorialClose restores the window.
  context_.ui->currentWindow = Window::Opening;
  if (descBubble) descBubble->Close();
  StopCoroutine(tutorialRoutine_);
  tutorialRoutine_ = StartCoroutine(Co_Tutorial(), "PPTutorial");
}

engine::Routine PPPopup::Co_Tutorial() {
  Show(tutorial, true);
  // Hides what an earlier run left visible, so the hints appear one by one again.
  for (engine::Node* hint : tutorialHints) Show(hint, false);
  for (engine::Node* arrow : tutorialArrows) Show(arrow, false);
  for (size_t k = 0; k < tutorialHints.size(); ++k) {
    Show(tutorialHints[k], true);
    // Arrow k - 1 comes in with hint k, and the first hint has none; the arrows must therefore
    // number at least one fewer than the hints.
    if (k > 0 && tutorialArrows[k - 1]) {
      engine::Node& arrow = *tutorialArrows[k - 1];
      arrow.SetActive(true);
      arrow.SetLocalScale(0);
      engine().Tweens().Scale(arrow, {1, 1}, 0.3f).SetEase(engine::Ease::OutBack).SetRealTime();
    }
    co_await engine::WaitRealSeconds{kHintGap};
  }
}

void PPPopup::OnButton_TutorialClose() {
  // Stopped first, so no further hint or arrow appears after the tutorial is hidden.
  StopCoroutine(tutorialRoutine_);
  Show(tutorial, false);
  if (context_.ui) context_.ui->currentWindow = Window::PremiumPass;
}

void PPPopup::OnButton_ClosePremiumPass() {
  UIManager* ui = context_.ui;
  if (!ui) return;
  const WindowName now = ui->currentWindow;
  // Refuses to close during a level-up or the tutorial, which set Opening, and while a spinner or
  // its reward is in front.
  if (!now || *now == Window::Opening || *now == Window::Spinner || *now == Window::SpinnerReward ||
      *now == Window::SpinnerReward2)
    return;
  // Ends the season label loop and any count still running.
  StopAllCoroutines();
  ui->Close_Popup_Aim(node());
  if (PPManager* pass = Pass()) pass->isPopupOpened = false;
  if (context_.audio) context_.audio->ScrollSoundPlay();
  GameManager* gm = context_.gameManager;
  // Picks the window to return to: the mission window, followed by the next level, during an event
  // popup; the lobby if its canvas is active; otherwise the level, as Clear or InGame depending on
  // whether it has been cleared.
  if (gm && gm->is_event_popup) {
    ui->OpenWindow(Window::Mission);
    gm->Open_Next_Level();
  } else if (ui->mainCanvas && ui->mainCanvas->ActiveInHierarchy())
    ui->OpenWindow(Window::Main);
  else
    ui->OpenWindow(gm && gm->clear ? Window::Clear : Window::InGame);
}

}  // namespace game

#pragma once
// The season pass window ("premium_pass"): one row per pass level in a recycling list, the
// header with the next level and its EXP, the season's time left, the bonus bank, the
// description bubble of rewards of several entries, the fly-out of taken rewards, the level-up
// shown one level at a time, and the info button's hints.

#include <array>
#include <span>
#include <vector>

#include "common/Reward.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "ui/RecycleScroll.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class CSlider;
class PPManager;
class PPPopup;
struct SceneContext;

/// How the rows' gauges fill.
enum class GageStyle {
  BOTTOM_UP,
  TOP_DOWN,  // the reversed gauge: the list runs down from level 0
  TOGGLE,    // only empty or full
};

/// One side of a row: the free or the golden reward of its level.
struct PPItemSide {
  engine::Node* node = nullptr;
  engine::Node* lockedBack = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* count = nullptr;
  engine::Node* lock = nullptr;
  engine::Node* take = nullptr;
  engine::Node* taken = nullptr;
  engine::Node* desc = nullptr;
};

/// A row of the pass window; its data is its pass level.
class PPItem : public BaseCell<int> {
 public:
  explicit PPItem(PPPopup& popup) : popup_(popup) {}
  /// The pass level shown.
  int level = -1;
  engine::Node* levelBead = nullptr;
  engine::Text* levelLabel = nullptr;
  engine::Node* lockedBead = nullptr;
  engine::Text* lockedLabel = nullptr;
  engine::Node* levelUpEffect = nullptr;
  CSlider* gauge = nullptr;
  PPItemSide free, golden;

  /// Finds its parts in the row layout loaded on its node.
  void Bind();
  void UpdateContent(const int& item) override;
  /// Shows the level as the player last saw the pass: cleared, current or locked.
  void RefreshContents();
  PPItemSide& Side(bool golden_) { return golden_ ? golden : free; }
  PPPopup& Popup() const { return popup_; }

 private:
  void RefreshSide(PPItemSide& side, bool golden_);
  PPPopup& popup_;
};

/// What a reward of several entries holds, beside its row.
class PPDescBubble : public engine::Component {
 public:
  std::array<engine::Node*, 5> items{};
  /// Closes when pressed again for the same level and track; shows only rewards of more than
  /// one entry, mirrored for the golden side, at the height of `anchor`.
  void SetDescription(bool isPremium, int level, std::span<const RewardEntry> reward,
                      const engine::Node& anchor);
  void Close();

 private:
  int shownLevel_ = -1;
  bool shownPremium_ = false;
};

class PPPopup : public engine::Component {
 public:
  explicit PPPopup(const SceneContext& context) : context_(context) {}

  /// The rows' list (on the list's scroll view) and their height.
  BaseController<int>* list = nullptr;
  float rowHeight = 150;
  GageStyle gageStyle = GageStyle::TOP_DOWN;
  engine::Text* seasonLabel = nullptr;
  engine::Text* nextLevelLabel = nullptr;
  CSlider* headerGauge = nullptr;
  engine::Text* expLabel = nullptr;
  engine::Node* bonusTake = nullptr;
  engine::Node* bonusTaken = nullptr;
  engine::Node* bonusLocked = nullptr;
  engine::Node* bonusLevelUp = nullptr;
  engine::Node* bonusChest = nullptr;
  PPDescBubble* descBubble = nullptr;
  /// The icons that fly out of a taken reward, under one holder placed at the reward.
  engine::Node* getItems = nullptr;
  std::array<engine::Node*, 5> getItemIcons{};
  engine::Node* tutorial = nullptr;
  std::array<engine::Node*, 5> tutorialHints{};
  std::array<engine::Node*, 4> tutorialArrows{};

  PPManager* Pass() const;
  /// Tutorial off, bubble closed, the season label restarted, everything refreshed; with
  /// changeWindow the waiting level-up is shown first, or the window name opens.
  void RefreshUI(bool changeWindow);
  /// Row and side of the pressed take button: taken when it can be, with its fly-out.
  void OnButton_Take(PPItem& row, bool golden);
  void OnButton_Desc(PPItem& row, bool golden);
  void OnButton_BonusTake();
  void OnButton_BonusDesc();
  /// The hints, one after another (only while the window takes input).
  void OnButton_Info();
  void OnButton_TutorialClose();
  /// Back to where the window was opened from; ignored while a window opens or a free spin
  /// runs.
  void OnButton_ClosePremiumPass();
  /// The reward's icons fly up from `origin` (none for a reward with spins); `layout` places
  /// them by PP_GetItem_Position, else they start where the scene holds them.
  void PlayGetAnimation(std::span<const RewardEntry> reward, const engine::Node& origin,
                        bool layout = true);
  /// A wheel with free spins, back to this window after the last one.
  void OpenFreeSpins(int code, int count);
  /// The row showing the level; null when it is scrolled away.
  PPItem* RowOf(int level) const;
  /// The gauge share of a row as the style draws it.
  float RowGauge(int level) const;

 protected:
  void OnEnable() override;

 private:
  void RefreshHeader(int level, int exp);
  void RefreshBonus();
  void RefreshRows();
  void ScrollTo(int row, float seconds, float delay = 0);
  /// A reached level (or the bank) glows up, then fades away.
  void PlayLevelUpEffect(engine::Node* effect);
  const SceneContext& context_;
  engine::Routine Co_SeasonLabel();
  engine::Routine Co_LevelUp();
  engine::Routine Co_Tutorial();
  engine::Routine Co_CountUp(int from, int to, int of, float seconds, float delay);
  engine::RoutineHandle seasonRoutine_;
  engine::RoutineHandle levelUpRoutine_;
  engine::RoutineHandle tutorialRoutine_;
  engine::RoutineHandle countRoutine_;
};

}  // namespace game

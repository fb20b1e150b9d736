#pragma once
// The lobby's level map: the scrolling list of level rows, the marker on the level to play,
// the play shortcut and the coming-soon cloud above the last level. The list counts 80 units
// of length per level and starts 300 units above the view's bottom, so the level to play
// always lands at the same height once the map is scrolled to it.

#include <functional>
#include <vector>

#include "common/Singleton.h"
#include "data/LevelCatalog.h"
#include "engine/Math.h"
#include "session/SessionUi.h"

namespace engine {
class Node;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class LevelButtonManager;
class ScrollController;

class LevelMap : public SingletonMono<LevelMap>, public LevelMapView {
 public:
  /// List length per level, and the padding before level 1.
  static constexpr float kLevelLength = 80;
  static constexpr float kStartPadding = 300;
  /// Levels per row of the built map.
  static constexpr int kButtonsPerRow = 4;

  engine::ScrollRect* scrollRect = nullptr;
  engine::RectTransform* scrollContents = nullptr;
  ScrollController* scrollController = nullptr;
  engine::RectTransform* comingSoonCloud = nullptr;
  /// The marker on the level to play; hidden while no live row holds that level.
  engine::RectTransform* currentLevelPoint = nullptr;
  /// The button showing the level to play, which the marker sits on; null while its row is
  /// not live.
  LevelButtonManager* currentLevelButton = nullptr;
  float previousScrollPosition = 0;
  /// The play shortcut's label and its hard-level badge.
  engine::Text* m_oShortcutBtnText = nullptr;
  engine::Node* m_oShortcutBtnHard = nullptr;
  /// Lowest anchored y of the content: scrolling toward higher levels stops there.
  int scrollLimit = 0;
  /// Level count and summaries come from it: the scene's, given when the map is built.
  GameManager* gameManager = nullptr;
  /// Every live level button (they register themselves): refreshed after a level.
  std::vector<LevelButtonManager*> levelButtonPool;
  /// The screen ratio the rows are laid out for.
  float rowRatio = 16.f / 9;

  // --- hooks the lobby fills ---
  /// Opens the level start popup of an unlocked level under the window name "mission".
  /// Empty: the tap is only logged.
  std::function<void(int level)> openMissionWindow;

  /// Builds the map under parent (which has its rectangle): a scroll view filling it, its
  /// rows, the cloud, the marker and the play shortcut; the rows fill on the first frame.
  static LevelMap& Build(engine::Node& parent, GameManager& gameManager);

  // --- the rules ---
  /// The level to play: clearLevel + 1, or clearLevel once every level is cleared.
  static int TargetLevel(int clearLevel, int levelCount);
  /// Content y that shows the level to play: cellSize x 1000 - 80 x clearLevel + 300.
  static float ScrollPositionFor(float cellSize, int clearLevel);
  /// trunc(cellSize) x 1000 + trunc(canvasHeight - 1280) + 550 - trunc(80 x levelCount).
  static int ScrollLimitFor(float cellSize, float canvasHeight, int levelCount);
  /// The cloud's anchored position: (0, 80 x levelCount - 500 x cellSize + 250).
  static engine::Vec2 CloudPositionFor(float cellSize, int levelCount);
  /// A level the player may not open: above levelCount, or (outside the editor) above
  /// clearLevel + 1.
  static bool IsLevelLocked(int level, int clearLevel, int levelCount, bool levelEditor);

  // --- progress as stored ---
  /// "CLEAR_LEVEL" (default 0).
  int ClearLevel() const;
  /// "CLEAR_STAR_COUNT_{level}" (default 0).
  int StarCount(int level) const;
  /// The game manager's level count (0 without one).
  int LevelCount() const;
  /// The level's summary row, or the defaults.
  LevelSummary SummaryOf(int level) const;

  // --- operations ---
  /// The level count was read: sets scrollLimit from the root canvas height and places the
  /// cloud.
  void SetLevelCount() override;
  /// The screen's ratio (height / width) and size changed: lays every row out for the ratio
  /// (those made later too) and sets scrollLimit for the root canvas height.
  void ResolutionSet(float ratio);
  /// Redraws every registered button.
  void RefreshButtons() override;
  /// Scrolls to the level to play and refreshes the shortcut's label and hard badge.
  void LevelScrollPosSet() override;
  /// The play shortcut's label ("Level {0}" with the level to play) and its hard badge.
  void RefreshShortcut() override;
  /// Clamps the content at scrollLimit and moves the marker onto its button; runs every frame.
  void ScrollViewMovingCheck();
  /// Sets a content pushed past scrollLimit back to it and stops its glide; true when it did.
  bool ClampScroll();
  /// The play shortcut: stops the map's glide and opens the level to play.
  void OnTouchShortcutBtn();
  /// Opens the mission window of level through openMissionWindow; a locked level gets the
  /// error sound and a light vibration instead.
  void MissionWindowOpen(int level);
  /// The button shows the level to play: the marker sits on it from now on.
  void FollowButton(LevelButtonManager& button);
  /// The button shows another level now (its row was recycled) or goes: if the marker sat on
  /// it, the marker hides until the level's row is live again.
  void ReleaseButton(const LevelButtonManager& button);

 protected:
  void Update() override { ScrollViewMovingCheck(); }
  /// Buttons outliving the map forget it.
  void OnDestroy() override;

 private:
  GameManager* Game() const;
  float CellSize() const;
  void SetScrollLimit();
  void MoveMarker();
};

}  // namespace game

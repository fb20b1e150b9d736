#pragma once
// One level button of the lobby's map. Its looks are child nodes switched on and off; the rules
// that choose them are pure (LookFor) so the map, the session and the tests share one place.

#include <array>
#include <string>

#include "data/LevelCatalog.h"
#include "engine/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class LevelMap;

/// The button's main look. Nomal: cleared; Now: next to play; Hard: hard and open; NoneHard:
/// hard and locked; None: locked.
enum class LevelLook { Nomal, Now, Hard, NoneHard, None };

/// Everything a button shows for one state of the player's progress.
struct LevelButtonLook {
  LevelLook look = LevelLook::None;
  /// The glow of the next level to play (kept on a hard next level).
  bool glow = false;
  /// Stars shown, 0 to 3.
  int stars = 0;
  bool gift = false;
  /// The button is the one the marker of the level to play follows.
  bool marker = false;
  /// The level is a large (pixel) level.
  bool large = false;

  bool operator==(const LevelButtonLook&) const = default;
};

class LevelButtonManager : public engine::Component {
 public:
  /// Levels at or below it take their gift from the clear-reward table; above it every
  /// multiple of kGiftEvery has one.
  static constexpr int kGiftTableTop = 40;
  static constexpr int kGiftEvery = 20;

  int level = 0;
  /// 1 = hard, 0 otherwise.
  int difficulty = 0;
  bool isPixelLevel = false;
  int levelRewardCoin = 0;
  std::string levelRewardItem = "x0000";
  int starCount = 0;
  engine::Text* levelLabel = nullptr;
  // Look states; a missing one is skipped.
  engine::Node* nomal = nullptr;
  engine::Node* now = nullptr;
  engine::Node* hard = nullptr;
  engine::Node* none_hard = nullptr;
  engine::Node* none = nullptr;
  engine::Node* noweffect = nullptr;
  engine::Node* gift = nullptr;
  /// The large-level mark.
  engine::Node* pixelMark = nullptr;
  /// Entry k - 1 shows k stars.
  std::array<engine::Node*, 3> starObject{};
  /// The button registers in the pool of the map it belongs to; null once the map is gone.
  explicit LevelButtonManager(LevelMap& map) : levelMap(&map) {}
  LevelMap* levelMap;

  /// Builds a button on node (which has its rectangle): a hit area that taps LevelStart, the
  /// label, the look states, stars, gift and large mark as images named "UI_LevelButton_…"
  /// (a missing sprite only warns).
  static LevelButtonManager& Build(engine::Node& node, LevelMap& map);

  /// The look of level for the stored progress: clearLevel cleared levels of levelCount,
  /// stars earned, and the level's summary row (used only for 1 <= level <= levelCount).
  static LevelButtonLook LookFor(int level, int stars, int clearLevel, int levelCount,
                                 const LevelSummary& summary);
  /// Whether level shows the gift marker: a clear-reward level of the table up to 40, a
  /// multiple of 20 above; only while not cleared (clearLevel < level).
  static bool HasGift(int level, int clearLevel);

  /// Redraws the button from the stored progress and the level summary; the marker follows it
  /// when it holds the level to play. Stars outside 0..3 are clamped.
  void ButtonUpdate();
  /// The tap: asks the map to open the mission window of the level (it refuses a locked one).
  void LevelStart();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const LevelButtonLook& look);
};

}  // namespace game

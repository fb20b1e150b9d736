#pragma once
// The daily puzzle: the lobby's button and the "daily_puzzle" window with a row per mission
// type (today's level, what its clear pays, and its play button or today's cleared mark).
// Which level is today's and what a clear pays are progress/DailyMission's rules; a row's
// play starts the mission through the game manager.

#include <array>

#include "common/DailyMissionTable.h"
#include "engine/Component.h"
#include "ui/DailyBonusGifts.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

struct SceneContext;

/// One mission type's row.
struct DailyPuzzleRow {
  engine::Text* level = nullptr;  // "Level {0}": today's level
  GiftSlot reward;                // what its clear pays
  engine::Node* play = nullptr;   // its start button, until cleared today
  engine::Node* cleared = nullptr;
};

class DailyPuzzle : public engine::Component {
 public:
  explicit DailyPuzzle(const SceneContext& context) : context_(context) {}

  /// The lobby's button (shown from "CLEAR_LEVEL" kShownFromLevel on, while daily missions are
  /// on) and its mark once all of today's are cleared.
  engine::Node* lobbyButton = nullptr;
  engine::Node* lobbyCleared = nullptr;
  engine::Node* window = nullptr;
  /// By mission type 1..kTypes at index type - 1.
  std::array<DailyPuzzleRow, mission::kTypes> rows;

  /// With the daily bonus: a player who comes back each day has met the levels by then.
  static constexpr int kShownFromLevel = 9;

  /// The lobby button: scroll sound, the rows refreshed, the window popped in, window
  /// "daily_puzzle".
  void OnButton_DailyPuzzle();
  /// A row's play: the window closes and today's mission of the type starts; a refused one
  /// (cleared today) leaves the window open.
  void OnButton_DailyMission_Start(int type);
  /// The rows and the lobby button as today stands.
  void Refresh();

 protected:
  /// The lobby shows again (back from a mission): its button and rows refresh.
  void OnEnable() override;
  void Start() override;

 private:
  bool Cleared(int type) const;

  const SceneContext& context_;
  bool started_ = false;
};

}  // namespace game

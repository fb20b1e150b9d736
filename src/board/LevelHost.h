#pragma once
// What the board and the shooter need of the level session. GameManager (session/) implements
// it; the board and the shooter sit below the session and reach it only through this.

#include <array>

namespace engine {
class Node;
}

namespace game {

class LevelHost {
 public:
  virtual ~LevelHost() = default;

  // --- the session's flags and counters: plain fields, as the rules poll them ---
  int level = 0;
  int gridSizeX = 11;
  int gridSizeY = 64;
  bool isPixelLevel = false;
  bool inGame = false;
  bool isGameStarting = false;
  /// A turn is being resolved: aiming and shooting wait.
  bool nextTurning = false;
  /// The level has been cleared.
  bool clear = false;
  int popCount = 0;
  int dropCount = 0;
  int comboCount = 0;
  /// The current turn has already raised the combo; every shot clears it.
  bool comboCountUp = false;
  int webCount = 0;
  std::array<bool, 100> webTranslated{};
  /// Rows from the top row down to the lowest bubble.
  int totalLines = 0;
  bool showLog = false;
  /// The roof line; a shot above it is lost.
  engine::Node* roof = nullptr;
  /// First-play hints of levels 1 to 3; the shooter hides a level's hint at its first aim.
  std::array<engine::Node*, 3> levelTutorialBox{};

  // --- what the board and the shooter hand on ---
  /// The shooter fired: the shot is in the air until its turn starts.
  virtual void ShotFired() = 0;
  /// Starts a turn unless one runs.
  virtual void NextTurn(bool delay) = 0;
  /// Adds to the level's score.
  virtual void ScoreUp(int points) = 0;
  /// Counts the shown score up by the points.
  virtual void DisplayScoreUp(int points) = 0;
  /// Raises the combo, at most once per turn.
  virtual void ComboCountUp() = 0;
  /// No coloured bubble is left: the clear sequence starts.
  virtual void LevelClear() = 0;
  /// Shows the count of coloured bubbles left.
  virtual void SetMissionLabel(int bubblesLeft) = 0;
  /// Shows the ten-shots notice.
  virtual void ShowMove10() = 0;
  virtual void VibrationLight() = 0;
  virtual void VibrationMedium() = 0;
  virtual void VibrationSuccess() = 0;
};

}  // namespace game

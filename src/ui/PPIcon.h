#pragma once
// The season pass's buttons and badges: the lobby's pass button (shown after 14 cleared
// levels, locked until 30, with its "new" mark, EXP gauge and the days left) and the clear
// window's pass icon (from 30 on), and the EXP badges the clear window shows for new stars.

#include <array>

#include "engine/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class CSlider;
class PPManager;
class LanguageManager;

class PPIcon : public engine::Component {
 public:
  /// The lobby's button, or the clear window's icon.
  enum class Place { Lobby, Clear };
  PPIcon(PPManager& pass, Place place) : pass_(pass), place_(place) {}

  engine::Node* lockLook = nullptr;
  engine::Node* newMark = nullptr;
  CSlider* gauge = nullptr;
  engine::Text* timeLabel = nullptr;
  /// The time-left texts in the language in use (unset: the English keys).
  const LanguageManager* languages = nullptr;

  /// Shown or hidden by the cleared levels; the look, mark, gauge and label of the season.
  void Refresh();

 private:
  PPManager& pass_;
  Place place_;
};

class PPBadge : public engine::Component {
 public:
  /// The badges in the window, left to right.
  std::array<engine::Node*, 3> badges{};
  /// Pops in as many badges as the window holds, double pictures on hard levels.
  void Play(int count, bool doubled);
  void Reset();
};

}  // namespace game

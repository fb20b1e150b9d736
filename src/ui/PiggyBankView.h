#pragma once
// The piggy bank in the lobby: its button (shown from CLEAR_LEVEL 22 on) with a fill gauge,
// and its window with the coins, a gauge marked half-way and at the cap, and the piggy's
// looks. Both show the stored fill; UIManager::RefreshPiggyBank hands it over.

#include <vector>

namespace engine {
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CSlider;

struct PiggyBankView {
  // --- the lobby button ---
  engine::Node* button = nullptr;
  /// A filled image: its fill amount is the bank's share.
  engine::Image* buttonFill = nullptr;
  engine::Text* buttonLabel = nullptr;
  std::vector<engine::Node*> buttonBaseLook;
  std::vector<engine::Node*> buttonFullLook;

  // --- the window ---
  engine::Node* window = nullptr;
  engine::Text* windowLabel = nullptr;
  CSlider* gauge = nullptr;
  /// Anchored along the gauge's width at the half-way share; its label reads the value.
  engine::RectTransform* halfWayMark = nullptr;
  engine::Text* halfWayLabel = nullptr;
  engine::Text* maxLabel = nullptr;
  std::vector<engine::Node*> windowBaseLook;
  std::vector<engine::Node*> windowNormalLook;
  std::vector<engine::Node*> windowFullLook;

  /// Shows the fill on the button and in the window; the button only above level 21 cleared.
  void Show(int fill, int clearLevel) const;
};

}  // namespace game

#pragma once
// Shows one booster item: its icon and the stock the player holds.

#include <array>
#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemLabel : public engine::Component {
 public:
  /// Filled from the child "Icon" when created.
  engine::Image* icon = nullptr;
  /// Filled from the child "Count" when created.
  engine::Text* count = nullptr;
  /// Sprite names by item number (0 bomb, 1 rainbow, 2 lightning, 3 laser).
  std::array<std::string, 4> iconSprites{"item_bomb", "item_rainbow", "item_lightning",
                                         "item_laser"};

  /// The item shown; -1 before the first SetItem.
  int Item() const { return item_; }
  /// Shows item 0..3 with its stock; any other number is logged and the label keeps what it
  /// showed.
  void SetItem(int item);
  /// Shows the stored stock again (default 1 when never stored); nothing before SetItem.
  void Refresh();

 protected:
  void Awake() override { FindReference(); }

 private:
  /// Fills missing references from the children "Icon" and "Count".
  void FindReference();

  int item_ = -1;
};

}  // namespace game

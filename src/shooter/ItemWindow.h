#pragma once
// What the shooter asks of the windows: the item window for an item out of stock. UIManager
// (ui/) implements it; the shooter sits below the windows and reaches them only through this.

namespace game {

class ItemWindow {
 public:
  virtual ~ItemWindow() = default;
  /// Opens the window selling more of item num.
  virtual void ItemPlusWindowOpen(int num) = 0;
};

}  // namespace game

#pragma once
// The pages of a multi-page popup (the item tutorials): one shows at a time.

#include <vector>

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace game {

class PopupList : public engine::Component {
 public:
  std::vector<engine::Node*> popupList;

  /// Shows the first page and hides every other (missing entries skipped).
  void Initialize();
};

}  // namespace game

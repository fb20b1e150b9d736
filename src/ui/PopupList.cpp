/*
 * Resets a set of pages to its first one.
 */
#include "ui/PopupList.h"

#include "engine/Node.h"

namespace game {

void PopupList::Initialize() {
  for (size_t i = 0; i < popupList.size(); ++i)
    if (popupList[i]) popupList[i]->SetActive(i == 0);
}

}  // namespace game

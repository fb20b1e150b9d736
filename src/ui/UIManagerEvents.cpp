// The lobby events' windows: each opens as its lobby button opens it.

#include "session/GameManager.h"
#include "ui/DailyBonus.h"
#include "ui/MainButtonManager.h"
#include "ui/UIManager.h"

namespace game {

// Turns an event popup into the call that opens its window, on another lobby object or on this
// manager; a null link opens nothing.
void UIManager::OpenEventPopup(lobby::EventPopup window) {
  using lobby::EventPopup;
  switch (window) {
    case EventPopup::DailyBonus:
      if (context_.dailyBonus) context_.dailyBonus->ShowCalendar();
      break;
    case EventPopup::Rate:
      RateWindowOpen();
      break;
    case EventPopup::PiggyBank:
      if (context_.buttons) context_.buttons->OnButton_PiggyBank();
      break;
    case EventPopup::LuckySpinner:
      // A paid visit: no free spins, and no window to return to.
      OpenSpinner(false, 0, std::nullopt);
      break;
    case EventPopup::PremiumPass:
      if (context_.buttons) context_.buttons->OnButton_PremiumPass();
      break;
    // No window belongs to these two, so currentWindow stays as it is.
    case EventPopup::NextMission:
    case EventPopup::None:
      break;
  }
}

}  // namespace game

/*
 * Logs requests on desktops and keeps a list of them for tests.
 */
#include "engine/services/Notifications.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

void DesktopNotifications::ScheduleRepeating(const RepeatingNotification& n) {
  log::Info("[Notifications] \"{}\" at {} (UTC microseconds), every {} s: {} / {}", n.id,
            n.firstFireUtcMicros, n.repeatSeconds, n.title, n.body);
}

void DesktopNotifications::CancelAll() {
  log::Info("[Notifications] all cancelled");
}

void TestNotifications::ScheduleRepeating(const RepeatingNotification& notification) {
  // Dropping the entry with the same id first keeps ids unique; a rescheduled notification moves
  // to the end of the list.
  std::erase_if(scheduled, [&](const RepeatingNotification& n) { return n.id == notification.id; });
  scheduled.push_back(notification);
}

}  // namespace engine

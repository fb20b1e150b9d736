#pragma once
// Local notifications scheduled on the device; nothing comes from a server.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One repeating notification.
struct RepeatingNotification {
  std::string id;
  std::string title;
  std::string body;
  int64_t firstFireUtcMicros = 0;  // first showing, microseconds since 1970-01-01 UTC
  int64_t repeatSeconds = 0;       // period after the first showing
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  /// Schedules the notification, replacing one scheduled earlier with the same id.
  virtual void ScheduleRepeating(const RepeatingNotification& notification) = 0;
  /// Removes every notification scheduled so far.
  virtual void CancelAll() = 0;
};

/// Desktops show no notifications: each request is logged.
class DesktopNotifications final : public Notifications {
 public:
  void ScheduleRepeating(const RepeatingNotification& notification) override;
  void CancelAll() override;
};

/// Keeps what is scheduled, in order of scheduling.
class TestNotifications final : public Notifications {
 public:
  void ScheduleRepeating(const RepeatingNotification& notification) override;
  void CancelAll() override {
    scheduled.clear();
    ++cancels;
  }

  std::vector<RepeatingNotification> scheduled;
  int cancels = 0;
};

}  // namespace engine

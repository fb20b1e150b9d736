#pragma once
// Runs a test in a chosen time zone (a POSIX TZ rule, so no zone files are needed) and puts the
// process's zone back afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  // US Eastern with its current rules, which POSIX applies to every year.
  static constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
  static constexpr const char* kSeoul = "KST-9";

 private:
  std::optional<std::string> old_;
};

#pragma once
// Opening outside links (store page, legal pages, the feedback mail) with the system.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Hands an http, https or mailto URL to the system; any other scheme, or a URL with control
  /// characters, is refused with a warning. Returns whether the URL was handed on.
  bool Open(std::string_view url);
  /// Whether Open would hand the URL on.
  static bool IsAllowed(std::string_view url);

 protected:
  virtual bool Launch(const std::string& url) = 0;
};

/// Runs the opener program (xdg-open) with the URL as its one argument, never through a shell.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~DesktopUrlOpener() override { Reap(false); }
  /// Waits until every opener started so far has finished (tests, shutdown).
  void WaitForLaunched() { Reap(true); }

 protected:
  bool Launch(const std::string& url) override;

 private:
  void Reap(bool wait);

  std::string program_;
  std::vector<pid_t> running_;
};

/// Keeps every URL handed on.
class TestUrlOpener final : public UrlOpener {
 public:
  std::vector<std::string> opened;

 protected:
  bool Launch(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

}  // namespace engine

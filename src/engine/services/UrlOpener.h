#pragma once
// Opening outside links (store page, legal pages, the feedback mail) with the system.

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  /// Told once whether the system opened the link.
  using Outcome = std::function<void(bool opened)>;

  virtual ~UrlOpener() = default;
  /// Hands an http, https or mailto URL to the system; any other scheme, or a URL with control
  /// characters, is refused with a warning. Returns whether the URL was handed on; a refused
  /// URL or an opener that cannot start tells outcome false at once, a started one tells it
  /// from Poll once the opener has finished.
  bool Open(std::string_view url, Outcome outcome = {});
  /// Tells the outcome of every opener that has finished since the last call; never waits.
  /// The game calls it once a frame.
  virtual void Poll() {}
  /// Whether Open would hand the URL on.
  static bool IsAllowed(std::string_view url);

 protected:
  /// Starts opening the URL; false when that cannot even start (outcome is then not told).
  virtual bool Launch(const std::string& url, Outcome outcome) = 0;
};

/// Runs the opener program (xdg-open) with the URL as its one argument, never through a shell;
/// the link opened when the program ends with status 0.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~DesktopUrlOpener() override;
  void Poll() override { Reap(false); }
  /// Waits until every opener started so far has finished and tells their outcomes (tests,
  /// shutdown).
  void WaitForLaunched() { Reap(true); }

 protected:
  bool Launch(const std::string& url, Outcome outcome) override;

 private:
  struct Running {
    pid_t pid;
    std::string url;
    Outcome outcome;
  };
  void Reap(bool wait);

  std::string program_;
  std::vector<Running> running_;
};

/// Keeps every URL handed on and tells the outcome at once: opened unless told otherwise.
class TestUrlOpener final : public UrlOpener {
 public:
  std::vector<std::string> opened;
  /// false: the system fails to open every link (none installed to open it).
  bool opens = true;

 protected:
  bool Launch(const std::string& url, Outcome outcome) override {
    opened.push_back(url);
    if (outcome) outcome(opens);
    return true;
  }
};

}  // namespace engine

#pragma once
// The platform log: information, warning and error lines to stderr and the profile's log file.
// Messages are written as given: rich-text colour tags and braces are the game's own text.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine::log {

enum class Level { Info, Warning, Error };

/// "info", "warning" or "error".
std::string_view LevelName(Level level);

/// Sends the log to stderr and, when a profile folder is given, also to its rotating
/// "plinkwhirl.log"; a log file that cannot be opened is reported and stderr goes on alone.
/// Calling it again replaces the earlier sinks.
void Init(const std::filesystem::path& profileDir = {});

/// Lines below the level no longer reach stderr (the log file and captures still get every
/// line); kept across Init. Info by default.
void SetStderrLevel(Level minimum);

/// Writes one line; usable before Init (stderr only), from any thread.
void Write(Level level, std::string_view message);

/// Writes one line of the level, as given.
inline void Info(std::string_view message) {
  Write(Level::Info, message);
}
inline void Warning(std::string_view message) {
  Write(Level::Warning, message);
}
inline void Error(std::string_view message) {
  Write(Level::Error, message);
}

/// Formats with fmt (checked at compile time) and writes one line of the level.
template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// One written line, as the caller gave it.
struct Line {
  Level level;
  std::string text;
  bool operator==(const Line&) const = default;
};

/// Records every line written while it lives (tests assert log lines with it). Captures may
/// nest and end in any order: each one sees every line written during its own life.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  /// The lines so far, oldest first.
  std::vector<Line> Lines() const;
  /// Whether some line contains the fragment (any level).
  bool Contains(std::string_view fragment) const;
  /// Whether some line of the level contains the fragment.
  bool Contains(Level level, std::string_view fragment) const;
  /// How many lines of the level were written.
  int Count(Level level) const;
  /// Forgets the lines so far.
  void Clear();

 private:
  friend void Write(Level, std::string_view);
  void Record(Level level, std::string_view text);
  bool Find(std::optional<Level> level, std::string_view fragment) const;

  std::vector<Line> lines_;
};

}  // namespace engine::log

#pragma once
// Log lines written while it lives, with their level. Reads the placeholder log's stderr lines
// ("[warning] text") for now; becomes engine::log::Capture when that is in.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"

struct LoggedLine {
  engine::log::Level level;
  std::string text;
  bool operator==(const LoggedLine&) const = default;
};

inline void PrintTo(const LoggedLine& line, std::ostream* os) {
  *os << static_cast<int>(line.level) << " \"" << line.text << "\"";
}

class LogLines {
 public:
  LogLines() { testing::internal::CaptureStderr(); }
  ~LogLines() {
    if (!taken_) testing::internal::GetCapturedStderr();
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  /// Ends the capture and returns its lines.
  std::vector<LoggedLine> Lines() {
    taken_ = true;
    std::istringstream in(testing::internal::GetCapturedStderr());
    std::vector<LoggedLine> lines;
    const std::pair<const char*, engine::log::Level> levels[] = {
        {"[info] ", engine::log::Level::Info},
        {"[warning] ", engine::log::Level::Warning},
        {"[error] ", engine::log::Level::Error}};
    for (std::string line; std::getline(in, line);)
      for (auto [tag, level] : levels)
        if (line.starts_with(tag)) lines.push_back({level, line.substr(std::string(tag).size())});
    return lines;
  }

 private:
  bool taken_ = false;
};

#pragma once
// Log lines written while a capture lives, comparable and printable in test failures.

#include <ostream>

#include "engine/Log.h"

using LoggedLine = engine::log::Line;
using LogLines = engine::log::Capture;

namespace engine::log {
inline void PrintTo(const Line& line, std::ostream* os) {
  *os << LevelName(line.level) << " \"" << line.text << "\"";
}
}  // namespace engine::log

#pragma once
// The platform log: information, warning and error lines to stderr and the profile's log file.

#include <string_view>

#include <fmt/format.h>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view message);

inline void Info(std::string_view message) {
  Write(Level::Info, message);
}
inline void Warning(std::string_view message) {
  Write(Level::Warning, message);
}
inline void Error(std::string_view message) {
  Write(Level::Error, message);
}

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

}  // namespace engine::log

#include "engine/Log.h"

#include <cstdio>

namespace engine::log {

// Placeholder until the spdlog sinks are in.
void Write(Level level, std::string_view message) {
  static const char* names[] = {"info", "warning", "error"};
  std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)],
               static_cast<int>(message.size()), message.data());
}

}  // namespace engine::log

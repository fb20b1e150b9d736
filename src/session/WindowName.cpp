/*
 * Streams a Window as its stored text; Opening writes nothing visible.
 */
#include "session/WindowName.h"

#include <ostream>

namespace game {

std::ostream& operator<<(std::ostream& out, Window window) {
  return out << WindowText(window);
}

}  // namespace game

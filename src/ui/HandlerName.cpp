/*
 * Streams a Handler as its layout text, through HandlerText.
 */
#include "ui/HandlerName.h"

#include <ostream>

namespace game {

std::ostream& operator<<(std::ostream& out, Handler handler) {
  return out << HandlerText(handler);
}

}  // namespace game

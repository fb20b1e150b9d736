#include "engine/Prefs.h"

namespace engine {

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::make_unique<PrefsStore>();
}

}  // namespace engine

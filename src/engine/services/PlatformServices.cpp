#include "engine/services/PlatformServices.h"

namespace engine {

std::unique_ptr<PlatformServices> PlatformServices::TestDoubles() {
  return std::make_unique<PlatformServices>();
}

}  // namespace engine

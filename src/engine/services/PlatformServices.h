#pragma once
// The platform's services. (Placeholder: the service interfaces replace this.)

#include <memory>

namespace engine {

struct PlatformServices {
  /// Test doubles that record what the game asked for and grant every reward.
  static std::unique_ptr<PlatformServices> TestDoubles();
};

}  // namespace engine

/*
 * Builds the full set of services in one step, either as test doubles or for the desktop.
 */
#include "engine/services/PlatformServices.h"

namespace engine {

std::unique_ptr<PlatformServices> PlatformServices::TestDoubles() {
  // The braces fill the struct in the order its fields are declared, so a new service needs the
  // same position here, in Desktop and in the header. The unique_ptr members make the set movable
  // but not copyable.
  return std::make_unique<PlatformServices>(
      PlatformServices{std::make_unique<TestHaptics>(), std::make_unique<TestAds>(),
                       std::make_unique<TestNotifications>(), std::make_unique<TestGamesService>(),
                       std::make_unique<TestUrlOpener>(), std::make_unique<TestDeviceInfo>()});
}

std::unique_ptr<PlatformServices> PlatformServices::Desktop(const DesktopServicesOptions& options) {
  return std::make_unique<PlatformServices>(PlatformServices{
      std::make_unique<DesktopHaptics>(), std::make_unique<DesktopAds>(options.adPresenter),
      std::make_unique<DesktopNotifications>(), std::make_unique<DesktopGamesService>(),
      std::make_unique<DesktopUrlOpener>(options.urlOpener),
      std::make_unique<DesktopDeviceInfo>(options.device)});
}

}  // namespace engine

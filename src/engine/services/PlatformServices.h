#pragma once
// The platform's services, one interface each, with a desktop implementation and a test double.

#include <memory>
#include <string>

#include "engine/services/Ads.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/GamesService.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"
#include "engine/services/UrlOpener.h"

namespace engine {

struct DesktopServicesOptions {
  DesktopDeviceOptions device;
  /// The program that opens links.
  std::string urlOpener = "xdg-open";
  /// Presents the stand-in for a rewarded video; none grants every video at once.
  DesktopAds::Presenter adPresenter;
};

struct PlatformServices {
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<Ads> ads;
  std::unique_ptr<Notifications> notifications;
  std::unique_ptr<GamesService> games;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<DeviceInfo> device;

  /// Test doubles (Test* classes) that record what the game asked for and grant every reward.
  static std::unique_ptr<PlatformServices> TestDoubles();
  /// The desktop services.
  static std::unique_ptr<PlatformServices> Desktop(const DesktopServicesOptions& options);
};

}  // namespace engine

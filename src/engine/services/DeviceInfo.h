#pragma once
// Facts about the device and the application (screen, language, region, model, identifier).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

struct DeviceFacts {
  int screenWidth = 720;  // pixels
  int screenHeight = 1280;
  Rect safeArea{0, 0, 720, 1280};  // pixels, origin top left
  /// ISO 639 language code ("ko", "en"); Chinese carries its script ("zh-Hans", "zh-Hant") when
  /// known; empty when unknown.
  std::string language = "en";
  /// ISO 3166 region code ("KR"); empty when unknown.
  std::string region = "US";
  std::string model = "Test Device";
  /// Stable per installation; never a hardware identifier.
  std::string deviceId = "00000000-0000-4000-8000-000000000000";
  std::string operatingSystem = "Test OS";
  std::string appVersion = PLINKWHIRL_VERSION;
};

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  /// The facts as they stand now.
  virtual const DeviceFacts& Facts() const = 0;
};

/// Language and region read from a POSIX locale name such as "ko_KR.UTF-8" or "pt-BR".
struct LocaleParts {
  std::string language;  // as DeviceFacts::language; empty for "C", "POSIX" or garbage
  std::string region;    // as DeviceFacts::region
};
/// Splits a locale name; Chinese gets its script from the region (TW, HK, MO: "zh-Hant").
LocaleParts ParseLocale(std::string_view locale);

struct DesktopDeviceOptions {
  /// Where the device identifier is kept; empty: a new identifier for this run only.
  std::filesystem::path profileDir;
  /// A locale name that replaces the system's (--lang); a bare language keeps the system region.
  std::string language;
  int screenWidth = 720;  // the window's size (--size)
  int screenHeight = 1280;
  /// The safe area (--safe-area); none: the whole screen.
  std::optional<Rect> safeArea;
};

/// The desktop's facts: language and region from LC_ALL, LC_MESSAGES or LANG (first set one),
/// model and system from uname, the identifier from "<profile>/device-id" (made once).
class DesktopDeviceInfo final : public DeviceInfo {
 public:
  explicit DesktopDeviceInfo(const DesktopDeviceOptions& options);
  const DeviceFacts& Facts() const override { return facts_; }
  /// The window changed size; the safe area follows unless it was set by the options.
  void SetScreenSize(int width, int height);

 private:
  DeviceFacts facts_;
  bool fixedSafeArea_ = false;
};

/// Facts the test sets at will (defaults: 720x1280, English, US).
class TestDeviceInfo final : public DeviceInfo {
 public:
  const DeviceFacts& Facts() const override { return facts; }
  DeviceFacts facts;
};

}  // namespace engine

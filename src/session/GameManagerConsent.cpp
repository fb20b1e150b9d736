// The start of the platform services and the first start: before the services begin, the
// region decides which consent windows a player must answer; on the very first start the game
// then goes straight into level 1.

#include <algorithm>
#include <array>
#include <string_view>

#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/services/PlatformServices.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 28> kEuropeanRegions{
    "EE", "BE", "BG", "PL", "ES", "AT", "MT", "DE", "PT", "DK", "NL", "IE", "SE", "GB",
    "SK", "SI", "IT", "HU", "GR", "CZ", "HR", "CY", "FR", "LV", "FI", "LU", "LT", "RO"};

// A European first start waits longer: its consent window has only just closed.
constexpr float kFirstStartDelay = 0.1f;
constexpr float kFirstStartDelayAfterConsent = 0.6f;

}  // namespace

bool GameManager::GDPRCheck(std::string_view region) {
  return std::find(kEuropeanRegions.begin(), kEuropeanRegions.end(), region) !=
         kEuropeanRegions.end();
}

std::string GameManager::Region() {
  return engine().Services().device->Facts().region;
}

void GameManager::DeviceLocaleCheck() {
  engine::log::Info("{}Region : {}", LogPrefix(), Region());
  // The consent windows come with the services; until then every region goes on at once.
  SDKInit();
}

void GameManager::SDKInit() {
  // A level named on the command line is already starting: the lobby's window would take
  // its place.
  if (!playOnStart) OpenWindow(Window::Main);
  StartCoroutine(Co_SDKInit(), "SDKInit");
}

engine::Routine GameManager::Co_SDKInit() {
  co_await engine::NextFrame{};
  engine::PrefsStore& prefs = engine().Prefs();
  if (!csvReader.isLevelEditor && keys::Read(prefs, keys::kFirstStart)) {
    // A level named on the command line is the first play itself.
    if (!playOnStart) {
      level = 1;
      const bool noAgreement =
          !keys::Read(prefs, keys::kAgreementKo) && !keys::Read(prefs, keys::kAgreementEu);
      co_await engine::WaitSeconds{noAgreement && GDPRCheck(Region()) ? kFirstStartDelayAfterConsent
                                                                      : kFirstStartDelay};
    }
    keys::Write(prefs, keys::kFirstStart, false);
    if (!playOnStart) GameStart();
  }
  // The analytics service starts here once it is built.
}

}  // namespace game

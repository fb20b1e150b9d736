/*
 * Shows a rewarded video at once when one is ready, otherwise loads one and shows it from the load
 * callback. Each path without a video still ends in onClosed, so a caller can resume its flow
 * there.
 */
#include "session/RewardedVideo.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/Ads.h"
#include "engine/services/PlatformServices.h"

namespace game {

namespace {

constexpr std::string_view kRewardedAdUnit = "rewarded";

}  // namespace

void ShowRewardedVideo(engine::Engine& engine, std::string_view placement,
                       std::function<void()> onEarned, std::function<void()> onClosed) {
  engine::Ads* ads = engine.Services().ads.get();
  if (!ads) {
    if (onClosed) onClosed();
    return;
  }
  // The placement is copied into a string because the load may finish after the caller's view has
  // expired. onClosed is copied, not moved, since the failure path below needs it too.
  auto show = [ads, placement = std::string(placement), onEarned = std::move(onEarned), onClosed] {
    ads->ShowRewarded(placement, onEarned, onClosed);
  };
  if (ads->IsReady()) return show();
  ads->LoadRewarded(kRewardedAdUnit, [show, onClosed](bool loaded, std::string_view error) {
    if (loaded) return show();
    engine::log::Warning("Rewarded load failed: {}", error);
    if (onClosed) onClosed();
  });
}

void PreloadRewardedVideo(engine::Engine& engine) {
  engine::Ads* ads = engine.Services().ads.get();
  if (!ads || ads->IsReady()) return;
  ads->LoadRewarded(kRewardedAdUnit, [](bool loaded, std::string_view error) {
    if (loaded)
      engine::log::Info("Rewarded loaded");
    else
      engine::log::Warning("Rewarded load failed: {}", error);
  });
}

}  // namespace game

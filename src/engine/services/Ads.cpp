/*
 * Answers rewarded-video requests without an ad network. A load marks a video as available, and
 * showing one runs the earned callback before the closed one. Callbacks run before the call
 * returns, unless a desktop presenter holds on to its done callback.
 */
#include "engine/services/Ads.h"

namespace engine {

void DesktopAds::Initialize(std::function<void()> onReady) {
  if (onReady) onReady();
}

void DesktopAds::LoadRewarded(std::string_view, LoadedCallback onLoaded) {
  loaded_ = true;
  if (onLoaded) onLoaded(true, "");
}

void DesktopAds::ShowRewarded(std::string_view placement, std::function<void()> onEarned,
                              std::function<void()> onClosed) {
  if (!loaded_) {
    if (onClosed) onClosed();
    return;
  }
  // Cleared before any callback runs, so a load started from onClosed keeps its video.
  loaded_ = false;
  auto done = [onEarned = std::move(onEarned), onClosed = std::move(onClosed)](bool earned) {
    if (earned && onEarned) onEarned();
    if (onClosed) onClosed();
  };
  if (presenter_)
    presenter_(placement, std::move(done));
  else
    done(true);
}

void TestAds::Initialize(std::function<void()> onReady) {
  if (onReady) onReady();
}

void TestAds::LoadRewarded(std::string_view, LoadedCallback onLoaded) {
  ++loads;
  // An empty loadError means success.
  ready = loadError.empty();
  if (onLoaded) onLoaded(ready, loadError);
}

void TestAds::ShowRewarded(std::string_view placement, std::function<void()> onEarned,
                           std::function<void()> onClosed) {
  if (ready) {
    shown.emplace_back(placement);
    if (grantsReward && onEarned) onEarned();
  }
  if (onClosed) onClosed();
}

}  // namespace engine

#pragma once
// Every offer of a rewarded video (a continue, a doubled gift, a free-coin claim, a doubled
// prize, a shorter wait) asks for it the same way.

#include <functional>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

/// Asks the ads service for a rewarded video under the placement, loading one first when none
/// is ready. onEarned runs only when the video was watched to the end; onClosed runs after it,
/// and also when no video could be shown (no service, or the load failed).
void ShowRewardedVideo(engine::Engine& engine, std::string_view placement,
                       std::function<void()> onEarned, std::function<void()> onClosed = {});

/// Loads a video for the next offer, unless one is ready.
void PreloadRewardedVideo(engine::Engine& engine);

}  // namespace game

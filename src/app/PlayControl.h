#pragma once
// What a scripted player needs of the game scene: where the pointer goes to aim, whether a
// shot can be taken and waiting until it can. `plinkwhirl sim` and the script commands share it.

#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {
class Engine;
}
namespace game {
class BubbleShooter;
class GameManager;
}  // namespace game

namespace app {

/// The game manager of the active scene, else of the first loaded scene that has one; null
/// when none has (none is created).
game::GameManager* FindGameManager(engine::Engine& engine);

/// The world point an aim at `degrees` from straight up (negative to the left) holds the
/// pointer on: kAimDistance world units from the shooter.
engine::Vec2 AimPoint(const game::BubbleShooter& shooter, double degrees);
inline constexpr float kAimDistance = 10;

/// A world point in screen pixels through the main camera; none without a main camera.
std::optional<engine::Vec2> WorldToScreen(engine::Engine& engine, engine::Vec2 world);
/// A screen point in world units through the main camera, as a touch there lands; the point as
/// it is without a main camera.
engine::Vec2 ScreenToWorld(engine::Engine& engine, engine::Vec2 screen);

/// Why the player cannot shoot now: the session's phase is not aiming (or a shot flies), another
/// window takes input, a swap runs, the board scrolls or no shots are left; none when a shot
/// can be taken.
std::optional<std::string> ShotBlocker(const game::GameManager& gm);
/// The level has ended (cleared, failed or out of shots, the offer of a continue standing)
/// and its last turn is over. False before a level has started.
bool LevelOver(const game::GameManager& gm);

/// RunUntil a shot can be taken, the level has ended or stop() holds. The game manager must
/// stay loaded meanwhile.
bool RunUntilReady(engine::Engine& engine, const game::GameManager& gm, double seconds,
                   const std::function<bool()>& stop = {});

}  // namespace app

/*
 * Tells a scripted player, from the live scene and session, when and where to shoot. RunUntilReady
 * runs the engine until ShotBlocker gives no reason, LevelOver holds or the caller's stop does; an
 * angle then becomes a world point through AimPoint and pixels through WorldToScreen.
 */
#include "app/PlayControl.h"

#include <cmath>
#include <numbers>

#include "common/Singleton.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace app {

game::GameManager* FindGameManager(engine::Engine& engine) {
  for (engine::Scene* scene : game::singleton::SearchOrder(engine.Scenes()))
    if (auto* gm = scene->FindObjectOfType<game::GameManager>(true)) return gm;
  return nullptr;
}

// Sine gives x and cosine y because the angle is measured from straight up: from the shooter, 0
// aims at (0, 10), 90 at (10, 0) and -30 at about (-5, 8.7).
engine::Vec2 AimPoint(const game::BubbleShooter& shooter, double degrees) {
  double radians = degrees * std::numbers::pi / 180;
  engine::Vec2 direction{static_cast<float>(std::sin(radians)),
                         static_cast<float>(std::cos(radians))};
  return shooter.node().WorldPosition() + direction * kAimDistance;
}

std::optional<engine::Vec2> WorldToScreen(engine::Engine& engine, engine::Vec2 world) {
  engine::Camera* camera = engine.MainCamera();
  if (!camera) return std::nullopt;
  return camera->WorldToScreen(engine.GetScreen(), world);
}

engine::Vec2 ScreenToWorld(engine::Engine& engine, engine::Vec2 screen) {
  engine::Camera* camera = engine.MainCamera();
  return camera ? camera->ScreenToWorld(engine.GetScreen(), screen) : screen;
}

// The first reason found is returned. The shooter test must stay first, since the reference to it
// is taken right after.
std::optional<std::string> ShotBlocker(const game::GameManager& gm) {
  if (!gm.Context().shooter) return "the scene has no shooter";
  const game::BubbleShooter& s = *gm.Context().shooter;
  using enum game::Phase;
  switch (const game::Phase phase = gm.CurrentPhase()) {
    case Aiming:
      break;
    case Idle:
    case ClearShow:
    case Failed:
      return "the level is not in play (" + std::string(game::PhaseText(phase)) + ")";
    case Flying:
      return "a shot is flying";
    case ResolvingTurn:
      return "a turn is still running";
    case Starting:
    case OutOfShots:
    case Paused:
      return "the level is " + std::string(game::PhaseText(phase));
  }
  if (const game::Window window = gm.CurrentWindow(); window != game::Window::InGame)
    return "the window '" + std::string(game::WindowText(window)) + "' takes input";
  // A turn begun before aiming did (while the level started) still runs.
  if (gm.nextTurning) return "a turn is still running";
  if (const auto holding = s.Holding()) return std::string(*holding);
  return std::nullopt;
}

bool LevelOver(const game::GameManager& gm) {
  const game::BubbleShooter* s = gm.Context().shooter;
  if (!s || gm.nextTurning || s->isShooting) return false;
  const game::Window window = gm.CurrentWindow();
  // The last case counts the level as over once the shots are used up, even while the play window
  // still has the input.
  return gm.clear || window == game::Window::Fail || window == game::Window::OutOfShot ||
         (window == game::Window::InGame && s->leftBubbleCount < 1);
}

bool RunUntilReady(engine::Engine& engine, const game::GameManager& gm, double seconds,
                   const std::function<bool()>& stop) {
  // An ended level can keep shots blocked, so without LevelOver the wait could last until the time
  // is up. The result does not tell which condition held.
  return engine.RunUntil([&] { return (stop && stop()) || !ShotBlocker(gm) || LevelOver(gm); },
                         seconds);
}

}  // namespace app

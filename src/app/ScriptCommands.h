#pragma once
// Script commands that act on the game itself: a finger held on the screen (press, aim,
// release), waiting for the shooter or a window, preferences, checks of what is shown and taps
// on the level map.

namespace engine {
class Engine;
}

namespace app {

class ScriptRunner;

/// Adds, acting on the engine and its game scene:
/// - `press X Y`: the pointer goes down at a canvas point;
/// - `aim DEG`: the pointer goes down 10 world units from the shooter at DEG degrees from
///   straight up (negative to the left);
/// - `release [X Y]`: the pointer comes up at a canvas point, or without arguments where the
///   last press or aim put it down;
/// - `until-ready [MAXSECONDS]`: frames until a shot can be taken or the level has ended;
///   fails after MAXSECONDS (default 10) of game time, naming what still stops the shot;
/// - `set-pref KEY TYPE VALUE`: writes an int, long, bool or text preference at once;
/// - `expect-pref KEY VALUE`: the key holds VALUE (a number in decimal, a bool as true or false,
///   a text as it is: the rest of the line); a failure names the stored type and value, or
///   says the key is absent;
/// - `advance SECONDS`: time away: the app goes to the background, the virtual clock moves by
///   SECONDS (at most 400 days either way; negative is a clock set back) while no frame runs,
///   and the app comes back (its return-from-background path runs); fails on the system
///   clock;
/// - `expect-shown PATH`, `expect-hidden PATH`: the node is active in the hierarchy or not;
/// - `expect-text PATH TEXT`: the node's label shows TEXT (tags removed; TEXT is the rest of
///   the line);
/// - `expect-window NAME`: the UIManager's current window is NAME (a failure names the one
///   shown, "(none)" for no window);
/// - `until-window NAME [MAXSECONDS]`: frames until the current window is NAME; fails after
///   MAXSECONDS (default 10) of game time, naming the window it saw;
/// - `click level:N`: scrolls the level map to level N, runs a frame so its rows recycle, then
///   taps N's button; fails without a map or for a level it does not have. Other clicks are
///   the standard ones (a path or @HANDLER[:ARG]).
/// Press, aim and release each run one frame; set-pref, advance and the checks run none; a
/// level click runs three.
void AddGameCommands(ScriptRunner& runner, engine::Engine& engine);

}  // namespace app

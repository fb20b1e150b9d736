#pragma once
// The plinkwhirl program: the command line, the engine assembled for a window or headless, and
// the game or a subcommand run on it.

#include <filesystem>

namespace engine {
class Engine;
struct EngineConfig;
struct SdlRendererOptions;
}  // namespace engine

namespace app {

struct Options;

/// The engine set-up for the options: the screen at the size asked for (or the mode's
/// default) with the safe area left by --safe-area (insets taller than the screen shrink to
/// fit it), and the virtual clock of headless runs and sims.
engine::EngineConfig EngineConfigFor(const Options& options);

/// Gives the engine the platform the options ask for: the profile's preferences and log (none
/// for a headless run without --profile: preferences in memory, log to stderr only), device
/// facts, and the desktop services and sound in a window (test doubles and silence headless).
void AttachPlatform(const Options& options, engine::Engine& engine);

/// The window (its size and renderer) or the headless target the options ask for, with
/// dataDir's fonts.
engine::SdlRendererOptions RendererOptions(const Options& options,
                                           const std::filesystem::path& dataDir);

/// Runs the program as main would and returns its exit status: 0 done, 1 a script failed,
/// 2 bad options. A script also gets `restart`: the running game is torn down as at an exit
/// (its scenes destroyed, the preferences closed) and started again on the same profile and
/// virtual clock, from the title; the script goes on with the new game.
int RunProgram(int argc, const char* const* argv);

}  // namespace app

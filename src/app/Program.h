#pragma once
// The plinkwhirl program: the command line, the engine assembled for a window or headless, and
// the game or a subcommand run on it.

namespace engine {
struct EngineConfig;
}

namespace app {

struct Options;

/// The engine set-up for the options: the screen at the size asked for (or the mode's
/// default) with the safe area left by --safe-area (insets taller than the screen shrink to
/// fit it), and the virtual clock of headless runs and sims.
engine::EngineConfig EngineConfigFor(const Options& options);

/// Runs the program as main would and returns its exit status: 0 done, 1 a script failed,
/// 2 bad options.
int RunProgram(int argc, const char* const* argv);

}  // namespace app

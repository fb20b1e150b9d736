#pragma once
// The plinkwhirl program: the command line, the engine assembled for a window or headless, and
// the game or a subcommand run on it.

namespace app {

/// Runs the program as main would and returns its exit status: 0 done, 1 a script failed,
/// 2 bad options.
int RunProgram(int argc, const char* const* argv);

}  // namespace app

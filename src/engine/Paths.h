#pragma once
// Where the program, the player's profile (saved state, logs) and the game data live.

#include <filesystem>

namespace engine::paths {

/// The folder of the running program, from /proc/self/exe; empty when it cannot be read.
std::filesystem::path ExecutableDir();

/// The profile folder: the override (--profile) when given, else $XDG_DATA_HOME/plinkwhirl
/// (an unset or relative XDG_DATA_HOME counts as ~/.local/share). Created when missing; empty,
/// with a logged error, when it cannot be created.
std::filesystem::path ProfileDir(const std::filesystem::path& override = {});

/// The game data folder: the override (--data) when it exists, else
/// <exeDir>/../share/plinkwhirl/data when it exists (an installed game), else the source tree's
/// data folder (a build folder). A missing override is reported and the search goes on.
std::filesystem::path DataDir(const std::filesystem::path& override = {},
                              const std::filesystem::path& exeDir = ExecutableDir());

}  // namespace engine::paths

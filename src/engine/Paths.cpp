/*
 * Works out the folders for the program, the profile and the game data from overrides, the
 * environment and the running executable. File system checks use error codes, so a missing or
 * unreadable folder leads to a fallback or an empty path rather than an exception.
 */
#include "engine/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/Log.h"

namespace engine::paths {
namespace fs = std::filesystem;
namespace {

fs::path HomeDir() {
  // An empty HOME counts as unset; the user database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? fs::path(entry->pw_dir) : fs::path();
}

fs::path DataHome() {
  // Only an absolute XDG_DATA_HOME counts; others are to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return xdg;
  return HomeDir() / ".local" / "share";
}

bool IsDir(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec);
}

}  // namespace

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path ProfileDir(const fs::path& override) {
  fs::path dir = override.empty() ? DataHome() / "plinkwhirl" : override;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The return value of create_directories is no test, as it is false for a folder that already
  // exists.
  if (ec || !IsDir(dir)) {
    log::Error("[Paths] cannot create the profile folder {}: {}", dir.string(),
               ec ? ec.message() : "not a folder");
    return {};
  }
  return dir;
}

fs::path DataDir(const fs::path& override, const fs::path& exeDir) {
  if (!override.empty()) {
    if (IsDir(override)) return override;
    log::Error("[Paths] the data folder {} does not exist; looking beside the program",
               override.string());
  }
  fs::path installed = exeDir / ".." / "share" / "plinkwhirl" / "data";
  // Without the program's folder the path would be relative to the working directory, so it is not
  // tried. Normalizing turns "/opt/bin/../share" into "/opt/share".
  if (!exeDir.empty() && IsDir(installed)) return installed.lexically_normal();
  return PLINKWHIRL_SOURCE_DATA_DIR;
}

}  // namespace engine::paths

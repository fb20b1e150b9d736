/*
 * Checks how the program picks its profile folder, its data folder and the folder of its own
 * executable. The first two try an explicit choice and then fall back, reporting a bad choice
 * through the log. Scratch folders and scoped environment variables stand in for the user's real
 * ones.
 */
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "Scratch.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine::paths {
namespace {

using enginetest::ScopedEnv;
using enginetest::ScratchDir;
namespace fs = std::filesystem;

TEST(Paths, TheProfileFollowsXdgDataHomeAndIsCreated) {
  ScratchDir dir;
  // The fallback builds on HOME, so it must point into the scratch folder or the test would create
  // folders in the real home.
  ScopedEnv home("HOME", (dir / "home").string());
  struct Case {
    std::optional<std::string> xdg;
    fs::path expected;
  } cases[] = {
      {(dir / "xdg").string(), dir / "xdg" / "plinkwhirl"},
      {std::nullopt, dir / "home" / ".local" / "share" / "plinkwhirl"},
      {"", dir / "home" / ".local" / "share" / "plinkwhirl"},
      {"relative/data", dir / "home" / ".local" / "share" / "plinkwhirl"},  // only absolute counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(ProfileDir(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  // A chosen folder is used as given, with no program name added, and its missing parent is
  // created too.
  EXPECT_EQ(ProfileDir(dir / "chosen" / "profile"), dir / "chosen" / "profile");
  EXPECT_TRUE(fs::is_directory(dir / "chosen" / "profile"));
}

TEST(Paths, AProfileThatCannotBeCreatedIsReported) {
  ScratchDir dir;
  std::ofstream(dir / "file") << "x";
  log::Capture log;
  // A regular file stands where a parent folder is needed, so creation fails and the result is an
  // empty path, not an exception.
  EXPECT_EQ(ProfileDir(dir / "file" / "profile"), fs::path());
  EXPECT_TRUE(log.Contains(log::Level::Error, "cannot create the profile folder " +
                                                  (dir / "file" / "profile").string()));
}

TEST(Paths, DataIsFoundBesideTheProgramOrInTheSourceTree) {
  ScratchDir dir;
  fs::path bin = dir / "usr" / "bin";
  fs::create_directories(bin);
  EXPECT_EQ(DataDir({}, bin), fs::path(PLINKWHIRL_SOURCE_DATA_DIR));  // a build folder

  fs::create_directories(dir / "usr" / "share" / "plinkwhirl" / "data");
  EXPECT_EQ(DataDir({}, bin), dir / "usr" / "share" / "plinkwhirl" / "data");  // installed

  EXPECT_EQ(DataDir(dir.Path(), bin), dir.Path());  // --data
  log::Capture log;
  // A missing choice is logged, and the search goes on as if none had been given.
  EXPECT_EQ(DataDir(dir / "missing", bin), dir / "usr" / "share" / "plinkwhirl" / "data");
  EXPECT_TRUE(log.Contains(log::Level::Error, (dir / "missing").string() + " does not exist"));
}

TEST(Paths, TheExecutableFolderHoldsThisProgram) {
  fs::path dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  // On Linux this link names the running binary, so its file name must exist in the folder
  // returned.
  EXPECT_TRUE(fs::exists(dir / fs::read_symlink("/proc/self/exe").filename()));
}

}  // namespace
}  // namespace engine::paths

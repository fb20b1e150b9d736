#pragma once
// Runs the real atlas tool on a fixture art folder, into a folder of the current test's own.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace art_fixture {

struct ToolRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
  std::filesystem::path atlas;
};

/// A fresh, empty folder named after the running test.
inline std::filesystem::path TestFolder() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) /
      (std::string("plinkwhirl-") + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline ToolRun RunAtlasTool(const std::string& fixture) {
  ToolRun run;
  run.atlas = TestFolder() / "atlas";
  std::string command = std::string("'") + PLINKWHIRL_BINARY_DIR +
                        "/tools/plinkwhirl-atlas' --input '" + PLINKWHIRL_TEST_FIXTURES + "/art/" +
                        fixture + "' --output '" + run.atlas.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    run.output.append(buffer.data(), n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace art_fixture

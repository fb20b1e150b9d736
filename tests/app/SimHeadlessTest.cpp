// The sim's scene without windows or pictures plays exactly as the game's scene with them: the
// same JSON for the same level, seed, clock and shots.

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Program.h"
#include "app/Sim.h"
#include "engine/Engine.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  const char* name;
  const char* level;
  uint32_t seed;
  const char* items;  // the stock to start with; empty: as stored
  int coins;
  const char* shots;
};

// Between them: swaps, cell aims, continues and a decline, items readied, cancelled and out of
// stock (the item window opens and is closed), swaps while an item is readied, and clears.
const Run kRuns[] = {
    {"ContinueThenDecline", "LevelData_1", 1, "", 200,
     "-48.3;-19;10.3;-48.1;swap;39;18.1;37.4;cell:144;21;cell:64;66.1;-65;-56;-10.7;55.1;"
     "cell:113;-45;-50.8;cell:90;-45.2;14;40;-56.4;51;56;-2.4;-20;-29;48.4;-31.7;continue;47.5;"
     "61.3;-56.1;-47.4;40.3;42.6;decline"},
    {"ItemWindowAndSwapsWhileReadied", "LevelData_4", 8, "0,1,0,1", 0,
     "item:2;swap;23;11;item:1;swap;22;-42;-17.8;item:3;-56;-64.3;75;66;46;39.5"},
    {"AClearAfterAContinue", "LevelData_9", 6, "2,2,2,2", 500,
     "55;-4.1;19;-21;67;swap;8;-5.7;-5.5;-37.1;48;-72;-69.7;47;item:0;28.2;swap;69;-11;58;61;"
     "item:1;43;-50.1;-18;-53;-3.4;41;71.7;59;-75.7;-69.9;continue;-11.4;-72.5;-21.7;-71.5;-7.1;"
     "-65.2;40.8;-57.9;31.4;-54.7;decline"},
    {"AClearWithItems", "LevelData_11", 8, "2,2,2,2", 0,
     "item:1;swap;18;-7.0;-10;-78.0;43.8;43.9;14;-73.2;41.5;swap;-10;-22;-43;62.9"},
};

void PrintTo(const Run& run, std::ostream* out) {
  *out << run.name;
}

std::string Play(const Run& run, bool withWindows) {
  const fs::path data = PLINKWHIRL_SOURCE_DATA_DIR;
  app::SimOptions options;
  options.levelFile = (data / "LevelData" / (std::string(run.level) + ".csv")).string();
  options.dataDir = data.string();
  options.seed = run.seed;
  options.items = run.items;
  options.shots = run.shots;
  options.coins = run.coins;
  options.withWindows = withWindows;
  app::Options program;  // as `plinkwhirl sim` starts: its screen and fixed clock
  program.command = app::Options::Command::Sim;
  engine::Engine engine(app::EngineConfigFor(program));
  // The windows are built over the game's pictures; a sim has none.
  if (withWindows) engine.LoadAtlases({fs::path(PLINKWHIRL_BINARY_DIR) / "data" / "atlas"});
  std::ostringstream out, err;
  EXPECT_EQ(app::RunSim(options, engine, out, err), 0) << err.str();
  return out.str();
}

class SimHeadless : public ::testing::TestWithParam<Run> {};

TEST_P(SimHeadless, PlaysAsTheSceneWithItsWindows) {
  const std::string headless = Play(GetParam(), false);
  ASSERT_FALSE(headless.empty());
  EXPECT_EQ(headless, Play(GetParam(), true));
}

INSTANTIATE_TEST_SUITE_P(Runs, SimHeadless, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<Run>& info) { return info.param.name; });

}  // namespace

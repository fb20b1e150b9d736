// `plinkwhirl sim` in one process: what a run of shots costs, the scene's build included, as
// the regression runs and the coming bot pay it. Reported as turns per second, and as turns per
// second of the turns alone (turnsOnly).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Program.h"
#include "app/Sim.h"
#include "engine/Engine.h"
#include "engine/Paths.h"

namespace {

// Level 1 with a seed and a list of aims, cell aims, a swap and a continue: 26 turns are played
// before the shots run out.
constexpr const char* kShots =
    "-48.3;-19;10.3;-48.1;swap;39;18.1;37.4;cell:144;21;cell:64;66.1;-65;-56;-10.7;55.1;cell:113;"
    "-45;-50.8;cell:90;-45.2;14;40;-56.4;51;56;-2.4;-20;-29;48.4;-31.7;continue;47.5;61.3;-56.1;"
    "-47.4;40.3;42.6;decline";

// The shots of a run; none measures the scene build and the opening alone.
void BM_SimLevelRun(benchmark::State& state, const char* shots) {
  const std::filesystem::path dataDir = engine::paths::DataDir();
  app::SimOptions options;
  options.levelFile = (dataDir / "LevelData" / "LevelData_1.csv").string();
  options.dataDir = dataDir.string();
  options.seed = 1;
  options.shots = shots;
  app::Options program;  // as `plinkwhirl sim` starts: its screen and fixed clock, no atlases
  program.command = app::Options::Command::Sim;
  int64_t turns = 0;
  std::clock_t ready = 0, turnTicks = 0;  // processor time, as the other counters are
  options.onReady = [&ready] { ready = std::clock(); };
  for (auto _ : state) {
    engine::Engine engine(app::EngineConfigFor(program));
    std::ostringstream out, err;
    if (app::RunSim(options, engine, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    turnTicks += std::clock() - ready;
    turns += static_cast<int64_t>(nlohmann::json::parse(out.str())["turns"].size());
  }
  state.counters["turns"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  // The turns alone: from the first shot on, without the scene's build and opening.
  if (turns > 0)
    state.counters["turnsOnly"] = static_cast<double>(turns) * CLOCKS_PER_SEC /
                                  static_cast<double>(std::max<std::clock_t>(turnTicks, 1));
}
BENCHMARK_CAPTURE(BM_SimLevelRun, level1, kShots)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimLevelRun, start_only, "")->Unit(benchmark::kMillisecond);

}  // namespace

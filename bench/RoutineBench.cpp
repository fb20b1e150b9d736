#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace {

class Host : public engine::Component {};

engine::Routine Co_EveryFrame(int64_t& resumes) {
  for (;;) {
    ++resumes;
    co_await engine::NextFrame{};
  }
}

// One frame with N routines that all resume in it: the cost of step 5 in steady play.
void BM_RoutinesResumedPerFrame(benchmark::State& state) {
  engine::Engine e;
  Host* host = nullptr;
  e.Scenes().Register(
      "B", [&](engine::Scene& s) { host = &s.Root().AddChild("Host").AddComponent<Host>(); });
  e.Scenes().LoadScene("B");
  int64_t resumes = 0;
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(Co_EveryFrame(resumes), "Bench");
  for (auto _ : state) e.Step();
  state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_RoutinesResumedPerFrame)->Arg(1000);

}  // namespace

/*
 * Times Step on an engine that has no scene loaded.
 */
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

static void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine e;
  for (auto _ : state) e.Step();
}
BENCHMARK(BM_EmptyFrame);

/*
 * Times integer writes and reads against a SQLite store that each benchmark opens, and for reads
 * also fills, before its timed loop starts.
 */
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Prefs.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
struct TempStore {
  TempStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "plinkwhirl-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string.
    dir = mkdtemp(pattern.data());
    store = engine::PrefsStore::Open(dir / "prefs.sqlite3");
  }
  ~TempStore() {
    // The store is destroyed before the folder that holds its file.
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::PrefsStore> store;
};

void BM_SqliteSetInt(benchmark::State& state) {
  TempStore t;
  int i = 0;
  for (auto _ : state) t.store->SetInt("COIN", ++i);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteGetInt(benchmark::State& state) {
  TempStore t;
  for (int i = 0; i < 200; ++i) t.store->SetInt("CLEAR_STAR_COUNT_" + std::to_string(i), i % 4);
  // Key 117 was stored as 117 % 4 = 1, so a hit differs from the default 0.
  for (auto _ : state) benchmark::DoNotOptimize(t.store->GetInt("CLEAR_STAR_COUNT_117", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetInt);

}  // namespace

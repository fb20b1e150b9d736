// Cost of the UI walk: recording a lobby-sized UI, hit testing it, and a frame with a drag.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRender.h"

namespace {

using namespace engine;

// A scroll view of rows, each a button with a background, an icon and a rich-text label.
struct LobbyUi {
  explicit LobbyUi(int rows) {
    engine.Scenes().Register("Lobby", [](Scene&) {});
    Scene& scene = *engine.Scenes().LoadScene("Lobby");
    Node& canvasNode = scene.Root().AddChild("Canvas");
    canvasNode.AddComponent<Canvas>();
    Node& view = canvasNode.AddChild("Scroll View");
    view.AddComponent<RectTransform>().SetSizeDelta({720, 1000});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    Node& content = view.AddChild("Content");
    auto& contentRect = content.AddComponent<RectTransform>();
    // Each row takes 110 units, a 100 cell plus 10 spacing, so 20 rows make the content 2200 high
    // and 200 rows 22000, against a view of 1000: at either count most rows lie outside the view.
    contentRect.Set({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, rows * 110.f});
    auto& grid = content.AddComponent<GridLayout>();
    grid.cellSize = {700, 100};
    grid.spacing = {0, 10};
    scroll.content = &contentRect;
    for (int i = 0; i < rows; ++i) {
      Node& row = content.AddChild("Row");
      row.AddComponent<Image>();
      row.AddComponent<Button>();
      Node& icon = row.AddChild("Icon");
      icon.AddComponent<Image>();
      icon.Rect()->SetSizeDelta({80, 80});
      Node& label = row.AddChild("Label");
      label.AddComponent<Text>().SetText("Level <color=yellow>" + std::to_string(i + 1) +
                                         "</color>");
    }
    // One frame runs here, so the benchmarks start from a UI that has already been stepped.
    engine.Step();
  }
  Engine engine;
};

// Out of line: g++ 12 warns falsely (-Wrestrict) when the event variant's move is inlined here.
[[gnu::noinline]] void Push(Engine& engine, PointerEvent event) {
  engine.GetInput().Push(event);
}

void BM_RecordUi(benchmark::State& state) {
  LobbyUi ui(static_cast<int>(state.range(0)));
  DrawList list;
  for (auto _ : state) {
    // Without the clear, quads would pile up in the shared list from one iteration to the next.
    list.Clear();
    RecordUi(ui.engine, list);
    benchmark::DoNotOptimize(list.Quads().data());
  }
  // Counts rows, so the rates for 20 and 200 rows compare directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordUi)->Arg(20)->Arg(200);

void BM_HitTest(benchmark::State& state) {
  LobbyUi ui(static_cast<int>(state.range(0)));
  // No step runs between tests, so each iteration searches the same unchanged UI.
  for (auto _ : state) benchmark::DoNotOptimize(ui.engine.Events().HitTest(ui.engine, {360, 400}));
}
BENCHMARK(BM_HitTest)->Arg(20)->Arg(200);

void BM_FrameWhileDragging(benchmark::State& state) {
  LobbyUi ui(200);
  // The press gets a step of its own before timing starts, and no release follows, so every timed
  // Move continues the same drag.
  Push(ui.engine, {PointerPhase::Down, 0, {360, 600}});
  ui.engine.Step();
  float y = 600;
  for (auto _ : state) {
    // Climbs 7 a frame and restarts at 300 once past 1000: from 600 it reaches 1006, drops to 300,
    // then runs to 1007 and drops again. No frame repeats the last position.
    y = y > 1000 ? 300 : y + 7;
    Push(ui.engine, {PointerPhase::Move, 0, {360, y}});
    ui.engine.Step();
  }
}
BENCHMARK(BM_FrameWhileDragging);

}  // namespace

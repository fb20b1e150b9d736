/*
 * Loads the sprite atlas, builds one unchanging scene and a headless renderer, then times Draw
 * alone.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

// A board's worth of bubbles (11 x 64 cells), recorded and drawn headless each iteration.
static void BM_RecordAndDraw700Sprites(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  engine::Engine e{engine::EngineConfig{engine::Screen{720, 1280, {0, 0, 720, 1280}}, 0}};
  // SDL_GetBasePath may return null, in which case the atlas path is relative to the working
  // directory; SDL_free accepts null.
  char* base = SDL_GetBasePath();
  std::filesystem::path atlas = std::filesystem::path(base ? base : "") / ".." / "data" / "atlas";
  SDL_free(base);
  if (!e.Sprites().Load(atlas)) {
    state.SkipWithError("no atlas next to the build");
    return;
  }
  engine::Scene* scene = nullptr;
  // LoadScene runs this callback, which sets the pointer that the lines below use.
  e.Scenes().Register("S", [&](engine::Scene& s) { scene = &s; });
  e.Scenes().LoadScene("S");
  // Half of the 1280 pixel height at 72 pixels per unit: 640 / 72, about 8.89 units.
  scene->Root().AddChild("Camera").AddComponent<engine::Camera>().orthographicSize =
      1280 / 2 / 72.f;  // drawn 1:1
  const char* colours[] = {"red", "yellow", "green", "sky", "blue", "pink"};
  for (int i = 0; i < 700; ++i) {
    auto& node = scene->Root().AddChild("Bubble");
    // Eleven to a row, odd rows shifted half a unit: i = 12 is column 1 of row 1, at (-3.5, 7.75).
    node.SetLocalPosition({-5.f + (i % 11) + (i / 11 % 2) * 0.5f, 8.f - (i / 11) * 0.25f});
    node.AddComponent<engine::SpriteRenderer>().SetSprite(std::string("Bubble_Default_") +
                                                          colours[i % 6]);
  }
  engine::SdlRenderer renderer(e, {.headless = true});
  for (auto _ : state) renderer.Draw(e);
}
BENCHMARK(BM_RecordAndDraw700Sprites)->Unit(benchmark::kMillisecond);

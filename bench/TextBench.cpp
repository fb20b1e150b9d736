// Text costs: a cached label (every frame), a label laid out afresh (text changed), a label that
// best fit shrinks (found once, then cached like any other), and wrapping a long paragraph where
// every character is a break opportunity.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/render/FontLayout.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextRenderer.h"

namespace {

// A software renderer that draws into a surface in memory, so the text benchmarks need no window.
struct Canvas {
  Canvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Canvas() {
    // Textures belong to the renderer that made them, so they go before it does. The text member
    // itself is destroyed after this body has run, which would be too late. The surface goes last
    // because the renderer draws into it.
    text.ReleaseTextures();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  engine::TextRenderer text;
};

engine::TextCommand Label(std::string text, const char* language) {
  engine::TextCommand command;
  command.runs = {{std::move(text), engine::Color::White()}};
  command.language = language;
  command.rect = {20, 20, 680, 120};
  return command;
}

void BM_DrawCachedLabel(benchmark::State& state) {
  Canvas canvas;
  // One command serves every iteration, so after the first draw the text, language and box are
  // unchanged.
  engine::TextCommand label = Label("레벨 12 클리어! 모든 버블을 터뜨리세요", "ko");
  for (auto _ : state) canvas.text.Draw(canvas.renderer, label);
}
BENCHMARK(BM_DrawCachedLabel);

void BM_DrawChangingLabel(benchmark::State& state) {
  Canvas canvas;
  int score = 0;
  // The rising score makes each text new; building the string and the command is part of the
  // measured time.
  for (auto _ : state)
    canvas.text.Draw(canvas.renderer, Label("Score " + std::to_string(score++), "en"));
}
BENCHMARK(BM_DrawChangingLabel);

// A smaller box with a font size of 40 that may shrink to 16, so best fit has a range to search.
engine::TextCommand TooLong(std::string text) {
  engine::TextCommand command = Label(std::move(text), "de");
  command.rect = {20, 20, 200, 60};
  command.fontSize = 40;
  command.minFontSize = 16;
  return command;
}

void BM_DrawCachedBestFitLabel(benchmark::State& state) {
  Canvas canvas;
  engine::TextCommand label = TooLong("Datenschutzerklärung");
  for (auto _ : state) canvas.text.Draw(canvas.renderer, label);
}
BENCHMARK(BM_DrawCachedBestFitLabel);

void BM_DrawChangingBestFitLabel(benchmark::State& state) {
  Canvas canvas;
  int score = 0;
  // A new number each time means a fitted size found for the previous text does not carry over.
  for (auto _ : state)
    canvas.text.Draw(canvas.renderer, TooLong("Punktzahl " + std::to_string(score++)));
}
BENCHMARK(BM_DrawChangingBestFitLabel);

void BM_WrapLongJapanese(benchmark::State& state) {
  engine::FontLibrary fonts;
  std::string paragraph;
  // The sentence has 18 characters and no spaces, so the arguments 1, 4 and 16 give 18, 72 and 288
  // characters.
  for (int i = 0; i < state.range(0); ++i) paragraph += "同じ色のバブルを三つそろえて消そう。";
  // Calls the layout directly, without a TextRenderer, so nothing is drawn; the font library
  // outlives the loop and is shared by all iterations.
  for (auto _ : state)
    benchmark::DoNotOptimize(
        engine::LayOutText(fonts, {{paragraph, engine::Color::White()}}, "ja", 32, 600));
}
BENCHMARK(BM_WrapLongJapanese)->Arg(1)->Arg(4)->Arg(16);

}  // namespace

#pragma once
// The SDL2 renderer: a resizable window, or headless (a software renderer on a surface of the
// engine's screen size). Each frame: clear with the main camera's colour, record the world and
// then the UI, sort each (layer, order, sequence) and draw the world, then the UI over it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRender.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextRenderer;
class Engine;

struct SdlRendererOptions {
  bool headless = false;
  /// Window size in pixels (the engine's screen is set from it); headless uses the screen.
  int windowWidth = 540;
  int windowHeight = 960;
  std::string title = "Plinkwhirl";
  bool vsync = true;
  /// Fonts here win over the system's (the game's data/fonts); empty: system fonts only.
  std::filesystem::path fontFolder{};
};

class SdlRenderer : public Renderer {
 public:
  /// Opens the window or the headless target; Ok() is false (error logged) when SDL fails.
  SdlRenderer(Engine& engine, SdlRendererOptions options = {});
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool Ok() const { return renderer_ != nullptr; }

  /// The engine's step hook: draws and shows the frame, unless the window loop shows frames
  /// itself (SetPresentOnStep(false)), then nothing.
  void Present(Engine& engine) override;
  /// Draws the current frame and writes it as PNG; false (logged) on failure.
  bool SaveScreenshot(Engine& engine, const std::string& path) override;

  /// Draws the current frame into the back buffer without showing it.
  void Draw(Engine& engine);
  /// Shows the drawn frame (a no-op headless).
  void Show();
  void SetPresentOnStep(bool present) { presentOnStep_ = present; }
  /// Frames shown in the window so far.
  int64_t FramesShown() const { return framesShown_; }
  bool VSync() const { return options_.vsync && !options_.headless; }

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Native() const { return renderer_; }

 private:
  struct Vertex;
  void OpenWindow(Engine& engine);
  /// Headless: (re)creates the target when the screen size changed.
  void EnsureHeadlessTarget(Engine& engine);
  /// After the renderer is made: notes its kind and makes the text renderer.
  void StartDrawing();
  void DestroyRenderer();
  void SyncPageTextures(Engine& engine);
  void DrawCommands(const engine::DrawList& list);
  void AddQuad(const QuadCommand& quad);
  void SetClip(bool hasClip, const Rect& clip);
  void Flush();

  SdlRendererOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless only
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool software_ = false;
  bool presentOnStep_ = true;
  int64_t framesShown_ = 0;
  std::unique_ptr<TextRenderer> text_;
  std::vector<SDL_Texture*> pages_;
  int pagesGeneration_ = -1;

  WorldRecorder worldRecorder_;
  engine::DrawList world_, ui_;
  std::vector<DrawItem> order_;
  // The batch: consecutive quads of one texture and clip become one SDL_RenderGeometry call.
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  bool batchClip_ = false;
  Rect batchClipRect_;
};

}  // namespace engine

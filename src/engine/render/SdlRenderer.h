#pragma once
// The SDL2 renderer: a resizable window, or headless (a software renderer on a surface of the
// engine's screen size). Each frame: record the world and then the UI, sort each (layer, order,
// sequence), drop what cannot show, and draw the world, then the UI over it, on the main
// camera's colour. A window shows a frame only when it differs from the one it shows.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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
  RendererKind kind = RendererKind::Auto;
  /// Fonts here win over the system's (the game's data/fonts); empty: system fonts only.
  std::filesystem::path fontFolder{};
};

/// Whether an OpenGL renderer string names a rasteriser that runs on the processor: Mesa's
/// llvmpipe, softpipe and swrast, and the software renderers of other systems.
bool IsSoftwareOpenGl(std::string_view rendererName);

/// What the last drawn frame cost: SDL draw calls, and the screens of pixels its quads covered
/// (each quad's part on the screen and in its clip; texts not counted).
struct FrameCost {
  int drawCalls = 0;
  double screensCovered = 0;
};

class SdlRenderer : public Renderer {
 public:
  /// Opens the window or the headless target; Ok() is false (error logged) when SDL fails.
  SdlRenderer(Engine& engine, SdlRendererOptions options = {});
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool Ok() const { return renderer_ != nullptr; }
  /// Whether SDL draws on the processor (the software renderer).
  bool Software() const { return software_; }

  /// The engine's step hook: ShowIfChanged, unless the window loop shows frames itself
  /// (SetPresentOnStep(false)), then nothing.
  void Present(Engine& engine) override;
  /// Draws the current frame and writes it as PNG; false (logged) on failure.
  bool SaveScreenshot(Engine& engine, const std::string& path) override;

  /// Draws the current frame into the back buffer without showing it.
  void Draw(Engine& engine);
  /// Draws and shows the current frame in the window unless it is the frame the window shows
  /// (same commands, background, screen size and atlas); true when it showed one. Headless,
  /// nothing and false.
  bool ShowIfChanged(Engine& engine);
  /// The window lost what it showed (exposed, resized): the next ShowIfChanged draws.
  void Redraw() { shownValid_ = false; }
  void SetPresentOnStep(bool present) { presentOnStep_ = present; }
  /// Frames shown in the window so far.
  int64_t FramesShown() const { return framesShown_; }
  const FrameCost& LastFrameCost() const { return lastCost_; }

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Native() const { return renderer_; }

 private:
  struct Vertex;
  /// What a frame draws, and on what.
  struct Frame {
    DrawList world, ui;
    std::vector<DrawItem> order;  // what can show, world then UI, in drawing order
    Color background;
    Vec2 screenSize;
    int atlasGeneration = -1;
    bool DrawsLike(const Frame& other) const;
  };

  void OpenWindow(Engine& engine);
  /// Makes the window and its renderer of the kind; false (nothing left open) when SDL cannot.
  bool OpenWindowAs(Engine& engine, RendererKind kind);
  /// Headless: (re)creates the target when the screen size changed.
  void EnsureHeadlessTarget(Engine& engine);
  /// After the renderer is made: notes its kind and makes the text renderer.
  void StartDrawing();
  void DestroyRenderer();
  void SyncPageTextures(Engine& engine);
  /// An atlas page as a texture for the software renderer; null (SDL's error) when it fails.
  SDL_Texture* SoftwareTexture(const SDL_Surface& page);
  void Record(Engine& engine, Frame& frame);
  void Rasterise(const Frame& frame);
  void AddQuad(const QuadCommand& command);
  void SetClip(bool hasClip, const Rect& clip);
  void Flush();

  SdlRendererOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless only
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool software_ = false;
  bool presentOnStep_ = true;
  std::unique_ptr<TextRenderer> text_;
  std::vector<SDL_Texture*> pages_;
  int pagesGeneration_ = -1;

  WorldRecorder worldRecorder_;
  Frame next_, shown_;  // the frame being made, and the one the window shows
  bool shownValid_ = false;
  int64_t framesShown_ = 0;
  FrameCost lastCost_;
  // The batch: consecutive quads of one texture and clip become one SDL_RenderGeometry call.
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  bool batchClip_ = false;
  Rect batchClipRect_;
};

}  // namespace engine

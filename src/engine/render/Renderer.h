#pragma once
// Draws the loaded scenes; SdlRenderer is the real one.

#include <string>

namespace engine {

class Engine;

/// How a window draws: Auto takes the graphics card when there is a real one, else SDL's
/// software renderer (an OpenGL that rasterises on the processor costs more than it gives).
enum class RendererKind { Auto, Software, Accelerated };

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Step 7 of a frame: draws and shows the frame.
  virtual void Present(Engine& engine) = 0;
  /// Draws the current frame into a PNG file; false (and a logged error) on failure.
  virtual bool SaveScreenshot(Engine& engine, const std::string& path) = 0;
};

}  // namespace engine

#pragma once
// Draws text labels with SDL_ttf at the final pixel size, so text is crisp at any canvas scale.
// A label is laid out (FontLayout), under best fit at the largest size that fits its
// rectangle, rasterised once into a texture and drawn from bounded caches until its content,
// size, language or rectangle changes.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class FontLibrary;

/// A label as Draw sets it, in its local units.
struct TextMetrics {
  Vec2 size;                       // of the laid-out text
  float fontSize = 0;              // the size it is drawn at: fontSize, or best fit's choice
  std::vector<std::string> lines;  // the text of each line, its pieces left to right
  bool wordBroken = false;         // a word wider than a line was broken between letters
  bool fits = false;               // no wider than its rect, its glyphs inside it, no word broken
};

class TextRenderer {
 public:
  /// Uses the system's fonts.
  TextRenderer();
  /// Fonts in fontFolder (such as the game's data/fonts) win over the system's.
  explicit TextRenderer(std::filesystem::path fontFolder);
  /// Textures still cached are left to their renderer, which frees them when it is destroyed.
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// Draws a label in command.rect through command.toScreen: alignment, wrapping, run colours,
  /// alpha and the screen clip. Empty, invisible or zero-scale labels draw nothing. Drawing
  /// with another renderer than last time forgets the textures made for the previous one.
  void Draw(SDL_Renderer* renderer, const TextCommand& command);
  /// The label's laid-out size in its local units (as Draw would show it; wraps in rect.width).
  Vec2 Measure(const TextCommand& command);
  /// The label's lines, size and font size as Draw would show them.
  TextMetrics Metrics(const TextCommand& command);
  /// Destroys the cached textures now; call before destroying the renderer they belong to
  /// when this TextRenderer lives on.
  void ReleaseTextures();

  FontLibrary& Fonts();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

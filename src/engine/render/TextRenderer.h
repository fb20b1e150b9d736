#pragma once
// TEMPORARY stand-in until the text branch lands: the agreed API, drawing nothing.

#include "engine/render/DrawList.h"

struct SDL_Renderer;

namespace engine {

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  /// Draws one text label.
  void Draw(SDL_Renderer* renderer, const TextCommand& command);
};

}  // namespace engine

// TEMPORARY stand-in until the text branch lands.
#include "engine/render/TextRenderer.h"

namespace engine {

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;
void TextRenderer::Draw(SDL_Renderer*, const TextCommand&) {}

}  // namespace engine

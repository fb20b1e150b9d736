#include "app/Layouts.h"

#include "engine/render/SpriteLibrary.h"
#include "ui/GameHandlers.h"

namespace app {

Layouts::Layouts(std::filesystem::path dir, const engine::SpriteLibrary& sprites)
    : dir_(std::move(dir)) {
  game::RegisterGameHandlers(handlers_);
  // An engine without atlases (a headless run) draws no sprite at all: any name will do.
  if (sprites.SpriteCount() > 0)
    sprites_ = engine::SpritesOf(sprites);
  else
    sprites_ = [](std::string_view) { return true; };
}

engine::Node* Layouts::Load(const char* file, engine::Node& parent) const {
  return engine::LoadLayout(dir_ / file, parent, handlers_, sprites_);
}

}  // namespace app

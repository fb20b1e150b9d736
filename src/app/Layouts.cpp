/*
 * Loads layout files from one folder with a shared set of game handlers and a sprite check, then
 * finds nodes in the result for the code that binds them. Failures come back as null and pass
 * through the lookups, so callers can chain them.
 */
#include "app/Layouts.h"

#include "engine/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "ui/GameHandlers.h"
#include "ui/SceneContext.h"

namespace app {

Layouts::Layouts(std::filesystem::path dir, const engine::SpriteLibrary& sprites,
                 const game::SceneContext& context)
    : dir_(std::move(dir)), context_(context) {
  // The context is kept by reference, so it must outlive this object.
  game::RegisterGameHandlers(handlers_, context);
  // An engine without atlases (a headless run) draws no sprite at all: any name will do.
  if (sprites.SpriteCount() > 0)
    sprites_ = engine::SpritesOf(sprites);
  else
    sprites_ = [](std::string_view) { return true; };
}

engine::Node* Layouts::Load(const char* file, engine::Node& parent) const {
  return engine::LoadLayout(dir_ / file, parent, handlers_, sprites_);
}

engine::Node* LayoutPart(std::string_view reader, engine::Node* root, std::string_view path) {
  // Silent on purpose: the failed load or lookup that gave null has already been logged.
  if (!root) return nullptr;
  engine::Node* node = path.empty() ? root : root->Find(path);
  if (!node) engine::log::Error("[{}] layout '{}' has no node '{}'", reader, root->name, path);
  return node;
}

void ReportMissingComponent(std::string_view reader, const engine::Node& root,
                            std::string_view path) {
  engine::log::Error("[{}] layout '{}': node '{}' lacks the expected component", reader, root.name,
                     path);
}

}  // namespace app

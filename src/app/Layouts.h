#pragma once
// The layout files of one folder, loaded with the game's handlers and the engine's sprites.

#include <filesystem>

#include "engine/ui/Layout.h"

namespace engine {
class Node;
class SpriteLibrary;
}  // namespace engine

namespace app {

class Layouts {
 public:
  Layouts(std::filesystem::path dir, const engine::SpriteLibrary& sprites);
  /// The file's root under parent; null when it is missing or refused (the loader says why).
  engine::Node* Load(const char* file, engine::Node& parent) const;

 private:
  std::filesystem::path dir_;
  engine::LayoutHandlers handlers_;
  engine::LayoutSprites sprites_;
};

}  // namespace app

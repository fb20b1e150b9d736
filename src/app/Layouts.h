#pragma once
// The layout files of one folder, loaded with the game's handlers (acting on the scene's
// context) and the engine's sprites.

#include <filesystem>
#include <string_view>

#include "engine/Node.h"
#include "engine/ui/Layout.h"

namespace engine {
class SpriteLibrary;
}
namespace game {
struct SceneContext;
}

namespace app {

class Layouts {
 public:
  Layouts(std::filesystem::path dir, const engine::SpriteLibrary& sprites,
          const game::SceneContext& context);
  /// The file's root under parent; null when it is missing or refused (the loader says why).
  engine::Node* Load(const char* file, engine::Node& parent) const;
  const game::SceneContext& Context() const { return context_; }

 private:
  std::filesystem::path dir_;
  const game::SceneContext& context_;
  engine::LayoutHandlers handlers_;
  engine::LayoutSprites sprites_;
};

/// A node of a loaded layout ("" is its root); null when the layout is missing (already
/// logged) or lacks the node, which is logged for the reader ("[Lobby] layout 'Hud' has no node
/// 'TopBar'"): the layout and the code that reads it disagree.
engine::Node* LayoutPart(std::string_view reader, engine::Node* root, std::string_view path);
/// Logs that the node the reader found lacks the component it expected.
void ReportMissingComponent(std::string_view reader, const engine::Node& root,
                            std::string_view path);

/// The component of a node of a loaded layout; null (logged) when the node or it is missing.
template <class T>
T* LayoutPartOf(std::string_view reader, engine::Node* root, std::string_view path) {
  engine::Node* node = LayoutPart(reader, root, path);
  T* component = node ? node->GetComponent<T>() : nullptr;
  if (node && !component) ReportMissingComponent(reader, *root, path);
  return component;
}

}  // namespace app

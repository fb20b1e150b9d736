#pragma once
// Windows and popups as data: a JSON file describes a UI node tree (rects, images, texts,
// controls, and which handler each button calls). The loader is strict: a file with any problem
// is refused as a whole, every problem is logged with the file and the JSON path of the field,
// and the game goes on without it. The format is documented in data/ui/README.md.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Node;
class Scene;
class Button;
class SpriteLibrary;

/// The handlers layouts may name, by name. A handler takes nothing, an int or a text (the
/// button's `arg`), and may ask for the node whose button calls it first, so that one
/// handler can serve every popup that holds such a button.
class LayoutHandlers {
 public:
  /// What a handler takes besides the calling node.
  enum class ArgKind { None, Int, Text };
  using Arg = std::variant<std::monostate, int, std::string>;
  /// A handler as the loader calls it: the calling node and the argument of its kind.
  struct Handler {
    ArgKind kind = ArgKind::None;
    std::function<void(Node& sender, const Arg& arg)> call;
    /// The only texts a text handler takes (a layout giving another is refused); empty: any.
    std::vector<std::string> texts;
  };

  /// Registers (or replaces) a handler; the forms with a Node& get the calling node.
  void Add(std::string name, std::function<void()> handler);
  void Add(std::string name, std::function<void(int)> handler);
  void Add(std::string name, std::function<void(const std::string&)> handler,
           std::vector<std::string> texts = {});
  void Add(std::string name, std::function<void(Node& sender)> handler);
  void Add(std::string name, std::function<void(Node& sender, int)> handler);
  void Add(std::string name, std::function<void(Node& sender, const std::string&)> handler,
           std::vector<std::string> texts = {});
  /// The handler of that name; null when none is registered.
  const Handler* Find(std::string_view name) const;
  /// Every registered name, sorted.
  std::vector<std::string> Names() const;

 private:
  void Put(std::string name, ArgKind kind, std::function<void(Node&, const Arg&)> call,
           std::vector<std::string> texts = {}) {
    handlers_[std::move(name)] = Handler{kind, std::move(call), std::move(texts)};
  }
  std::unordered_map<std::string, Handler> handlers_;
};

/// Whether a sprite of that name exists (an empty lookup knows of none).
using LayoutSprites = std::function<bool(std::string_view name)>;
/// The sprites of a library (which must outlive the lookup).
LayoutSprites SpritesOf(const SpriteLibrary& library);

/// Put on every button a layout built: the handler it calls, for scripts that click by handler.
class ButtonBinding : public Component {
 public:
  std::string handler;
  /// The button's argument; monostate for a handler that takes none.
  LayoutHandlers::Arg arg;
};

/// Put beside a text a layout built with a "localize" key: the string-table key of its text.
class LocalizeKey : public Component {
 public:
  std::string key;
};

/// One thing wrong with a layout: where (a JSON pointer, "" for the whole file) and what.
struct LayoutProblem {
  std::string pointer;
  std::string message;
  bool operator==(const LayoutProblem&) const = default;
};

/// Every problem of a layout text, in reading order; empty when it would load.
std::vector<LayoutProblem> ValidateLayoutText(std::string_view text, const LayoutHandlers& handlers,
                                              const LayoutSprites& sprites);
/// Every problem of a layout file; one problem when it cannot be read.
std::vector<LayoutProblem> ValidateLayout(const std::filesystem::path& file,
                                          const LayoutHandlers& handlers,
                                          const LayoutSprites& sprites);
/// "file: /pointer: message", the line a refusal logs per problem.
std::string FormatProblem(std::string_view sourceName, const LayoutProblem& problem);

/// Builds the layout under parent (as its last child) and returns the layout's root node. A
/// layout with problems builds nothing: each problem is logged as an error, then the refusal,
/// and the result is null.
Node* LoadLayoutText(std::string_view text, std::string_view sourceName, Node& parent,
                     const LayoutHandlers& handlers, const LayoutSprites& sprites);
/// LoadLayoutText on a file's content; an unreadable file is refused the same way.
Node* LoadLayout(const std::filesystem::path& file, Node& parent, const LayoutHandlers& handlers,
                 const LayoutSprites& sprites);

/// The buttons bound to the handler that are shown (active in the hierarchy and enabled), in
/// hierarchy order: a script clicks by handler when exactly one is found.
std::vector<Button*> FindButtonsBoundTo(const Scene& scene, std::string_view handler);

}  // namespace engine

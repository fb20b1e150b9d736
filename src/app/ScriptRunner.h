#pragma once
// Scripted sessions: one command per line, '#' starts a comment. Each command is a name in a
// table with its argument count and usage, so later features add commands without touching
// the runner.

#include <charconv>
#include <cmath>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Engine;
class Node;
class Renderer;
}  // namespace engine

namespace app {

class ScriptRunner {
 public:
  using Args = std::vector<std::string>;
  /// Carries out a command: nothing on success, else the reason it failed.
  using Handler = std::function<std::optional<std::string>(const Args& args)>;
  struct Command {
    int argCount = 0;
    /// The last argument is the rest of the line (paths and file names with spaces).
    bool lastTakesRest = false;
    std::string usage;  // "tap X Y"
    Handler run;
    /// The arguments may all be left out together ("until-ready [MAXSECONDS]"); the handler
    /// then gets none.
    bool argsOptional = false;
  };

  /// Adds a command, replacing one of the same name.
  void Add(std::string name, Command command);
  bool Has(std::string_view name) const { return commands_.contains(name); }
  /// Runs one line; blank lines and comments do nothing. Nothing on success, else the reason.
  std::optional<std::string> RunLine(std::string_view line) const;
  /// Runs the lines in order until the end, the first failure (written to err as
  /// "SOURCE:LINE: reason", returns 1) or until stop() says so (returns 0).
  int Run(std::istream& script, std::string_view sourceName, std::ostream& err,
          const std::function<bool()>& stop = {}) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

/// Adds frames, seconds, click, tap, back and screenshot, acting on the engine. Screenshots
/// go through the given renderer (none: the command fails). `click PATH` taps the node at the
/// path, `click @HANDLER` the one shown button a layout bound to that handler, and
/// `click @HANDLER:ARG` the one among them whose binding has that argument.
void AddStandardCommands(ScriptRunner& runner, engine::Engine& engine,
                         engine::Renderer* screenshots);

/// A player's tap (down, a frame, up, a frame) at the centre of the node, named `name` in
/// messages; fails without a tap when the node is hidden, not an interactable button or
/// toggle, off the screen or covered there by another node.
std::optional<std::string> Click(engine::Engine& engine, engine::Node& node, std::string_view name);
/// Click on what a script names: "@HANDLER", "@HANDLER:ARG" (see AddStandardCommands) or a
/// node path; fails naming the buttons when not exactly one fits.
std::optional<std::string> Click(engine::Engine& engine, std::string_view target);

/// A point of the root canvas (reference units, origin top left) in screen pixels; the canvas
/// of the active scene, or of the first loaded scene that has one; none without a canvas.
std::optional<engine::Vec2> CanvasToScreen(engine::Engine& engine, engine::Vec2 canvasPoint);

/// The node at the path in the active scene, else in the first loaded scene that has it; null
/// when none has.
engine::Node* FindNode(engine::Engine& engine, std::string_view path);

/// The whole text as a T; none when anything is left over, it is out of range or not finite.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace app

/*
 * Runs scripts: a line is cut into a command name and arguments, the name is looked up in a table
 * and its handler called, and the first failure ends the script. Failures travel as text from the
 * helpers through the handler and RunLine up to Run, which puts the source and line number in
 * front. The standard commands are here too, with the click they share with the game's own
 * commands: it resolves a path or handler name to a node, checks that a player could hit it, then
 * plays the tap through the engine's input. The runner keeps nothing but its table between lines.
 */
#include "app/ScriptRunner.h"

#include <istream>
#include <ostream>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "ui/HandlerName.h"

namespace app {

namespace {

// Carriage returns count as blanks because getline leaves one at the end of each line of a CRLF
// script. The result is a view into the caller's text, valid only as long as that text.
std::string_view Trim(std::string_view s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// Splits off the first whitespace-separated word of s (s keeps the rest, trimmed).
std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view word = s.substr(0, end);
  // "tap 10  20" returns "tap" and leaves "10  20"; after the last word s is empty, which is how
  // RunLine knows that no words remain.
  s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
  return word;
}

// The scenes a script sees: the active one first, then the others in load order.
std::vector<engine::Scene*> ScenesInOrder(engine::Engine& engine) {
  std::vector<engine::Scene*> scenes;
  if (engine::Scene* active = engine.Scenes().GetActiveScene()) scenes.push_back(active);
  // The active scene is already in the list. Listing it twice would make BoundButton find the same
  // button twice and report it as ambiguous.
  for (auto& scene : engine.Scenes().LoadedScenes())
    if (scene.get() != engine.Scenes().GetActiveScene()) scenes.push_back(scene.get());
  return scenes;
}

// A player's tap: down in one frame, up in the next, at one screen pixel.
void Tap(engine::Engine& engine, engine::Vec2 screen) {
  engine.GetInput().Push(engine::PointerEvent{engine::PointerPhase::Down, 0, screen});
  // A frame runs between the two events so that the press is handled before the release arrives.
  engine.RunFrames(1);
  engine.GetInput().Push(engine::PointerEvent{engine::PointerPhase::Up, 0, screen});
  engine.RunFrames(1);
}

// Where a player's tap on the node would land, or why a player could not tap it; the node
// is named as `name` in messages.
std::variant<engine::Vec2, std::string> TapPoint(engine::Engine& engine, engine::Node& node,
                                                 std::string_view name) {
  // The checks go from the node's own state to its place on the screen, and the first that fails
  // gives the reason. No input is pushed here, so a refused click leaves the game untouched.
  if (!node.ActiveInHierarchy()) return fmt::format("click: {} is not shown", name);
  const engine::Button* control = node.GetComponent<engine::Button>();
  if (!control) return fmt::format("click: {} is not a button", name);
  if (!control->IsInteractable()) return fmt::format("click: {} is not interactable", name);
  engine::Vec2 centre = engine.Events().ScreenRectOf(engine, node).Center();
  const engine::Screen& screen = engine.GetScreen();
  // Only the centre has to be on the screen: a button cut by the edge passes while its centre is
  // inside, and one centred at x = -5 is refused.
  if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen.width) ||
      centre.y > static_cast<float>(screen.height))
    return fmt::format("click: {} is off the screen at ({:.0f}, {:.0f})", name, centre.x, centre.y);
  engine::Node* hit = engine.Events().HitTest(engine, centre);
  if (!hit) return fmt::format("click: nothing takes a tap at the centre of {}", name);
  // A hit on a child, such as a label inside the button, counts as a hit on the button. Any other
  // node found there covers it.
  if (hit != &node && !hit->IsDescendantOf(node))
    return fmt::format("click: {} is covered by '{}'", name, hit->Path());
  return centre;
}

// The argument of a binding as a script writes it after the colon.
std::string BindingArg(const engine::Button& button) {
  // Empty text stands for no binding as well as for a binding without a number or text. Numbers
  // are compared as text, so an argument of 3 matches ":3" but not ":03".
  auto* binding = button.node().GetComponent<engine::ButtonBinding>();
  if (!binding) return {};
  if (auto* number = std::get_if<int>(&binding->arg)) return std::to_string(*number);
  if (auto* text = std::get_if<std::string>(&binding->arg)) return *text;
  return {};
}

// The one shown button bound to "Handler" or "Handler:ARG", or why there is not exactly one.
std::variant<engine::Node*, std::string> BoundButton(engine::Engine& engine,
                                                     std::string_view target) {
  size_t colon = target.find(':');
  std::string_view handler = target.substr(0, colon);
  // None means the script gave no colon, and buttons with whatever argument fit. "Handler:" gives
  // an empty argument instead, which fits only buttons whose BindingArg is empty. Just the first
  // colon splits, so an argument may contain others.
  std::optional<std::string_view> arg;
  if (colon != std::string_view::npos) arg = target.substr(colon + 1);
  // An unknown handler gets its own message, so that a misspelling is not taken for a button that
  // is merely not shown.
  if (!game::HandlerNamed(handler)) return fmt::format("click: no handler is named @{}", handler);
  std::vector<engine::Button*> found;
  for (engine::Scene* scene : ScenesInOrder(engine))
    for (engine::Button* button : engine::FindButtonsBoundTo(*scene, handler))
      if (!arg || BindingArg(*button) == *arg) found.push_back(button);
  if (found.size() == 1) return &found.front()->node();
  if (found.empty()) return fmt::format("click: no shown button calls @{}", target);
  std::string names;
  // Lists each candidate's path and argument, which is what the script writer needs to pick one
  // with "@HANDLER:ARG" or by path.
  for (engine::Button* button : found)
    names += fmt::format("{}'{}' ({})", names.empty() ? "" : ", ", button->node().Path(),
                         BindingArg(*button).empty() ? "no arg" : "arg " + BindingArg(*button));
  return fmt::format("click: {} shown buttons call @{}: {}", found.size(), target, names);
}

}  // namespace

std::optional<std::string> Click(engine::Engine& engine, engine::Node& node,
                                 std::string_view name) {
  auto point = TapPoint(engine, node, name);
  if (auto* why = std::get_if<std::string>(&point)) return *why;
  Tap(engine, std::get<engine::Vec2>(point));
  return std::nullopt;
}

std::optional<std::string> Click(engine::Engine& engine, std::string_view target) {
  if (target.starts_with('@')) {
    auto found = BoundButton(engine, target.substr(1));
    if (auto* why = std::get_if<std::string>(&found)) return *why;
    // Messages name the button as the script wrote it, with the "@", rather than by the path it
    // was resolved to.
    return Click(engine, *std::get<engine::Node*>(found), fmt::format("'{}'", target));
  }
  engine::Node* node = FindNode(engine, target);
  if (!node) return fmt::format("click: no node '{}'", target);
  return Click(engine, *node, fmt::format("'{}'", target));
}

engine::Node* FindNode(engine::Engine& engine, std::string_view path) {
  for (engine::Scene* scene : ScenesInOrder(engine))
    if (engine::Node* node = scene->Find(path)) return node;
  return nullptr;
}

std::optional<engine::Vec2> CanvasToScreen(engine::Engine& engine, engine::Vec2 canvasPoint) {
  for (engine::Scene* scene : ScenesInOrder(engine))
    for (engine::Canvas* canvas : scene->FindObjectsOfType<engine::Canvas>())
      if (canvas->IsRootCanvas() && canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay)
        return canvasPoint * canvas->ScaleFactor();
  return std::nullopt;
}

void ScriptRunner::Add(std::string name, Command command) {
  commands_.insert_or_assign(std::move(name), std::move(command));
}

std::optional<std::string> ScriptRunner::RunLine(std::string_view line) const {
  // A '#' cuts the line wherever it stands, even within the last argument, so no path or text in a
  // script can contain one.
  std::string_view rest = line.substr(0, line.find('#'));
  std::string_view name = NextWord(rest);
  if (name.empty()) return std::nullopt;
  // The map's transparent comparison lets the view be looked up without building a string.
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    std::string known;
    for (auto& [n, c] : commands_) known += (known.empty() ? "" : ", ") + n;
    return fmt::format("unknown command '{}' (known: {})", name, known);
  }
  const Command& command = it->second;
  Args args;
  // Stops when the words run out or the count is reached; the check below catches both kinds of
  // mismatch. "tap 10" yields one argument, "tap 10 20 30" leaves "30" over, and both get the
  // usage line.
  while (!rest.empty() && static_cast<int>(args.size()) < command.argCount) {
    bool last = static_cast<int>(args.size()) == command.argCount - 1;
    // The exchange hands over everything left and empties rest, so "expect-text PATH Level 5"
    // gives "PATH" and "Level 5" with nothing left over.
    args.emplace_back(last && command.lastTakesRest ? std::exchange(rest, {}) : NextWord(rest));
  }
  // Optional arguments may be missing only all at once: one word for a command that takes two is
  // still an error.
  bool countFits =
      static_cast<int>(args.size()) == command.argCount || (args.empty() && command.argsOptional);
  if (!countFits || !rest.empty()) return fmt::format("usage: {}", command.usage);
  return command.run(args);
}

int ScriptRunner::Run(std::istream& script, std::string_view sourceName, std::ostream& err,
                      const std::function<bool()>& stop) const {
  std::string line;
  // Blank and comment lines are counted too, so the number in a failure matches the line in an
  // editor.
  for (int number = 1; std::getline(script, line); ++number) {
    // Asked before each line, so a stop that comes up during a command takes effect before the
    // next one. Testing stop itself first matters: calling an empty std::function throws.
    if (stop && stop()) return 0;
    if (auto failure = RunLine(line)) {
      err << sourceName << ':' << number << ": " << *failure << '\n';
      return 1;
    }
  }
  return 0;
}

void AddStandardCommands(ScriptRunner& runner, engine::Engine& engine,
                         engine::Renderer* screenshots) {
  using Args = ScriptRunner::Args;
  using Result = std::optional<std::string>;

  runner.Add("frames", {1, false, "frames N", [&engine](const Args& a) -> Result {
                          auto n = ParseNumber<int>(a[0]);
                          // "2.5" is refused because the parse must use up the whole word; 0 is
                          // allowed.
                          if (!n || *n < 0) return fmt::format("frames: '{}' is not a count", a[0]);
                          engine.RunFrames(*n);
                          return std::nullopt;
                        }});
  runner.Add("seconds", {1, false, "seconds S", [&engine](const Args& a) -> Result {
                           auto s = ParseNumber<double>(a[0]);
                           // Testing for a negative is enough, as ParseNumber lets no NaN through,
                           // which would pass this comparison.
                           if (!s || *s < 0)
                             return fmt::format("seconds: '{}' is not a duration", a[0]);
                           engine.RunSeconds(*s);
                           return std::nullopt;
                         }});
  runner.Add("click", {1, true, "click PATH | @HANDLER[:ARG]",
                       [&engine](const Args& a) { return Click(engine, a[0]); }});
  // Unlike click, this does not look at what lies under the point, so it succeeds even where
  // nothing takes the tap.
  runner.Add("tap", {2, false, "tap X Y", [&engine](const Args& a) -> Result {
                       auto x = ParseNumber<float>(a[0]), y = ParseNumber<float>(a[1]);
                       if (!x || !y) return fmt::format("tap: '{} {}' is not a point", a[0], a[1]);
                       auto screen = CanvasToScreen(engine, {*x, *y});
                       if (!screen) return "tap: no canvas to tap on";
                       Tap(engine, *screen);
                       return std::nullopt;
                     }});
  runner.Add("back",
             {0, false, "back", [&engine](const Args&) -> Result {
                // Both key events are queued before a single frame runs, unlike a tap, which
                // spreads its two events over two frames.
                engine.GetInput().Push(engine::KeyEvent{.key = engine::Key::Escape});
                engine.GetInput().Push(engine::KeyEvent{.key = engine::Key::Escape, .down = false});
                engine.RunFrames(1);
                return std::nullopt;
              }});
  runner.Add("screenshot",
             {1, true, "screenshot FILE", [&engine, screenshots](const Args& a) -> Result {
                // Tested when the command runs, not when it is added, so a script that takes no
                // screenshots works without a renderer.
                if (!screenshots) return "screenshot: no renderer";
                if (!screenshots->SaveScreenshot(engine, a[0]))
                  return fmt::format("screenshot: could not write '{}'", a[0]);
                return std::nullopt;
              }});
}

}  // namespace app

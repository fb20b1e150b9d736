#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <utility>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace app {

namespace {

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
  s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
  return word;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void ScriptRunner::Add(std::string name, Command command) {
  commands_.insert_or_assign(std::move(name), std::move(command));
}

std::optional<std::string> ScriptRunner::RunLine(std::string_view line) const {
  std::string_view rest = line.substr(0, line.find('#'));
  std::string_view name = NextWord(rest);
  if (name.empty()) return std::nullopt;
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    std::string known;
    for (auto& [n, c] : commands_) known += (known.empty() ? "" : ", ") + n;
    return fmt::format("unknown command '{}' (known: {})", name, known);
  }
  const Command& command = it->second;
  Args args;
  while (!rest.empty() && static_cast<int>(args.size()) < command.argCount) {
    bool last = static_cast<int>(args.size()) == command.argCount - 1;
    args.emplace_back(last && command.lastTakesRest ? std::exchange(rest, {}) : NextWord(rest));
  }
  if (static_cast<int>(args.size()) != command.argCount || !rest.empty())
    return fmt::format("usage: {}", command.usage);
  return command.run(args);
}

int ScriptRunner::Run(std::istream& script, std::string_view sourceName, std::ostream& err,
                      const std::function<bool()>& stop) const {
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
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
                          if (!n || *n < 0) return fmt::format("frames: '{}' is not a count", a[0]);
                          engine.RunFrames(*n);
                          return std::nullopt;
                        }});
  runner.Add("seconds", {1, false, "seconds S", [&engine](const Args& a) -> Result {
                           auto s = ParseNumber<double>(a[0]);
                           if (!s || *s < 0)
                             return fmt::format("seconds: '{}' is not a duration", a[0]);
                           engine.RunSeconds(*s);
                           return std::nullopt;
                         }});
  runner.Add("back",
             {0, false, "back", [&engine](const Args&) -> Result {
                engine.GetInput().Push(engine::KeyEvent{.key = engine::Key::Escape});
                engine.GetInput().Push(engine::KeyEvent{.key = engine::Key::Escape, .down = false});
                engine.RunFrames(1);
                return std::nullopt;
              }});
  runner.Add("screenshot",
             {1, true, "screenshot FILE", [&engine, screenshots](const Args& a) -> Result {
                if (!screenshots) return "screenshot: no renderer";
                if (!screenshots->SaveScreenshot(engine, a[0]))
                  return fmt::format("screenshot: could not write '{}'", a[0]);
                return std::nullopt;
              }});
}

}  // namespace app

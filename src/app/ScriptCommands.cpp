/*
 * Registers the script commands that drive and check a running game, and holds their handlers. A
 * handler gets words already split by the ScriptRunner, parses them, looks up the scene objects it
 * needs at that moment, then pushes input and runs frames, or only reads or writes state. It
 * returns nothing on success, otherwise a message that opens with the command's name and ends the
 * script. The handlers keep the engine by reference, so it must outlive their use; press, aim and
 * release also share one Finger, which is how a bare release knows where to lift.
 */
#include "app/ScriptCommands.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "app/PlayControl.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "session/GameManager.h"
#include "ui/LevelMap.h"
#include "ui/LevelMapButton.h"
#include "ui/LevelMapList.h"
#include "ui/UIManager.h"

namespace app {

namespace {

using Args = ScriptRunner::Args;
using Result = std::optional<std::string>;

constexpr double kDefaultReadySeconds = 10;
constexpr double kDefaultWindowSeconds = 10;
constexpr std::string_view kLevelPrefix = "level:";
// Far enough for a season or a year of daily rewards, either way.
constexpr double kMaxAdvanceSeconds = 400.0 * 24 * 60 * 60;

// The first T of the scenes a script sees, active scene first; none is created.
template <class T>
T* FindLoaded(engine::Engine& engine) {
  // The search stops at the first scene that has a T, so one in a later scene is seen only when
  // the earlier scenes have none. Callers must handle null, and do so by naming what was missing.
  for (engine::Scene* scene : game::singleton::SearchOrder(engine.Scenes()))
    if (auto* found = scene->FindObjectOfType<T>(true)) return found;
  return nullptr;
}

// A window name as a failure shows it.
std::string Shown(const game::WindowName& window) {
  // No window is shown without quotes, so it cannot be mistaken for a window of that name.
  return window ? fmt::format("'{}'", game::WindowText(*window)) : "(none)";
}

// The window a script names, or why the name is none.
std::variant<game::Window, std::string> ScriptedWindow(std::string_view command,
                                                       std::string_view name) {
  if (std::optional<game::Window> window = game::WindowNamed(name)) return *window;
  return fmt::format("{}: no window is named '{}'", command, name);
}

// The one finger a script holds on the screen, and where it went down.
class Finger {
 public:
  explicit Finger(engine::Engine& engine) : engine_(engine) {}

  void Down(engine::Vec2 screen) {
    // The point is kept in screen pixels, not canvas units, so a bare release lifts at the very
    // pixel pressed even if the canvas scale changed in between.
    held_ = screen;
    Push(engine::PointerPhase::Down, screen);
  }
  void Up(engine::Vec2 screen) {
    // Forgetting the point makes a second bare release fail instead of sending another Up.
    held_.reset();
    Push(engine::PointerPhase::Up, screen);
  }
  std::optional<engine::Vec2> Held() const { return held_; }

 private:
  void Push(engine::PointerPhase phase, engine::Vec2 screen) {
    engine_.GetInput().Push(engine::PointerEvent{phase, 0, screen});
    // The frame runs before the command returns, so the game has handled this event before the
    // next script line. A press and a release on consecutive lines therefore fall in different
    // frames.
    engine_.RunFrames(1);
  }

  engine::Engine& engine_;
  std::optional<engine::Vec2> held_;
};

// A canvas point "X Y" in screen pixels, or why there is none.
std::variant<engine::Vec2, std::string> CanvasPoint(engine::Engine& engine, std::string_view name,
                                                    const Args& a) {
  // Reads a[0] and a[1] unchecked: callers must pass two words. For press the runner's argument
  // count ensures it; release calls this only when its arguments are not empty.
  auto x = ParseNumber<float>(a[0]), y = ParseNumber<float>(a[1]);
  if (!x || !y) return fmt::format("{}: '{} {}' is not a point", name, a[0], a[1]);
  auto screen = CanvasToScreen(engine, {*x, *y});
  if (!screen) return fmt::format("{}: no canvas", name);
  return *screen;
}

void AddPointerCommands(ScriptRunner& runner, engine::Engine& engine) {
  // Each of the three handlers copies this pointer, so they all work on the same finger, and it
  // lives as long as one of them remains in the runner.
  auto finger = std::make_shared<Finger>(engine);
  runner.Add("press", {2, false, "press X Y", [&engine, finger](const Args& a) -> Result {
                         auto point = CanvasPoint(engine, "press", a);
                         // The variant holds either the point or the reason there is none; a
                         // string inside means failure, and it is returned before any input is
                         // pushed.
                         if (auto* why = std::get_if<std::string>(&point)) return *why;
                         finger->Down(std::get<engine::Vec2>(point));
                         return std::nullopt;
                       }});
  runner.Add("aim", {1, false, "aim DEG", [&engine, finger](const Args& a) -> Result {
                       auto degrees = ParseNumber<double>(a[0]);
                       if (!degrees) return fmt::format("aim: '{}' is not an angle", a[0]);
                       game::GameManager* gm = FindGameManager(engine);
                       if (!gm || !gm->Context().shooter)
                         return "aim: no shooter in a loaded scene";
                       // The aim point is a world position, so it reaches the screen through the
                       // camera, not through the canvas scale that press uses.
                       auto screen =
                           WorldToScreen(engine, AimPoint(*gm->Context().shooter, *degrees));
                       if (!screen) return "aim: no main camera";
                       finger->Down(*screen);
                       return std::nullopt;
                     }});
  runner.Add("release", {.argCount = 2,
                         .usage = "release [X Y]",
                         .run = [&engine, finger](const Args& a) -> Result {
                           // The runner lets through no words or exactly two: "release 5" is
                           // answered with the usage line and never gets here.
                           if (a.empty()) {
                             if (!finger->Held())
                               return "release: no pointer is down (press or aim first)";
                             // Held() returns a copy and Up takes its point by value, so clearing
                             // held_ inside Up does not disturb the point being released.
                             finger->Up(*finger->Held());
                             return std::nullopt;
                           }
                           auto point = CanvasPoint(engine, "release", a);
                           if (auto* why = std::get_if<std::string>(&point)) return *why;
                           finger->Up(std::get<engine::Vec2>(point));
                           return std::nullopt;
                         },
                         .argsOptional = true});
}

Result UntilReady(engine::Engine& engine, const Args& a) {
  std::optional<double> seconds = kDefaultReadySeconds;
  if (!a.empty()) seconds = ParseNumber<double>(a[0]);
  // The message can use a[0] because the default passes this test: only a word from the script can
  // fail it. Zero is accepted.
  if (!seconds || *seconds < 0) return fmt::format("until-ready: '{}' is not a duration", a[0]);
  game::GameManager* gm = FindGameManager(engine);
  if (!gm) return "until-ready: no game scene is loaded";
  if (RunUntilReady(engine, *gm, *seconds)) return std::nullopt;
  // Running out of time and stopping early both end here. The blocker is asked for after the wait,
  // so it names what holds the shot now; if there is none, the message says the game is quitting.
  return fmt::format("until-ready: no shot after {} s: {}", *seconds,
                     ShotBlocker(*gm).value_or("the game is quitting"));
}

Result ExpectWindow(engine::Engine& engine, const std::string& name) {
  // The name is checked before the UIManager is looked for, so a misspelt window is reported as
  // such even when no UIManager is loaded.
  auto named = ScriptedWindow("expect-window", name);
  if (auto* why = std::get_if<std::string>(&named)) return *why;
  auto* ui = FindLoaded<game::UIManager>(engine);
  if (!ui) return "expect-window: no UIManager in a loaded scene";
  if (ui->currentWindow == std::get<game::Window>(named)) return std::nullopt;
  return fmt::format("expect-window: the window is {}, not '{}'", Shown(ui->currentWindow), name);
}

// "NAME [MAXSECONDS]": the name, and the seconds when a second word is given.
Result UntilWindow(engine::Engine& engine, std::string_view line) {
  // The whole rest of the line arrives as one argument and is split here: "NAME  20" gives the
  // name "NAME" and the limit "20". Without a blank, substr takes the whole line and the default
  // limit stands.
  size_t space = line.find_first_of(" \t");
  std::string name(line.substr(0, space));
  std::optional<double> seconds = kDefaultWindowSeconds;
  std::string_view limit;
  if (space != std::string_view::npos) {
    // The runner has trimmed the line, so a blank found here is always followed by a word and
    // find_first_not_of cannot fail. "NAME 5 x" leaves "5 x", which ParseNumber rejects.
    limit = line.substr(line.find_first_not_of(" \t", space));
    seconds = ParseNumber<double>(limit);
  }
  if (!seconds || *seconds < 0) return fmt::format("until-window: '{}' is not a duration", limit);
  auto named = ScriptedWindow("until-window", name);
  if (auto* why = std::get_if<std::string>(&named)) return *why;
  // Looked up each frame: a scene load replaces the UIManager.
  auto window = [&engine]() -> std::optional<game::WindowName> {
    auto* ui = FindLoaded<game::UIManager>(engine);
    if (!ui) return std::nullopt;
    return ui->currentWindow;
  };
  // The wanted window is wrapped as a WindowName to compare with the inner level. A frame without
  // a UIManager just does not match, so the wait carries on through a scene load.
  if (engine.RunUntil([&] { return window() == game::WindowName{std::get<game::Window>(named)}; },
                      *seconds))
    return std::nullopt;
  std::optional<game::WindowName> seen = window();
  return fmt::format("until-window: no window '{}' after {} s (the window is {})", name, *seconds,
                     seen ? Shown(*seen) : "unknown: no UIManager");
}

// The map scrolled so level's row is in view, the rows recycled by a frame, then a tap on
// the level's button.
Result ClickLevel(engine::Engine& engine, std::string_view number) {
  auto level = ParseNumber<int>(number);
  if (!level) return fmt::format("click: '{}' is not a level number", number);
  auto* map = FindLoaded<game::LevelMap>(engine);
  if (!map || !map->scrollContents) return "click: no level map in a loaded scene";
  // Levels count from 1 but the scroll position is computed from an index from 0, so level 1 is
  // passed on as 0. This range check keeps that index from going negative or past the last level.
  if (*level < 1 || *level > map->LevelCount())
    return fmt::format("click: no level {} on the map (levels 1 to {})", *level, map->LevelCount());
  float cellSize = map->scrollController ? map->scrollController->defaultCellSize : 0;
  map->scrollContents->SetAnchoredPosition(
      {0, game::LevelMap::ScrollPositionFor(cellSize, *level - 1)});
  if (map->scrollRect) {
    map->scrollRect->StopMovement();
    // The position was set directly, so the listeners are told of it by hand, before the frame
    // below in which the rows are recycled.
    map->scrollRect->onValueChanged.Invoke(map->scrollRect->NormalizedPosition());
  }
  engine.RunFrames(1);
  // Pooled buttons change level as the map scrolls, so the match is on the number a button carries
  // after the frame. An inactive one is passed over even if its number fits.
  for (game::LevelButtonManager* button : map->levelButtonPool)
    if (button->level == *level && button->node().ActiveInHierarchy())
      return Click(engine, button->node(), fmt::format("level {}", *level));
  return fmt::format("click: the map shows no button of level {}", *level);
}

// The prefix is tested first, so "level:12" goes to the map as "12", and a node whose path starts
// with "level:" cannot be clicked by path. All else goes to the standard click.
Result ClickAny(engine::Engine& engine, std::string_view target) {
  if (target.starts_with(kLevelPrefix))
    return ClickLevel(engine, target.substr(kLevelPrefix.size()));
  return Click(engine, target);
}

// The text as a preference of the named type, written; else why not.
Result SetPref(engine::PrefsStore& prefs, const Args& a) {
  // The value is the rest of the line, so a text may contain blanks. It cannot be empty: with no
  // third argument the runner answers with the usage line.
  const std::string &key = a[0], &type = a[1], &value = a[2];
  auto bad = [&] { return fmt::format("set-pref: '{}' is not a value of type {}", value, type); };
  if (type == "int") {
    // The parse also enforces the range: 2147483648 is refused as an int but accepted as a long. A
    // leading plus sign is refused for both.
    auto n = ParseNumber<int32_t>(value);
    if (!n) return bad();
    prefs.SetInt(key, *n);
  } else if (type == "long") {
    auto n = ParseNumber<int64_t>(value);
    if (!n) return bad();
    prefs.SetLong(key, *n);
  } else if (type == "bool") {
    // Only these two exact words count; "1" or "True" is refused rather than read as false.
    if (value != "true" && value != "false") return bad();
    prefs.SetBool(key, value == "true");
  } else if (type == "text") {
    prefs.SetString(key, value);
  } else {
    return fmt::format("set-pref: type '{}' is not int, long, bool or text", type);
  }
  return std::nullopt;
}

// The stored value as a script writes it: "int 5", "text hello"; or why it differs.
Result ExpectPref(engine::PrefsStore& prefs, const Args& a) {
  const std::string &key = a[0], &expected = a[1];
  std::optional<engine::PrefsStore::Described> stored = prefs.Describe(key);
  if (!stored) return fmt::format("expect-pref: '{}' is absent, not '{}'", key, expected);
  // Only the text is compared, so a stored value whose text is 5 matches "5" whatever its type.
  // The type appears only in the failure message.
  if (stored->text == expected) return std::nullopt;
  return fmt::format("expect-pref: '{}' is {} '{}', not '{}'", key, stored->type, stored->text,
                     expected);
}

// Time away from the game: the app goes to the background, the virtual clock jumps while no
// frame runs, and the app comes back.
Result Advance(engine::Engine& engine, const std::string& text) {
  std::optional<double> seconds = ParseNumber<double>(text);
  // ParseNumber has already refused infinities and NaN, so this comparison decides every case. The
  // limit is 34560000 seconds; "-3600" passes and sets the clock back an hour.
  if (!seconds || std::abs(*seconds) > kMaxAdvanceSeconds)
    return fmt::format("advance: '{}' is not a number of seconds within ±{:.0f} (400 days)", text,
                       kMaxAdvanceSeconds);
  // Tested before the pause, so a failure leaves the app running in the foreground.
  if (!engine.Clock().IsVirtual())
    return "advance: the game runs on the system clock (run headless or with --now)";
  // The order matters: the clock must move between the pause and the resume, so that the jump
  // falls within the time away.
  engine.SetApplicationPaused(true);
  engine.Clock().Advance(*seconds);
  engine.SetApplicationPaused(false);
  return std::nullopt;
}

// The node a check names, or why there is none.
std::variant<engine::Node*, std::string> CheckedNode(engine::Engine& engine, std::string_view name,
                                                     std::string_view path) {
  if (engine::Node* node = FindNode(engine, path)) return node;
  return fmt::format("{}: '{}' not found", name, path);
}

void AddCheckCommands(ScriptRunner& runner, engine::Engine& engine) {
  // One loop registers both checks. Each lambda copies its own name and shown, since the loop
  // variables are gone by the time a script runs.
  for (bool shown : {true, false}) {
    std::string name = shown ? "expect-shown" : "expect-hidden";
    runner.Add(name, {1, true, name + " PATH", [&engine, name, shown](const Args& a) -> Result {
                        auto found = CheckedNode(engine, name, a[0]);
                        if (auto* why = std::get_if<std::string>(&found)) return *why;
                        if (std::get<engine::Node*>(found)->ActiveInHierarchy() == shown)
                          return std::nullopt;
                        // Reached only when the node is in the opposite state, so a failed
                        // expect-shown reports "hidden".
                        return fmt::format("{}: '{}' is {}", name, a[0],
                                           shown ? "hidden" : "shown");
                      }});
  }
  // PATH is a single word here because TEXT takes the rest of the line; a path with blanks works
  // in expect-shown but not in this command.
  runner.Add("expect-text",
             {2, true, "expect-text PATH TEXT", [&engine](const Args& a) -> Result {
                auto found = CheckedNode(engine, "expect-text", a[0]);
                if (auto* why = std::get_if<std::string>(&found)) return *why;
                auto* label = std::get<engine::Node*>(found)->GetComponent<engine::Text>();
                if (!label) return fmt::format("expect-text: '{}' has no text", a[0]);
                std::string shown = label->ShownText();
                if (shown == a[1]) return std::nullopt;
                return fmt::format("expect-text: '{}' shows '{}', not '{}'", a[0], shown, a[1]);
              }});
}

}  // namespace

// Should run after AddStandardCommands on the same runner: both add a click, and the later one
// replaces the earlier. In the other order the level:N form would be lost.
void AddGameCommands(ScriptRunner& runner, engine::Engine& engine) {
  AddPointerCommands(runner, engine);
  runner.Add("until-ready", {.argCount = 1,
                             .usage = "until-ready [MAXSECONDS]",
                             .run = [&engine](const Args& a) { return UntilReady(engine, a); },
                             .argsOptional = true});
  // The preferences are asked of the engine each time the command runs; no reference to the store
  // is kept in the table.
  runner.Add("set-pref", {3, true, "set-pref KEY TYPE VALUE",
                          [&engine](const Args& a) { return SetPref(engine.Prefs(), a); }});
  runner.Add("expect-pref", {2, true, "expect-pref KEY VALUE",
                             [&engine](const Args& a) { return ExpectPref(engine.Prefs(), a); }});
  runner.Add("advance", {1, false, "advance SECONDS",
                         [&engine](const Args& a) { return Advance(engine, a[0]); }});
  AddCheckCommands(runner, engine);
  runner.Add("click", {1, true, "click PATH | @HANDLER[:ARG] | level:N",
                       [&engine](const Args& a) { return ClickAny(engine, a[0]); }});
  runner.Add("expect-window", {1, true, "expect-window NAME",
                               [&engine](const Args& a) { return ExpectWindow(engine, a[0]); }});
  // Declared as one argument because argsOptional can only leave out all arguments together,
  // whereas here the name is required and the seconds are not.
  runner.Add("until-window", {1, true, "until-window NAME [MAXSECONDS]",
                              [&engine](const Args& a) { return UntilWindow(engine, a[0]); }});
}

}  // namespace app

// The game at rest in its real window: frames drawn and CPU time over ten idle seconds of the
// window loop, in level 1 and in the lobby, reached from a fresh profile as a player reaches them
// (the first start plays level 1; quitting it from the pause popup leads to the lobby), with the
// threads, resident memory and what the one frame drawn cost (draw calls, screens of pixels).
// Runs on $DISPLAY, or on a private Xvfb when there is none; skips when there is neither.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/GameScene.h"
#include "app/Options.h"
#include "app/Program.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/TitleScene.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Window.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/EventSystem.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::FrameCost;

constexpr double kIdleSeconds = 10;
// Before the measure: the first frame of the window, which lays out and rasterises every label.
constexpr double kWarmUpSeconds = 1;

// An X server of our own, on the first free display; no name when Xvfb cannot start.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) pid_ = -1;
    // Xvfb writes the display number once it takes clients; it closes the pipe when it fails.
    std::string number;
    char c;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~PrivateXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// $DISPLAY, else a private Xvfb (started on first use, set as $DISPLAY); false when neither.
bool HaveDisplay() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) return true;
  static PrivateXServer server;
  if (server.Name().empty()) return false;
  setenv("DISPLAY", server.Name().c_str(), 1);
  return true;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int ThreadCount() {
  auto tasks = fs::directory_iterator("/proc/self/task");
  return static_cast<int>(std::distance(fs::begin(tasks), fs::end(tasks)));
}

// Resident memory in MB, from /proc/self/status.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kilobytes = 0;
  while (status >> key)
    if (key == "VmRSS:" && status >> kilobytes) break;
  return kilobytes / 1024;
}

// Pointer events pushed as the window would push them: what sets a scene in motion.
using Motion = std::function<void(engine::Engine&)>;

// The game as the program runs it in a window, on a fresh profile, driven by script lines.
class WindowedGame {
 public:
  explicit WindowedGame(const fs::path& profile) {
    options_.profileDir = profile.string();
    engine_ = std::make_unique<engine::Engine>(app::EngineConfigFor(options_));
    fs::path dataDir = engine::paths::DataDir();
    app::AttachPlatform(options_, *engine_);
    // The atlas is built beside the game, one folder above this program.
    engine_->LoadAtlases({engine::paths::ExecutableDir() / ".." / "data" / "atlas"});
    engine_->GetAudio().LoadClips(dataDir / "sound");
    renderer_ =
        std::make_unique<engine::SdlRenderer>(*engine_, app::RendererOptions(options_, dataDir));
    app::RegisterTitleScene(engine_->Scenes(), dataDir);
    app::GameSceneSettings game;
    game.dataDir = dataDir;
    app::RegisterGameScene(engine_->Scenes(), std::move(game));
    engine_->Scenes().LoadScene(app::kTitleSceneName);
    app::AddStandardCommands(runner_, *engine_, renderer_.get());
    app::AddGameCommands(runner_, *engine_);
  }
  ~WindowedGame() {
    engine_->SetRenderer(nullptr);
    renderer_.reset();
    engine_.reset();
  }

  bool Ok() const { return renderer_->Ok() && engine_->Sprites().PageCount() > 0; }
  /// Runs the lines; the first failure, or empty.
  std::string Play(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (auto failure = runner_.RunLine(line)) return line + ": " + *failure;
    return {};
  }
  /// The real window loop for the seconds after a warm-up and the motion's start (none: at
  /// rest), measured.
  void Measure(benchmark::State& state, const Motion& motion, double seconds) {
    engine_->SetRenderer(renderer_.get());
    engine::RunWindowLoop(*engine_, *renderer_, kWarmUpSeconds);
    FrameCost firstFrame = renderer_->LastFrameCost();
    if (motion) motion(*engine_);
    int64_t shownBefore = renderer_->FramesShown();
    double cpuBefore = CpuSeconds();
    engine::RunWindowLoop(*engine_, *renderer_, seconds);
    double cpu = CpuSeconds() - cpuBefore;
    auto frames = static_cast<double>(renderer_->FramesShown() - shownBefore);
    engine_->SetRenderer(nullptr);
    state.counters["frames_drawn"] = frames;
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["cpu_percent"] = 100 * cpu / seconds;
    // What the frame shown on arrival cost to draw.
    state.counters["draw_calls"] = firstFrame.drawCalls;
    state.counters["screens_drawn"] = firstFrame.screensCovered;
    state.counters["threads"] = ThreadCount();
    state.counters["rss_MB"] = ResidentMegabytes();
  }

 private:
  app::Options options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  app::ScriptRunner runner_;
};

void RunWindow(benchmark::State& state, const std::vector<std::string>& way,
               const Motion& motion = {}, double seconds = kIdleSeconds) {
  if (!HaveDisplay()) {
    state.SkipWithError("no $DISPLAY and no Xvfb to start: the window cannot open");
    return;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);  // machines without a sound card
  fs::path profile = fs::temp_directory_path() / ("plinkwhirl-idle-" + std::to_string(getpid()));
  fs::remove_all(profile);
  {
    WindowedGame game(profile);
    if (!game.Ok()) {
      state.SkipWithError("no window or no atlas (see the log)");
    } else if (std::string failure = game.Play(way); !failure.empty()) {
      state.SkipWithError(failure.c_str());
    } else {
      for (auto _ : state) game.Measure(state, motion, seconds);
    }
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  fs::remove_all(profile);
}

const std::vector<std::string> kToLevel1 = {"until-window in_game 30", "until-ready", "seconds 1"};

std::vector<std::string> ToLobby() {
  std::vector<std::string> way = kToLevel1;
  way.insert(way.end(), {"click @OnButton_Pause", "until-window pause", "click @OnButton_Game_Quit",
                         "until-window main", "seconds 2"});
  return way;
}

// The centre of a shown node on the screen.
engine::Vec2 CentreOf(engine::Engine& engine, std::string_view path) {
  engine::Node* node = app::FindNode(engine, path);
  return node ? engine.Events().ScreenRectOf(engine, *node).Center() : engine::Vec2{};
}

void Push(engine::Engine& engine, engine::PointerPhase phase, engine::Vec2 at) {
  engine.GetInput().Push(engine::PointerEvent{phase, 0, at});
}

constexpr std::string_view kMap = "MainCanvas/Lobby/Pager/Pages/MapPage/LevelMap";

void BM_IdleWindow_Level(benchmark::State& state) {
  RunWindow(state, kToLevel1);
}
void BM_IdleWindow_Lobby(benchmark::State& state) {
  RunWindow(state, ToLobby());
}
// In motion the window draws every logic frame: the mission popup popping in after a tap on
// the map's shortcut, and the map gliding on after a fast fling.
void BM_MovingWindow_MissionPopup(benchmark::State& state) {
  RunWindow(
      state, ToLobby(),
      [](engine::Engine& engine) {
        engine::Vec2 at = CentreOf(engine, std::string(kMap) + "/ShortcutButton");
        Push(engine, engine::PointerPhase::Down, at);
        Push(engine, engine::PointerPhase::Up, at);
      },
      0.5);
}
void BM_MovingWindow_MapFling(benchmark::State& state) {
  RunWindow(
      state, ToLobby(),
      [](engine::Engine& engine) {
        engine::Vec2 at = CentreOf(engine, std::string(kMap) + "/ScrollView");
        Push(engine, engine::PointerPhase::Down, at);
        for (int step = 1; step <= 4; ++step)
          Push(engine, engine::PointerPhase::Move, at + engine::Vec2{0, 40.f * step});
        Push(engine, engine::PointerPhase::Up, at + engine::Vec2{0, 160});
      },
      1);
}

}  // namespace

BENCHMARK(BM_IdleWindow_Level)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleWindow_Lobby)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MovingWindow_MissionPopup)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MovingWindow_MapFling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

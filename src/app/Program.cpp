#include "app/Program.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/GameScene.h"
#include "app/Options.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/Sim.h"
#include "app/TitleScene.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/SdlAudio.h"
#include "engine/Time.h"
#include "engine/Window.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/PlatformServices.h"
#include "ui/VideoStandIn.h"

#include <SDL.h>

namespace app {

namespace {

constexpr const char* kPrefsFile = "prefs.sqlite";
constexpr int64_t kSimClockStartUtcMicros = 1'767'225'600'000'000;  // 2026-01-01T00:00:00Z

}  // namespace

engine::EngineConfig EngineConfigFor(const Options& options) {
  engine::EngineConfig config;
  ScreenSize size = options.SizeOrDefault();
  SafeAreaInsets insets = options.safeArea.value_or(SafeAreaInsets{});
  auto width = static_cast<float>(size.width), height = static_cast<float>(size.height);
  config.screen = {size.width,
                   size.height,
                   {0, static_cast<float>(insets.top), width,
                    height - static_cast<float>(insets.top + insets.bottom)}};
  // The resize rule fits insets taller than the screen.
  engine::ResizeScreen(config.screen, size.width, size.height);
  if (options.nowUtcMicros) {
    config.virtualClockStartUtcMicros = options.nowUtcMicros;
  } else if (options.command == Options::Command::Sim) {
    // A sim without --now starts at a fixed moment, so its output never depends on the day.
    config.virtualClockStartUtcMicros = kSimClockStartUtcMicros;
  } else if (options.Headless()) {
    // Headless runs keep the virtual clock; without --now it starts at the real moment.
    config.virtualClockStartUtcMicros = engine::WallClock{}.NowUtcMicros();
  }
  return config;
}

void AttachPlatform(const Options& options, engine::Engine& engine) {
  bool keepsProfile = !options.Headless() || options.profileDir;
  std::filesystem::path profile =
      keepsProfile ? engine::paths::ProfileDir(options.profileDir.value_or("")) : "";
  engine::log::Init(profile);
  if (!profile.empty()) engine.SetPrefs(engine::PrefsStore::Open(profile / kPrefsFile));

  engine::DesktopDeviceOptions device;
  device.profileDir = profile;
  device.language = options.language;
  device.screenWidth = engine.GetScreen().width;
  device.screenHeight = engine.GetScreen().height;
  if (options.Headless()) {
    // No browser, ads or notifications from a scripted run: the doubles record them.
    auto services = engine::PlatformServices::TestDoubles();
    services->device = std::make_unique<engine::DesktopDeviceInfo>(device);
    engine.SetServices(std::move(services));
  } else {
    engine::DesktopServicesOptions services;
    services.device = device;
    services.adPresenter = game::VideoStandIn::PresenterFor(engine);
    engine.SetServices(engine::PlatformServices::Desktop(services));
    engine.SetAudio(std::make_unique<engine::SdlAudio>());
  }
}

engine::SdlRendererOptions RendererOptions(const Options& options,
                                           const std::filesystem::path& dataDir) {
  engine::SdlRendererOptions r;
  r.headless = options.Headless();
  r.windowWidth = options.SizeOrDefault().width;
  r.windowHeight = options.SizeOrDefault().height;
  r.kind = options.renderer;
  if (std::filesystem::is_directory(dataDir / "fonts")) r.fontFolder = dataDir / "fonts";
  return r;
}

namespace {

// A scripted run in the real window: every logic frame is shown, the window's events are
// pumped, and frames are held to 60 a second of real time so one can watch.
class PacedWindow : public engine::Renderer {
 public:
  PacedWindow(engine::Engine& engine, engine::SdlRenderer& window)
      : window_(window),
        pump_(engine),
        frequency_(SDL_GetPerformanceFrequency()),
        next_(SDL_GetPerformanceCounter()) {}

  void Present(engine::Engine& engine) override {
    window_.Present(engine);
    pump_.PumpAll();
    next_ += static_cast<Uint64>(frequency_ * engine::Time::kFrameSeconds);
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < next_)
      SDL_Delay(static_cast<Uint32>((next_ - now) * 1000 / frequency_));
    else
      next_ = now;  // fell behind: do not rush to catch up
  }
  bool SaveScreenshot(engine::Engine& engine, const std::string& path) override {
    return window_.SaveScreenshot(engine, path);
  }

 private:
  engine::SdlRenderer& window_;
  engine::EventPump pump_;
  Uint64 frequency_;
  Uint64 next_;
};

// One run of the game from start-up to exit: the engine on the options' platform, the
// renderer and the first scene loaded.
struct RunningGame {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::SdlRenderer> renderer;
  /// The --level level could not be used: why.
  std::optional<std::string> refused;
};

// Starts the game as the program does on launch; null (and why on stderr) without a renderer.
std::unique_ptr<RunningGame> StartGame(const Options& options, const std::filesystem::path& dataDir,
                                       const engine::EngineConfig& config) {
  auto game = std::make_unique<RunningGame>();
  game->engine = std::make_unique<engine::Engine>(config);
  engine::Engine& engine = *game->engine;
  AttachPlatform(options, engine);
  engine.LoadAtlases(engine::SpriteLibrary::SearchFolders(dataDir));
  engine.GetAudio().LoadClips(dataDir / "sound");
  game->renderer = std::make_unique<engine::SdlRenderer>(engine, RendererOptions(options, dataDir));
  if (!game->renderer->Ok()) {
    std::cerr << "plinkwhirl: " << (options.Headless() ? "no headless renderer" : "no window")
              << " (see the log)\n";
    return nullptr;
  }
  RegisterTitleScene(engine.Scenes(), dataDir);
  GameSceneSettings settings;
  settings.dataDir = dataDir;
  settings.showDebugUI = options.debug;
  if (options.level) {
    // --level skips the title: the level starts in the game scene at once. A level that
    // cannot be used ends the program with its error.
    settings.level = *options.level;
    settings.onLevelRefused = [&engine, &refused = game->refused](const std::string& why) {
      refused = why;
      engine.RequestQuit();
    };
  }
  RegisterGameScene(engine.Scenes(), std::move(settings));
  engine.Scenes().LoadScene(options.level ? kGameSceneName : kTitleSceneName);
  return game;
}

// A script's run: its commands act on the running game, and `restart` replaces that game with
// a new one on the same profile and clock.
class ScriptedRun {
 public:
  ScriptedRun(const Options& options, std::filesystem::path dataDir,
              std::unique_ptr<RunningGame>& game)
      : options_(options), dataDir_(std::move(dataDir)), game_(game) {
    // Bound to this run, not to a game: the one command a restart does not replace.
    runner_.Add("restart",
                {0, false, "restart", [this](const ScriptRunner::Args&) { return Restart(); }});
    Bind();
  }
  ~ScriptedRun() {
    if (game_) game_->engine->SetRenderer(nullptr);
  }
  ScriptedRun(const ScriptedRun&) = delete;
  ScriptedRun& operator=(const ScriptedRun&) = delete;

  int Run(std::istream& script) {
    return runner_.Run(script, options_.scriptFile, std::cerr,
                       [this] { return !game_ || game_->engine->QuitRequested(); });
  }

 private:
  // The game's commands, acting on the game running now.
  void Bind() {
    engine::Engine& engine = *game_->engine;
    // Headless frames are not drawn; screenshots draw on demand.
    if (!options_.Headless()) engine.SetRenderer(&window_.emplace(engine, *game_->renderer));
    AddStandardCommands(runner_, engine, game_->renderer.get());
    AddGameCommands(runner_, engine);
  }

  // The game torn down as an exit does (its scenes destroyed, the preferences closed), then
  // started again on the same profile and, when virtual, the same clock.
  std::optional<std::string> Restart() {
    engine::EngineConfig config = EngineConfigFor(options_);
    const engine::WallClock& clock = game_->engine->Clock();
    if (clock.IsVirtual()) config.virtualClockStartUtcMicros = clock.NowUtcMicros();
    game_->engine->SetRenderer(nullptr);
    window_.reset();
    game_.reset();
    game_ = StartGame(options_, dataDir_, config);
    if (!game_) return "restart: the game did not start again";
    Bind();
    return std::nullopt;
  }

  const Options& options_;
  std::filesystem::path dataDir_;
  std::unique_ptr<RunningGame>& game_;
  std::optional<PacedWindow> window_;
  ScriptRunner runner_;
};

int RunScript(const Options& options, const std::filesystem::path& dataDir,
              std::unique_ptr<RunningGame>& game) {
  std::ifstream file(options.scriptFile);
  if (!file) {
    std::cerr << "plinkwhirl: cannot read the script " << options.scriptFile << '\n';
    return 2;
  }
  return ScriptedRun(options, dataDir, game).Run(file);
}

int RunGame(RunningGame& game) {
  game.engine->SetRenderer(game.renderer.get());
  engine::RunWindowLoop(*game.engine, *game.renderer);
  game.engine->SetRenderer(nullptr);
  return 0;
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const Options& options = parsed.options;
  // Headless runs draw offscreen; SDL reads this when its video starts.
  if (options.Headless()) setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);

  std::filesystem::path dataDir = engine::paths::DataDir(options.dataDir.value_or(""));
  if (options.command == Options::Command::Sim) {
    // A sim's stderr holds only what went wrong, its own error line last; it shows and sounds
    // nothing, so it needs no atlases, renderer or sound clips.
    engine::log::SetStderrLevel(engine::log::Level::Warning);
    engine::Engine engine(EngineConfigFor(options));
    AttachPlatform(options, engine);
    SimOptions sim{options.simLevelFile, dataDir.string(), options.simSeed,
                   options.simShots,     options.simItems, options.simCoins};
    sim.dailyType = options.simDaily;
    return RunSim(sim, engine, std::cout, std::cerr);
  }
  std::unique_ptr<RunningGame> game = StartGame(options, dataDir, EngineConfigFor(options));
  if (!game) return 1;
  int status = options.command == Options::Command::Script ? RunScript(options, dataDir, game)
                                                           : RunGame(*game);
  if (game && game->refused) {
    std::cerr << "plinkwhirl: " << *game->refused << '\n';
    return 2;
  }
  return status;
}

}  // namespace app

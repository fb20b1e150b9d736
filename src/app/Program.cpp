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

int RunScript(const Options& options, engine::Engine& engine, engine::SdlRenderer& renderer) {
  std::ifstream file(options.scriptFile);
  if (!file) {
    std::cerr << "plinkwhirl: cannot read the script " << options.scriptFile << '\n';
    return 2;
  }
  // Headless frames are not drawn; screenshots draw on demand.
  std::optional<PacedWindow> window;
  if (!options.Headless()) engine.SetRenderer(&window.emplace(engine, renderer));
  ScriptRunner runner;
  AddStandardCommands(runner, engine, &renderer);
  AddGameCommands(runner, engine);
  int status =
      runner.Run(file, options.scriptFile, std::cerr, [&engine] { return engine.QuitRequested(); });
  engine.SetRenderer(nullptr);
  return status;
}

int RunGame(engine::Engine& engine, engine::SdlRenderer& renderer) {
  engine.SetRenderer(&renderer);
  engine::RunWindowLoop(engine, renderer);
  engine.SetRenderer(nullptr);
  return 0;
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const Options& options = parsed.options;
  // Headless runs draw offscreen; SDL reads this when its video starts.
  if (options.Headless()) setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);

  // A sim's stderr holds only what went wrong, its own error line last.
  if (options.command == Options::Command::Sim)
    engine::log::SetStderrLevel(engine::log::Level::Warning);
  engine::Engine engine(EngineConfigFor(options));
  AttachPlatform(options, engine);
  std::filesystem::path dataDir = engine::paths::DataDir(options.dataDir.value_or(""));
  // A sim shows and sounds nothing: it needs no atlases, renderer or sound clips.
  if (options.command == Options::Command::Sim) {
    SimOptions sim{options.simLevelFile, dataDir.string(), options.simSeed,
                   options.simShots,     options.simItems, options.simCoins};
    return RunSim(sim, engine, std::cout, std::cerr);
  }
  engine.LoadAtlases(engine::SpriteLibrary::SearchFolders(dataDir));
  engine.GetAudio().LoadClips(dataDir / "sound");
  engine::SdlRenderer renderer(engine, RendererOptions(options, dataDir));
  if (!renderer.Ok()) {
    std::cerr << "plinkwhirl: " << (options.Headless() ? "no headless renderer" : "no window")
              << " (see the log)\n";
    return 1;
  }
  RegisterTitleScene(engine.Scenes(), dataDir);
  std::optional<std::string> refused;
  GameSceneSettings game;
  game.dataDir = dataDir;
  game.showDebugUI = options.debug;
  if (options.level) {
    // --level skips the title: the level starts in the game scene at once. A level that
    // cannot be used ends the program with its error.
    game.level = *options.level;
    game.onLevelRefused = [&engine, &refused](const std::string& why) {
      refused = why;
      engine.RequestQuit();
    };
  }
  RegisterGameScene(engine.Scenes(), std::move(game));
  engine.Scenes().LoadScene(options.level ? kGameSceneName : kTitleSceneName);

  int status = options.command == Options::Command::Script ? RunScript(options, engine, renderer)
                                                           : RunGame(engine, renderer);
  if (refused) {
    std::cerr << "plinkwhirl: " << *refused << '\n';
    return 2;
  }
  return status;
}

}  // namespace app

#include "app/Program.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/TitleScene.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/SdlAudio.h"
#include "engine/Time.h"
#include "engine/services/PlatformServices.h"

namespace app {

namespace {

constexpr const char* kPrefsFile = "prefs.sqlite";

engine::EngineConfig ConfigFor(const Options& options) {
  engine::EngineConfig config;
  ScreenSize size = options.SizeOrDefault();
  config.screen.width = size.width;
  config.screen.height = size.height;
  config.screen.safeArea = {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
  if (options.nowUtcMicros) {
    config.virtualClockStartUtcMicros = options.nowUtcMicros;
  } else if (options.Headless()) {
    // Headless runs keep the virtual clock; without --now it starts at the real moment.
    config.virtualClockStartUtcMicros = engine::WallClock{}.NowUtcMicros();
  }
  return config;
}

// Saved state, log file, device facts and sound. A headless run without --profile keeps
// nothing: its preferences live in memory and its log goes to stderr only.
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
    engine.SetServices(engine::PlatformServices::Desktop(services));
    engine.SetAudio(std::make_unique<engine::SdlAudio>());
  }
}

int RunScript(const Options& options, engine::Engine& engine) {
  std::ifstream file(options.scriptFile);
  if (!file) {
    std::cerr << "plinkwhirl: cannot read the script " << options.scriptFile << '\n';
    return 2;
  }
  ScriptRunner runner;
  AddStandardCommands(runner, engine, engine.GetRenderer());
  return runner.Run(file, options.scriptFile, std::cerr,
                    [&engine] { return engine.QuitRequested(); });
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const Options& options = parsed.options;
  // Headless runs draw offscreen; SDL reads this when its video starts.
  if (options.Headless()) setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);

  engine::Engine engine(ConfigFor(options));
  AttachPlatform(options, engine);
  RegisterTitleScene(engine.Scenes());
  engine.Scenes().LoadScene(kTitleSceneName);

  switch (options.command) {
    case Options::Command::Script:
      return RunScript(options, engine);
    case Options::Command::Game:
      return 0;
  }
  return 0;
}

}  // namespace app

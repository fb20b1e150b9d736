#pragma once
// The game scene as the program assembles it from the shipped data, on a headless engine,
// driven by the script commands as a player (or `plinkwhirl script`) drives it.

#include <sstream>
#include <string>

#include "app/GameScene.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

struct ScriptedGame {
  explicit ScriptedGame(engine::EngineConfig config = {}) : engine(std::move(config)) {
    app::AddStandardCommands(runner, engine, nullptr);
    app::AddGameCommands(runner, engine);
  }

  /// Builds and starts the game scene (the shipped data unless the settings name other). Set
  /// first what must hold at its start (the clock, the audio, stored values); a `restart`
  /// builds it again with the same settings.
  engine::Scene* LoadGame(app::GameSceneSettings settings = {}) {
    if (settings.dataDir.empty()) settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
    app::RegisterGameScene(engine.Scenes(), settings);
    scene = engine.Scenes().LoadScene(app::kGameSceneName);
    return scene;
  }

  /// Runs the script's lines; a failure's message is kept in err.
  bool Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream errors;
    const int status = runner.Run(in, "test script", errors);
    err = errors.str();
    return status == 0;
  }

  /// A fresh profile's first start plays level 1; quitting it from the pause popup leads to the
  /// lobby. `whilePlaying` runs in level 1, so what it stores holds before the lobby shows.
  bool EnterLobby(const std::string& whilePlaying = "") {
    return Run("until-window in_game 30\nuntil-ready\n" + whilePlaying +
               "click @OnButton_Pause\nuntil-window pause\nclick @OnButton_Game_Quit\n"
               "until-window main\n");
  }

  engine::Engine engine;
  app::ScriptRunner runner;
  engine::Scene* scene = nullptr;
  std::string err;
};

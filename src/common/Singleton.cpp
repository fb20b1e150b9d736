/*
 * These are the untemplated parts of the singleton lookup: they name the type, list the scenes to
 * search, make the node for a new instance and write the log lines. The template in the header
 * calls SearchOrder first, and turns to CreateHolder only when the search found nothing, then logs
 * the creation once the component is on the holder.
 */
#include "common/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "common/LogPrefix.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace game {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so the pointer must release it with std::free, not
  // delete. On failure status is non-zero and the raw type name is parsed instead.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  // A type's name reads like a function name without parameters: the last part is the class.
  return ParseFunctionName(status == 0 ? demangled.get() : type.name()).method;
}

namespace singleton {

std::vector<engine::Scene*> SearchOrder(engine::SceneManager& scenes) {
  std::vector<engine::Scene*> order;
  if (engine::Scene* active = scenes.GetActiveScene()) order.push_back(active);
  // The active scene is already at the front; listing it twice would make Lookup find its one
  // instance twice and report too many.
  for (const auto& scene : scenes.LoadedScenes())
    if (scene.get() != scenes.GetActiveScene()) order.push_back(scene.get());
  return order;
}

engine::Node* CreateHolder(engine::Engine& engine, const std::string& typeName, Lifetime lifetime) {
  engine::SceneManager& scenes = engine.Scenes();
  engine::Scene* scene =
      lifetime == Lifetime::KeepAlive ? &scenes.DontDestroyScene() : scenes.GetActiveScene();
  if (!scene) {
    engine::log::Error("[Singleton] No scene is active to hold an instance of " + typeName + ".");
    return nullptr;
  }
  return &scene->Root().AddChild("(singleton) " + typeName);
}

void LogTooMany() {
  engine::log::Error(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
      "Reopenning the scene might fix it.");
}

void LogCreated(const std::string& typeName, const engine::Node& holder, Lifetime lifetime) {
  const std::string line = "[Singleton] An instance of " + typeName +
                           " is needed in the scene, so '" + holder.name + "' was created";
  if (lifetime == Lifetime::KeepAlive)
    engine::log::Warning(line + " with DontDestroyOnLoad.");
  else
    engine::log::Warning(line + ". But please create instance in the scene edit.");
}

void LogDestroyedOnQuit(const std::string& typeName) {
  engine::log::Warning("[Singleton] Instance '" + typeName +
                       "' already destroyed on application quit. Won't create again - returning "
                       "null.");
}

}  // namespace singleton
}  // namespace game

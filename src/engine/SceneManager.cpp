/*
 * Keeps the list of loaded scenes and the active one, and builds scenes from builders registered
 * by name. The front of the list holds the keep-alive scene from construction on; loading and
 * unloading only touch what comes behind it. LoadScene acts at once, while LoadSceneAsync and
 * UnloadScene queue requests that ApplyPending carries out in the order they were made.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  scenes_.push_back(std::make_unique<Scene>(kDontDestroyOnLoad, engine_));
}

SceneManager::~SceneManager() {
  // Newest first, the keep-alive scene last.
  while (!scenes_.empty()) scenes_.pop_back();
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
  return builders_.contains(name);
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  auto builder = builders_.find(name);
  if (builder == builders_.end()) {
    log::Error("[SceneManager.LoadScene] Scene '{}' is not registered.", name);
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    active_ = nullptr;
    while (scenes_.size() > 1) Unload(scenes_.back().get());
  }
  scenes_.push_back(std::make_unique<Scene>(std::string(name), engine_));
  Scene* scene = scenes_.back().get();
  if (mode == LoadSceneMode::Single || !active_) active_ = scene;
  // Listed and, where due, active before its content is built, so the builder can already find the
  // scene through this manager.
  builder->second(*scene);
  return scene;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto progress = std::make_shared<SceneLoad>();
  pending_.push_back({std::string(name), mode, false, progress});
  return progress;
}

bool SceneManager::UnloadScene(std::string_view name) {
  if (!GetSceneByName(name) || name == kDontDestroyOnLoad) return false;
  pending_.push_back({std::string(name), LoadSceneMode::Single, true, nullptr});
  return true;
}

void SceneManager::Unload(Scene* scene) {
  auto it =
      std::find_if(scenes_.begin() + 1, scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  // Held until the function returns: when the scene's destructor runs, the list and active_ no
  // longer refer to it.
  std::unique_ptr<Scene> doomed = std::move(*it);
  scenes_.erase(it);
  if (active_ == scene) active_ = scenes_.size() > 1 ? scenes_.back().get() : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

void SceneManager::DontDestroyOnLoad(Node& node) {
  Scene& keep = DontDestroyScene();
  if (node.GetScene() != &keep) node.SetParent(keep.Root(), true);
}

void SceneManager::ApplyPending() {
  std::vector<Pending> work;
  // A builder may queue further requests while the loop runs; they land in the emptied list and
  // wait for the next call.
  work.swap(pending_);
  for (auto& p : work) {
    if (p.unload) {
      // An earlier Single load in this batch may have removed the scene; Unload then gets null,
      // matches nothing and returns.
      Unload(GetSceneByName(p.name));
      continue;
    }
    Scene* scene = LoadScene(p.name, p.mode);
    if (p.progress) {
      p.progress->scene = scene;
      p.progress->isDone = true;
    }
  }
}

}  // namespace engine

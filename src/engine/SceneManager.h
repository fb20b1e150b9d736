#pragma once
// Scenes by name: registered builders, loading single or beside others, unloading, the active
// scene, and the keep-alive scene for objects that survive scene changes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// Progress of a background load; done once the scene stands.
struct SceneLoad {
  bool isDone = false;
  Scene* scene = nullptr;
};

class SceneManager {
 public:
  static constexpr const char* kDontDestroyOnLoad = "DontDestroyOnLoad";

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(std::string name, SceneBuilder builder);
  bool IsRegistered(std::string_view name) const;

  /// Loads at once and returns the scene (null and a logged error for an unknown name).
  /// Single mode first unloads every other scene (not the keep-alive scene) and makes the new
  /// scene active; Additive keeps them and leaves the active scene as it is. Do not call it
  /// from inside a scene that Single would unload: use LoadSceneAsync there.
  Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads at the end of the current frame; the returned progress is shared with the caller.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads at the end of the current frame. False when no such scene is loaded.
  bool UnloadScene(std::string_view name);

  Scene* GetActiveScene() const { return active_; }
  Scene* GetSceneByName(std::string_view name) const;
  /// Loaded scenes in load order, the keep-alive scene first.
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }

  /// The node moves, with its subtree, to the keep-alive scene.
  void DontDestroyOnLoad(Node& node);
  Scene& DontDestroyScene() { return *scenes_.front(); }

  /// End of a frame: carries out queued loads and unloads.
  void ApplyPending();

 private:
  struct Pending {
    std::string name;
    LoadSceneMode mode;
    bool unload;
    std::shared_ptr<SceneLoad> progress;
  };
  void Unload(Scene* scene);

  Engine& engine_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<Pending> pending_;
  Scene* active_ = nullptr;
};

}  // namespace engine

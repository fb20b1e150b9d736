#pragma once
// Scene-wide single managers. Instance(engine) finds the one T among the loaded scenes (the
// active scene first, then the others in load order, the keep-alive scene among them), and
// creates it with a warning when the scene lacks it. The found instance is remembered until it
// is destroyed, so a fresh scene gets a fresh instance.
//
// Not locked: every scene object belongs to the frame-loop thread, where all routines run too;
// a lock around the lookup alone would not make the instance it returns safe to use elsewhere.

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace game {

/// The class name without namespaces or template arguments ("GameManager").
std::string ShortTypeName(const std::type_info& type);
template <class T>
const std::string& TypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

namespace singleton {

enum class Lifetime { Scene, KeepAlive };

/// Every scene to search, the active one first.
std::vector<engine::Scene*> SearchOrder(engine::SceneManager& scenes);
/// The node a new instance goes on: "(singleton) " + type name in the active scene (or the
/// keep-alive scene); null, with an error, when no scene is active.
engine::Node* CreateHolder(engine::Engine& engine, const std::string& typeName, Lifetime lifetime);
/// The error for a scene holding more than one instance.
void LogTooMany();
/// The warning for an instance the scene lacked ("… was created. But please create …").
void LogCreated(const std::string& typeName, const engine::Node& holder, Lifetime lifetime);
/// The warning for a keep-alive instance asked for after it went during quit.
void LogDestroyedOnQuit(const std::string& typeName);

template <class T, Lifetime L>
class Base : public engine::Component {
 public:
  /// The single T (see the top of this file). With more than one, logs an error and uses the
  /// first found. Null only when no scene is active, or for a keep-alive T when the
  /// application is quitting and the instance is gone (logged; never created again then).
  static T* Instance(engine::Engine& engine) {
    if (!cached_ || &cached_->engine() != &engine || cached_->node().IsDestroyed())
      cached_ = Lookup(engine);
    return static_cast<T*>(cached_);
  }

 protected:
  Base() = default;
  ~Base() override {
    if (cached_ == this) cached_ = nullptr;
  }

 private:
  static Base* Lookup(engine::Engine& engine) {
    std::vector<T*> found;
    for (engine::Scene* scene : SearchOrder(engine.Scenes()))
      scene->Root().GetComponentsInChildren<T>(found, true);
    std::erase_if(found, [](T* t) { return t->node().IsDestroyed(); });
    if (found.size() > 1) LogTooMany();
    if (!found.empty()) return found.front();
    if (L == Lifetime::KeepAlive && engine.QuitRequested()) {
      LogDestroyedOnQuit(TypeName<T>());
      return nullptr;
    }
    engine::Node* holder = CreateHolder(engine, TypeName<T>(), L);
    if (!holder) return nullptr;
    T& created = holder->AddComponent<T>();
    LogCreated(TypeName<T>(), *holder, L);
    return &created;
  }

  // Mirrors a live instance only: its destructor clears it.
  static inline Base* cached_ = nullptr;
};

}  // namespace singleton

/// Base of a manager that lives with its scene: class GameManager : public
/// SingletonMono<GameManager>.
template <class T>
using SingletonMono = singleton::Base<T, singleton::Lifetime::Scene>;

/// Base of a manager that survives scene changes; a created one goes to the keep-alive scene.
template <class T>
using SingletonDontDestroy = singleton::Base<T, singleton::Lifetime::KeepAlive>;

}  // namespace game

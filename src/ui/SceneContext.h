#pragma once
// The managers a scene holds, in one place: filled as the scene is assembled and handed to the
// components that act on them, so a button press never searches the scene. It extends the
// session's context with the managers of the UI.

#include <type_traits>

#include "engine/Component.h"
#include "session/SessionContext.h"

namespace game {

class GameManager;
class LanguageManager;
class LevelMap;
class MainButtonManager;
class NotchScreen;
class UIManager;
class VideoStandIn;
class DailyBonus;
class FreeCoinAlert;
class DailyPuzzle;

struct SceneContext : SessionContext {
  GameManager* gameManager = nullptr;
  UIManager* ui = nullptr;
  LanguageManager* languages = nullptr;
  MainButtonManager* buttons = nullptr;
  NotchScreen* notch = nullptr;
  LevelMap* levelMap = nullptr;
  VideoStandIn* video = nullptr;
  DailyBonus* dailyBonus = nullptr;
  FreeCoinAlert* freeCoinAlert = nullptr;
  DailyPuzzle* dailyPuzzle = nullptr;

  /// A manager joins the context under every name the scene's components read it by: the game
  /// manager is also the board's level host, the shooter the board's shooter, the UI manager the
  /// session's window stack, the language manager its text catalog, the notch screen its notch
  /// insets, the level map its level map view.
  void Add(GameManager& manager);
  void Add(BubbleShooter& shooter);
  void Add(UIManager& manager);
  void Add(LanguageManager& manager);
  void Add(NotchScreen& screen);
  void Add(LevelMap& map);

  /// The scene's T; null when the scene has none.
  template <class T>
  T* Get() const {
    if constexpr (std::is_same_v<T, GameManager>) return gameManager;
    if constexpr (std::is_same_v<T, UIManager>) return ui;
    if constexpr (std::is_same_v<T, AudioManager>) return audio;
    if constexpr (std::is_same_v<T, LanguageManager>) return languages;
    if constexpr (std::is_same_v<T, MainButtonManager>) return buttons;
    if constexpr (std::is_same_v<T, LevelMap>) return levelMap;
    if constexpr (std::is_same_v<T, BubbleShooter>) return shooter;
    if constexpr (std::is_same_v<T, VideoStandIn>) return video;
    if constexpr (std::is_same_v<T, DailyBonus>) return dailyBonus;
    if constexpr (std::is_same_v<T, FreeCoinAlert>) return freeCoinAlert;
    if constexpr (std::is_same_v<T, DailyPuzzle>) return dailyPuzzle;
  }
};

/// The context of a scene that holds no managers (a manager made on demand).
inline const SceneContext kNoManagers{};

/// Keeps the scene's context for as long as the scene lives: components keep a reference to it.
class SceneWiring : public engine::Component {
 public:
  SceneContext context;
};

}  // namespace game

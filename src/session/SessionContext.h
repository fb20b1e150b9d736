#pragma once
// The managers the session works with, in one place: filled as the scene is assembled and handed
// to the game manager at construction, so it reads them here and never searches the scene. It
// extends the board's context; the UI's scene context extends it with the managers of the UI.

#include "board/BoardContext.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class BubbleShooter;
class LevelMapView;
class NotchInsets;
class PageView;
class PPManager;
class TextCatalog;
class WindowStack;

struct SessionContext : BoardContext {
  /// The same shooter as the board's boardShooter.
  BubbleShooter* shooter = nullptr;
  engine::Camera* camera = nullptr;
  WindowStack* windowStack = nullptr;
  TextCatalog* textCatalog = nullptr;
  NotchInsets* notchInsets = nullptr;
  PageView* pageView = nullptr;
  LevelMapView* levelMapView = nullptr;
  /// The season pass.
  PPManager* passManager = nullptr;
};

/// The context of a bare scene: a session without any of them.
inline const SessionContext kNoSession{};

}  // namespace game

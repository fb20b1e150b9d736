#pragma once
// The managers the session works with, in one place: filled as the scene is assembled and handed
// to the game manager at construction, so it reads them here and never searches the scene. The
// UI's scene context extends it with the managers of the UI.

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class AudioManager;
class BubbleShooter;
class CellMaker;
class CellManager;
class LevelMapView;
class NotchInsets;
class PageView;
class PoolManager;
class ResourceManager;
class TextCatalog;
class WindowStack;

struct SessionContext {
  CellMaker* cellMaker = nullptr;
  CellManager* cellManager = nullptr;
  PoolManager* pools = nullptr;
  BubbleShooter* shooter = nullptr;
  ResourceManager* resources = nullptr;
  AudioManager* audio = nullptr;
  engine::Camera* camera = nullptr;
  WindowStack* windowStack = nullptr;
  TextCatalog* textCatalog = nullptr;
  NotchInsets* notchInsets = nullptr;
  PageView* pageView = nullptr;
  LevelMapView* levelMapView = nullptr;
};

/// The context of a bare scene: a session without any of them.
inline const SessionContext kNoSession{};

}  // namespace game

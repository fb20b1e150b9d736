#pragma once
// The managers the board's and the shooter's components work with, in one place: filled as the
// scene is assembled and handed to each component at construction, so none searches the scene.
// The session's context extends it.

namespace game {

class AudioManager;
class CellMaker;
class CellManager;
class LevelHost;
class PoolManager;
class ResourceManager;
class Shooter;

struct BoardContext {
  LevelHost* levelHost = nullptr;
  /// The shooter as the board sees it.
  Shooter* boardShooter = nullptr;
  CellMaker* cellMaker = nullptr;
  CellManager* cellManager = nullptr;
  PoolManager* pools = nullptr;
  ResourceManager* resources = nullptr;
  AudioManager* audio = nullptr;
};

/// The context of a board on its own: every link is set by hand.
inline const BoardContext kNoBoard{};

/// A component's link to a manager: the one set by hand, else the context's.
template <class T>
void FillMissing(T*& link, T* fromContext) {
  if (!link) link = fromContext;
}

}  // namespace game

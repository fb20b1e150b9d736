#pragma once
// The board's pools: every cell in row-major order (always 11 per row, row 0 under the roof),
// the per-kind cell lists the turn updates without scanning the board, the step lists of the
// match search, and the fixed pools of falling bubbles, collect bubbles, score texts and effects.

#include <array>
#include <vector>

#include "board/BoardState.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class ParticleBurst;
}

namespace game {

class CellControl;
class DropBubbleControl;
class CollectBubbleControl;
class PlusScoreText;
class BoardEffect;

class PoolManager : public engine::Component {
 public:
  static constexpr int kColorPopSteps = MatchSteps::kSteps;
  static constexpr int kWebGroups = 100;

  std::vector<CellControl*> cellControlPool;

  std::vector<CellControl*> cloudCellControlPool;
  std::vector<CellControl*> counterCellControlPool;
  std::vector<CellControl*> curtainCellControlPool;
  std::vector<CellControl*> maskCellControlPool;
  std::vector<CellControl*> morphCellControlPool;
  std::vector<CellControl*> morphBombCellControlPool;
  std::vector<CellControl*> glueBombCellControlPool;
  std::vector<CellControl*> colorBombCellControlPool;
  std::vector<CellControl*> ufoCellControlPool;
  std::array<std::vector<CellControl*>, kWebGroups> webCellControlPool;
  /// One list per step of the match search; step 0 is the starting cell.
  std::vector<std::vector<CellControl*>> colorPopCellPool;

  std::vector<engine::Node*> bubbleRigidbodyPool;
  std::vector<DropBubbleControl*> dropBubblePool;
  std::vector<engine::Node*> collectBubblePool;
  std::vector<CollectBubbleControl*> collectBubbleControlPool;
  std::vector<engine::Node*> plusScorePool;
  std::vector<PlusScoreText*> plusScoreTextPool;
  std::vector<BoardEffect*> bubblePopEffectPool;
  std::vector<engine::ParticleBurst*> bubblePopEffectParticle_0;
  std::vector<engine::ParticleBurst*> bubblePopEffectParticle_1;
  std::vector<engine::ParticleBurst*> bubblePopEffectParticle_2;
  std::vector<engine::ParticleBurst*> bubblePopEffectParticle_3;
  std::vector<BoardEffect*> BS3_popEffectPool;
  std::vector<BoardEffect*> BS3_expandEffectPool;
  std::vector<BoardEffect*> rainboPopEffectPool;

  /// Empties the five load-time lists and the four bomb lists (level start).
  void ClearKindLists();
  /// Files a loaded cell into at most one load-time list: counter, else cloud, curtain, mask,
  /// morph.
  void AddToKindList(CellControl& cell);
  /// Empties every step list, keeping their storage.
  void ClearColorPopLists();
  /// Switches off every falling and collect bubble, score text and effect: nothing a level
  /// leaves on screen shows over the next one.
  void SwitchOffLeftovers();

  /// The first object of the pool whose node is switched off; null when all are in use.
  template <class T>
  static T* FirstFree(const std::vector<T*>& pool) {
    for (T* t : pool)
      if (!NodeOf(t)->ActiveSelf()) return t;
    return nullptr;
  }

 private:
  static engine::Node* NodeOf(engine::Node* n) { return n; }
  static engine::Node* NodeOf(engine::Component* c) { return &c->node(); }
};

}  // namespace game

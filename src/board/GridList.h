#pragma once
// A pre-made block of cells: what the asset loader delivers when the board is built from
// blocks instead of cell by cell.

#include <vector>

#include "engine/Component.h"

namespace game {

class CellControl;

class GridList : public engine::Component {
 public:
  /// The block's place among the blocks of the board (0 under the roof).
  int gridNumber = 0;
  /// The block's cells in row-major order: templateGridY rows of the build width.
  std::vector<CellControl*> gridCells;
};

}  // namespace game

#pragma once
// The board as plain data: what each cell holds, its neighbours by cell number, the grid size
// and the visible range. The board's rules run over it and return what happened; the scene's
// cells only show that. A copy is one block of small records, so a turn can be tried on a copy.

#include <array>
#include <deque>
#include <string_view>
#include <vector>

#include "board/BubbleKinds.h"
#include "engine/Math.h"

namespace engine {
class Random;
}

namespace game {

struct BoardCell {
  static constexpr int kNoCell = -1;

  bool occupied = false;
  std::array<int, 2> color{0, 0};
  /// The kind of bubble (layer 0) and what lies on it (layer 1).
  std::array<int, 2> kind{0, 0};
  /// The curtain's or mask's state.
  int specialCount = -1;
  /// Left, right, lower left, lower right, upper left, upper right; kNoCell at the edges.
  std::array<int, 6> around{kNoCell, kNoCell, kNoCell, kNoCell, kNoCell, kNoCell};
  /// The drop check's mark: linked to the top row or to a cloud.
  bool held = false;
  /// The turn's pop mark: in the group or blast being popped.
  bool popping = false;
  /// The turn's target mark: a bomb or a UFO chose it already.
  bool chosen = false;

  bool operator==(const BoardCell&) const = default;
};

struct BoardState {
  /// Columns the level uses (the cells are always laid out 11 to a row).
  int gridSizeX = 11;
  int gridSizeY = 0;
  /// The visible range, as cell numbers.
  int topCellIndex = 0;
  int bottomCellIndex = 0;
  std::vector<BoardCell> cells;

  bool operator==(const BoardState&) const = default;
};

/// Reads a level cell code ("O-1-13x": occupied or not, the two kinds, the two colours, x for
/// none) into cell's bubble; false and cell unchanged for a malformed code. An occupied bubble of
/// a kind that carries no colour (stone, iron, black hole, cloud) has no first colour, whatever
/// the code says.
bool ReadCellCode(std::string_view code, BoardCell& cell);

/// The honeycomb rule: the neighbours of a cell in rows of 11 cells, odd rows set half a cell
/// to the right, in BoardCell::around's order; kNoCell past the edges, above the first row,
/// below lastRow and outside the cellCount cells.
std::array<int, 6> HoneycombNeighbours(int cell, int lastRow, int cellCount);

/// A bubble that left the board and the points it scored.
struct DroppedBubble {
  int cell = BoardCell::kNoCell;
  int points = 0;
};
using DropEvents = std::vector<DroppedBubble>;

/// The match search's result: the cells by the step at which they join (the start alone at
/// step 0), which cells joined and which joined by their second colour. Its storage is kept
/// from search to search.
struct MatchSteps {
  static constexpr int kSteps = 1000;

  std::vector<std::vector<int>> steps = std::vector<std::vector<int>>(kSteps);
  std::vector<bool> added;
  std::vector<bool> bySecondColor;
  /// Cells in all steps, the start included.
  int total = 0;
};

/// The group of start: from each cell of a step, the occupied plain or duet neighbours (not
/// masked, curtains only open) of the colour it passes on join the next step; a duet joins by
/// either colour and then passes on the one it joined by. glueAware: a glued bubble of the
/// start's colour is never reached.
void FindMatch(const BoardState& board, int start, bool glueAware, MatchSteps& match);
/// The rainbow's group: its occupied neighbours of every colour join step 0, then as FindMatch.
void FindRainbowMatch(const BoardState& board, int start, MatchSteps& match);

/// The turn's web groups. Their storage is kept from turn to turn.
struct WebGroups {
  std::vector<std::vector<int>> groups;
  int count = 0;
  std::vector<bool> grouped;
};
/// From each occupied web not yet in a group, in cell order, a new group floods through the
/// occupied webs that link (not those on a plain chain), in the order the fill reaches them;
/// at most maxGroups groups, the rest are left alone this turn.
void FindWebGroups(const BoardState& board, int maxGroups, WebGroups& webs);

/// Cells a rule changed, in the order it changed them.
using ChangedCells = std::vector<int>;

/// A pop peels the top layer of a chain, chain lock, web, ice or stacked kind and returns true:
/// the bubble stays. Peeled ice spreads to at most two neighbours, in around's order, that are
/// occupied plain, stone, iron or duet bubbles with nothing on them and not popping; each is
/// added to iced. False and nothing changed for every other kind.
bool PeelLayer(BoardState& board, int cell, ChangedCells& iced);

/// One hit on a mask: the points it scores (10, 20, 30, then 100 once broken); the third hit
/// breaks it.
int HitMask(BoardState& board, int masked);

/// An occupied web spreads to its first neighbour, in around's order, that is an occupied
/// plain, stone or iron bubble with nothing on it; the cell it webbed, or kNoCell.
int SpreadWeb(BoardState& board, int web);
/// Glue lands on the bubble.
void GlueBubble(BoardState& board, int cell);

/// The bubbles' colours are 0 to kColors - 1; kNoColor is none.
constexpr int kColors = 6, kNoColor = -1;
/// One of the colours other than `other`, uniformly.
int OtherColor(engine::Random& random, int other);
/// Recolours a bubble that has a first colour to first, and to a duet of second when second is
/// a colour; false and nothing changed for one without.
bool Recolor(BoardState& board, int cell, int first, int second);
/// The same at random: another first colour and, for a duet, a second other than the new first.
bool RecolorAtRandom(BoardState& board, int cell, bool duet, engine::Random& random);
/// The morph bomb's blast at centre: each occupied plain neighbour (nothing on it), in around's
/// order, takes another colour at random and is added to recolored.
void RecolorAround(BoardState& board, int centre, engine::Random& random, ChangedCells& recolored);
/// A UFO's bubble takes the cell: plain of first, or a duet when second is a colour.
void PlaceUfoBubble(BoardState& board, int cell, int first, int second);

/// The cells a bomb or a UFO chose, and the candidates it chose from. Their storage is kept.
struct Targets {
  std::vector<int> candidates;
  std::vector<int> chosen;
};
/// Up to count visible plain bubbles (nothing on them) not yet chosen and not of exceptColor
/// (kNoColor: any), marked chosen: all of them, in cell order, when no more than count
/// qualify (nothing is drawn), else count drawn at random, in the order drawn.
void ChoosePlainBubbles(BoardState& board, int count, int exceptColor, engine::Random& random,
                        Targets& targets);
/// The same for empty cells touching a bubble, from the visible range and the row below it.
void ChooseBlanks(BoardState& board, int count, engine::Random& random, Targets& targets);

/// What a blast reaches, each in cell order: the masks it hits, the bubbles it pops and the
/// bubbles in its area that stay (iron, closed curtains).
struct BlastEvents {
  std::vector<int> maskHits;
  std::vector<int> pops;
  std::vector<int> stays;
};
/// A blast's rule: the cells of the level's columns whose bubble (half a cell across) touches
/// its area around centre, centre itself aside; iron stays, a closed curtain stays, a mask takes
/// a hit instead of popping.
using BlastRule = void (*)(const BoardState& board, int centre, BlastEvents& blast);
/// The bomb's area: a circle of 1.8 cells (the two rings around centre).
void FindBombBlast(const BoardState& board, int centre, BlastEvents& blast);
/// The lightning's area: a box three times the level's width and half a cell high (the row).
void FindLightningBlast(const BoardState& board, int centre, BlastEvents& blast);
/// The laser's beam: the cells of the level's columns whose bubble touches a box of halfSize
/// (across, along) centred at from (where it lies from cell 0's centre, in cells) and turned
/// to run along the unit direction; the same exceptions as a blast.
void FindBeam(const BoardState& board, engine::Vec2 from, engine::Vec2 direction,
              engine::Vec2 halfSize, BlastEvents& beam);

/// What a pop did to one cell, in the order the pops did it.
struct PopEvent {
  enum Kind {
    /// A layer came off: the bubble stays, and scores.
    kPeeled,
    /// The ice a peel spread took the bubble.
    kIced,
    /// The bubble's lightning goes off; the events of its blast follow.
    kLightning,
    /// The blast of the bubble's lightning is over.
    kLightningDone,
    /// The mask took a hit, and scores; the bubble at `by` is used up by it (kNoCell: none).
    kMaskHit,
    /// The curtain, morph or bomb (`layer1`) on the bubble scores once and comes off.
    kSpecial,
    /// The bubble is gone, and scores.
    kEmptied,
  };
  Kind kind = kEmptied;
  int cell = BoardCell::kNoCell;
  int points = 0;
  int by = BoardCell::kNoCell;
  int layer1 = kind1::kNone;

  bool operator==(const PopEvent&) const = default;
};

/// A chain of pops: what scores them, what happened, and storage kept from chain to chain.
struct PopChain {
  /// The group's size: each pop scores by it, and a blast adds the bubbles it pops.
  int groupSize = 0;
  /// The turn's combo, raised already by the chain's first pop.
  int combo = 0;
  /// The turn's pops and mask hits so far.
  int pops = 0;
  std::vector<PopEvent> events;
  /// The blasts under way, outermost first: a blast can pop a lightning bubble, whose blast
  /// then goes off inside it.
  std::deque<BlastEvents> blasts;
  size_t depth = 0;
  ChangedCells iced;
};

/// Pops the bubble at cell, scoring GetScore_Pop at the chain's group size and combo: a layer
/// peels off (the bubble stays); else a lightning on it goes off first (a mask its blast hits
/// uses the bubble up, and another lightning of the blast may pop it), then a curtain, morph or
/// bomb on it scores once more and comes off, and the bubble empties. Nothing for an empty cell.
void PopBubble(BoardState& board, int cell, PopChain& chain);
/// The blast found from centre: its masks take a hit from centre's bubble (kNoCell: from none,
/// as the laser's beam), then its bubbles join the group, are marked popping, and pop in order.
void PopBlast(BoardState& board, int centre, const BlastEvents& blast, PopChain& chain);
/// A hit on the mask at masked from the bubble at by, which it uses up (kNoCell: a hit that
/// uses no bubble up, the laser's); it counts as a pop and scores as HitMask.
void HitMaskFrom(BoardState& board, int masked, int by, PopChain& chain);

/// Each visible counter of the list counts down: 6..13 show one less, 5 becomes iron.
void CountDown(BoardState& board, const std::vector<int>& counters, ChangedCells& changed);
/// Each visible occupied curtain of the list flips open or closed.
void FlipCurtains(BoardState& board, const std::vector<int>& curtains, ChangedCells& changed);
/// Each visible broken mask of the list comes off: the bubble under it is plain from now on.
void RemoveBrokenMasks(BoardState& board, const std::vector<int>& masks, ChangedCells& changed);

/// Empties every bubble linked by occupied cells neither to the top row nor to a cloud, in cell
/// order, and adds each to dropped.
void DropUnheld(BoardState& board, DropEvents& dropped);
/// Each cloud in the list, in its order, that has no occupied neighbour left drops.
void DropLonelyClouds(BoardState& board, const std::vector<int>& clouds, DropEvents& dropped);
/// Every bubble drops, from the last cell to the first (the rest of a cleared board).
void DropAll(BoardState& board, DropEvents& dropped);

}  // namespace game

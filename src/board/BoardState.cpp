/*
 * Applies the board's rules to plain cell data: matching, popping, blasts, falling, choosing
 * targets and the steps special bubbles take. Cells are addressed by index, eleven to a row, and
 * reach their neighbours through the around list, where kNoCell marks a missing one. Functions
 * change the cells at once and report what happened in lists the caller owns, in order. PopBubble
 * and PopBlast call each other, so one lightning bubble can set off the next, with PopChain
 * carrying the running count, group size and events. Dropped and changed lists are appended to,
 * while blasts, targets and matches start afresh.
 */
#include "board/BoardState.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "board/BubbleKinds.h"
#include "common/GlobalDefine.h"
#include "engine/Random.h"

namespace game {

namespace {

// Recursive over the six neighbours, as deep as the longest chain of bubbles; allocates nothing.
void MarkHeld(BoardState& board, int index) {
  BoardCell& cell = board.cells[static_cast<size_t>(index)];
  // Marked before the recursion, so neighbours do not come back here and a ring of bubbles ends.
  cell.held = true;
  for (int n : cell.around) {
    if (n == BoardCell::kNoCell) continue;
    const BoardCell& next = board.cells[static_cast<size_t>(n)];
    if (next.occupied && !next.held) MarkHeld(board, n);
  }
}

// An empty cell is ignored, which lets callers pass whole index ranges. The bubble's place in the
// list sets its score: with two entries already there, the next is scored as the third. A list
// reused across calls therefore goes on counting.
void Drop(BoardState& board, int index, DropEvents& dropped) {
  BoardCell& cell = board.cells[static_cast<size_t>(index)];
  if (!cell.occupied) return;
  cell.occupied = false;
  dropped.push_back({index, GlobalDefine::GetScore_Drop(static_cast<int>(dropped.size()) + 1)});
}

// A breadth-first search: step 0 holds the start, and each later step the bubbles joined from the
// one before. The added flags keep a bubble from joining twice, and bySecondColor remembers which
// of a duet's colours let it in.
class MatchSearch {
 public:
  MatchSearch(const BoardState& board, int start, int startColor, bool glueAware, MatchSteps& match)
      : board_(board),
        match_(match),
        start_(start),
        startColor_(startColor),
        glueAware_(glueAware) {
    // Steps fill without gaps, so the first empty one means the rest are empty already.
    for (auto& step : match.steps) {
      if (step.empty()) break;
      step.clear();
    }
    match.added.assign(board.cells.size(), false);
    match.bySecondColor.assign(board.cells.size(), false);
    match.total = 0;
    match.steps[0].push_back(start);
    match.added[static_cast<size_t>(start)] = true;
  }

  /// The neighbours of from that the colour reaches join the step.
  void Join(int from, int step, int color) {
    // Run asks for one step past the last when the chain is longer than the steps allow; the
    // search ends there.
    if (step >= MatchSteps::kSteps) return;
    for (int n : board_.cells[static_cast<size_t>(from)].around) {
      if (n == BoardCell::kNoCell) continue;
      const BoardCell& cell = board_.cells[static_cast<size_t>(n)];
      const size_t i = static_cast<size_t>(n);
      if (!cell.occupied || match_.added[i]) continue;
      // Compares with the colour the search started from, not the one being passed on: a glued
      // bubble carrying it in either slot stays out.
      if (glueAware_ && kind1::IsGlued(cell.kind[1]) &&
          (cell.color[0] == startColor_ || cell.color[1] == startColor_))
        continue;
      if (cell.kind[0] != kind0::kNormal && cell.kind[0] != kind0::kDuet) continue;
      // A mask blocks the match, and so does a curtain unless its count is 1, the open state.
      if (cell.kind[1] == kind1::kMask ||
          (cell.kind[1] == kind1::kCurtain && cell.specialCount != 1))
        continue;
      // The second colour is tried first. A duet of 2 and 5 reached by 5 is flagged here, so it
      // passes on 5 and not 2.
      if (cell.kind[0] == kind0::kDuet && cell.color[1] == color)
        match_.bySecondColor[i] = true;
      else if (cell.color[0] != color)
        continue;
      match_.added[i] = true;
      match_.steps[static_cast<size_t>(step)].push_back(n);
    }
  }

  void Run() {
    auto& steps = match_.steps;
    for (int s = 0; s < MatchSteps::kSteps && !steps[static_cast<size_t>(s)].empty(); ++s) {
      // Join adds to the next step only, so this step's list stays put.
      const auto& step = steps[static_cast<size_t>(s)];
      for (int cell : step) Join(cell, s + 1, PassedColor(cell));
      // The start counts too: a start with two matching neighbours gives a total of 3.
      match_.total += static_cast<int>(step.size());
    }
  }

 private:
  int PassedColor(int index) const {
    // The start passes the colour given to the search, which for a rainbow is not the colour
    // stored in its cell.
    if (index == start_) return startColor_;
    const BoardCell& cell = board_.cells[static_cast<size_t>(index)];
    return match_.bySecondColor[static_cast<size_t>(index)] ? cell.color[1] : cell.color[0];
  }

  const BoardState& board_;
  MatchSteps& match_;
  int start_, startColor_;
  bool glueAware_;
};

void FillWebGroup(const BoardState& board, int index, std::vector<int>& group,
                  std::vector<bool>& grouped) {
  // The first cell is accepted untested, as the caller has checked it for a web; neighbours need
  // only be web links. Marking it before the recursion keeps it from being added twice.
  group.push_back(index);
  grouped[static_cast<size_t>(index)] = true;
  for (int n : board.cells[static_cast<size_t>(index)].around) {
    if (n == BoardCell::kNoCell) continue;
    const BoardCell& next = board.cells[static_cast<size_t>(n)];
    if (next.occupied && !grouped[static_cast<size_t>(n)] && kind1::IsWebLink(next.kind[1]))
      FillWebGroup(board, n, group, grouped);
  }
}

// Values of specialCount. A curtain alternates between these two; a mask counts its hits as 0, 1
// and 2, then jumps to kMaskBroken.
constexpr int kCurtainOpen = 1, kCurtainClosed = 0;
constexpr int kMaskBroken = 9, kNoCount = -1;

// Each visible occupied cell of the list whose layer-1 kind passes takes the step.
template <class Pass, class Step>
void ForVisible(BoardState& board, const std::vector<int>& list, ChangedCells& changed, Pass pass,
                Step step) {
  for (int index : list) {
    BoardCell& cell = board.cells[static_cast<size_t>(index)];
    // The list only says where to look: a cell that was emptied, changed kind or lies above the
    // visible range is passed over.
    if (!cell.occupied || index < board.topCellIndex || !pass(cell)) continue;
    step(cell);
    changed.push_back(index);
  }
}

// The index stride of a row, fixed whatever the level's width, so a row's unused columns still
// have cells.
constexpr int kPoolWidth = 11;
// Half the square root of 3: the distance between rows of touching bubbles one unit wide.
constexpr float kRowPitch = 0.866f;
constexpr float kBubbleRadius = 0.5f;
constexpr float kBombRadius = 1.8f;
constexpr float kLightningHalfHeight = 0.25f;

struct Offset {
  float x, y;
};

// Where cell lies from centre, in cells: odd rows sit half a cell to the right.
Offset OffsetFrom(int centre, int cell) {
  // Cell 12 is column 1 of row 1, so from cell 0 it lies at x 1.5 and y -0.866; y falls as rows go
  // down.
  auto x = [](int i) {
    return static_cast<float>(i % kPoolWidth) + (i / kPoolWidth % 2 ? .5f : 0);
  };
  auto y = [](int i) { return -kRowPitch * static_cast<float>(i / kPoolWidth); };
  return {x(cell) - x(centre), y(cell) - y(centre)};
}

void ClearBlast(BlastEvents& blast) {
  blast.maskHits.clear();
  blast.pops.clear();
  blast.stays.clear();
}

bool InLevelColumns(const BoardState& board, int cell) {
  // In a level 9 wide, columns 9 and 10 of each row exist in the array but are no part of play.
  return cell % kPoolWidth < board.gridSizeX;
}

// A bubble in a blast's area: iron and a closed curtain stay, a mask takes a hit, the rest pop.
void Reach(const BoardState& board, int i, BlastEvents& blast) {
  const BoardCell& cell = board.cells[static_cast<size_t>(i)];
  if (!cell.occupied) return;
  // Iron is tested first, so it stays whatever layer it carries.
  if (cell.kind[0] == kind0::kIron ||
      (cell.kind[1] == kind1::kCurtain && cell.specialCount != kCurtainOpen))
    blast.stays.push_back(i);
  else if (cell.kind[1] == kind1::kMask)
    blast.maskHits.push_back(i);
  else
    blast.pops.push_back(i);
}

// The rows within reach of centre's, then each cell of them the area touches, in cell order.
template <class Touches>
void FindBlast(const BoardState& board, int centre, float reach, Touches touches,
               BlastEvents& blast) {
  ClearBlast(blast);
  // Rounded down plus one, so no row in reach is missed; the touches test discards the surplus. A
  // reach of 2.3 gives 3 rows: around cell 60, in row 5, cells 22 to 98 are looked at.
  const int row = centre / kPoolWidth, rows = static_cast<int>(reach / kRowPitch) + 1;
  const int first = std::max(row - rows, 0) * kPoolWidth;
  const int end = std::min((row + rows + 1) * kPoolWidth, static_cast<int>(board.cells.size()));
  // The centre is left out, so what happens to it is up to the caller.
  for (int i = first; i < end; ++i)
    if (i != centre && InLevelColumns(board, i) && touches(OffsetFrom(centre, i)))
      Reach(board, i, blast);
}

// What a pop leaves of a layered bubble, and whether the ice it loses spreads.
struct Peel {
  int before, after;
  bool spreadsIce;
};
// One entry is used per pop. A web over a locked chain becomes the locked chain, then the chain,
// then a bare bubble, which only the fourth pop empties. Glue has no entry, so it does not save
// its bubble.
constexpr Peel kPeels[] = {
    {kind1::kChain, kind1::kNone, false},
    {kind1::kChainLock, kind1::kChain, false},
    {kind1::kWeb, kind1::kNone, false},
    {kind1::kIce, kind1::kNone, true},
    {kind1::kChainOverGlue, kind1::kGlue, false},
    {kind1::kChainLockOverGlue, kind1::kChainOverGlue, false},
    {kind1::kIceOverGlue, kind1::kGlue, true},
    {kind1::kWebOverGlue, kind1::kGlue, false},
    {kind1::kWebOverChain, kind1::kChain, false},
    {kind1::kWebOverChainLock, kind1::kChainLock, false},
    {kind1::kIceOverChain, kind1::kChain, true},
    {kind1::kIceOverChainLock, kind1::kChainLock, true},
};
constexpr int kIceSpread = 2;

bool IceTakes(const BoardCell& cell) {
  // A bubble already due to pop takes no ice, since its pop would then only peel that ice. The
  // range test relies on the order of the kind0 values.
  return cell.occupied && cell.kind[1] == kind1::kNone && !cell.popping &&
         cell.kind[0] >= kind0::kNormal && cell.kind[0] <= kind0::kDuet;
}

void SpreadIce(BoardState& board, int from, ChangedCells& iced) {
  int spread = 0;
  for (int n : board.cells[static_cast<size_t>(from)].around) {
    // Only bubbles that took the ice count, so unsuitable neighbours do not use up the two.
    if (spread == kIceSpread) return;
    if (n == BoardCell::kNoCell) continue;
    BoardCell& cell = board.cells[static_cast<size_t>(n)];
    if (!IceTakes(cell)) continue;
    cell.kind[1] = kind1::kIce;
    iced.push_back(n);
    ++spread;
  }
}

// The candidates from the top of the visible range to last that are not chosen and that take
// passes, then the choice among them.
template <class Takes>
void Choose(BoardState& board, int last, int count, engine::Random& random, Targets& targets,
            Takes takes) {
  targets.candidates.clear();
  targets.chosen.clear();
  last = std::min(last, static_cast<int>(board.cells.size()) - 1);
  for (int i = std::max(board.topCellIndex, 0); i <= last; ++i) {
    const BoardCell& cell = board.cells[static_cast<size_t>(i)];
    if (!cell.chosen && takes(board, cell)) targets.candidates.push_back(i);
  }
  auto& from = targets.candidates;
  // With no more candidates than asked for, all are taken and no random number is drawn.
  if (static_cast<int>(from.size()) <= count) {
    std::swap(from, targets.chosen);  // keeps both lists' storage
  } else {
    for (int k = 0; k < count && !from.empty(); ++k) {
      const auto at = from.begin() + random.Range(0, static_cast<int>(from.size()));
      targets.chosen.push_back(*at);
      // Erasing the drawn one prevents duplicates and keeps the rest in cell order, so the same
      // seed on the same board gives the same choice.
      from.erase(at);
    }
  }
  // The mark keeps a later call from choosing the same cell again; it is lifted when the bubble
  // empties or loses a layer.
  for (int i : targets.chosen) board.cells[static_cast<size_t>(i)].chosen = true;
}

bool ParseKind(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be a number, so "1a" is refused even though its start parses.
  return ec == std::errc{} && end == text.data() + text.size();
}

bool ParseColor(char c, int& out) {
  if (c == 'x') return out = kNoColor, true;
  if (c < '0' || c >= '0' + kColors) return false;
  out = c - '0';
  return true;
}

bool IsPlain(const BoardCell& cell) {
  return cell.occupied && cell.kind[0] == kind0::kNormal && cell.kind[1] == kind1::kNone;
}

// Pays once before the bubble empties, and a bomb or UFO enters the turn's list.
bool ScoresOnceMore(int k1) {
  // The range test relies on the special kinds from kMorph to kUfo being numbered in a row.
  return k1 == kind1::kCurtain || (k1 >= kind1::kMorph && k1 <= kind1::kUfo);
}

void Empty(BoardCell& cell) {
  cell.occupied = false;
  cell.chosen = false;
}

}  // namespace

// A code is seven characters: O for occupied or X for empty, two digits for each kind, then one
// character per colour, x for none. "O0100xx" is an occupied cell of kinds 1 and 0 without
// colours. Everything is parsed into locals first, so a bad code leaves the cell untouched.
bool ReadCellCode(std::string_view code, BoardCell& cell) {
  int k0 = 0, k1 = 0, c0 = 0, c1 = 0;
  if (code.size() != 7 || (code[0] != 'O' && code[0] != 'X') || !ParseKind(code.substr(1, 2), k0) ||
      !ParseKind(code.substr(3, 2), k1) || !ParseColor(code[5], c0) || !ParseColor(code[6], c1))
    return false;
  cell.occupied = code[0] == 'O';
  cell.kind = {k0, k1};
  const bool colored = k0 == kind0::kNormal || k0 == kind0::kDuet;
  // An occupied bubble of an uncoloured kind loses its first colour whatever the code says; an
  // empty cell keeps it.
  cell.color = {cell.occupied && !colored ? kNoColor : c0, c1};
  // Curtains start closed and masks unhit, both stored as 0.
  cell.specialCount = (k1 == kind1::kCurtain || k1 == kind1::kMask) ? 0 : kNoCount;
  return true;
}

void ChoosePlainBubbles(BoardState& board, int count, int exceptColor, engine::Random& random,
                        Targets& targets) {
  Choose(board, board.bottomCellIndex, count, random, targets,
         [exceptColor](const BoardState&, const BoardCell& c) {
           return IsPlain(c) && (exceptColor == kNoColor || c.color[0] != exceptColor);
         });
}

void ChooseBlanks(BoardState& board, int count, engine::Random& random, Targets& targets) {
  // Looks one level width past the bottom cell, so blanks hanging just under the last bubbles can
  // be chosen. A blank must touch a bubble.
  Choose(board, board.bottomCellIndex + board.gridSizeX, count, random, targets,
         [](const BoardState& b, const BoardCell& c) {
           if (c.occupied) return false;
           for (int n : c.around)
             if (n != BoardCell::kNoCell && b.cells[static_cast<size_t>(n)].occupied) return true;
           return false;
         });
}

bool PeelLayer(BoardState& board, int cell, ChangedCells& iced) {
  int& k1 = board.cells[static_cast<size_t>(cell)].kind[1];
  for (const Peel& peel : kPeels) {
    if (peel.before != k1) continue;
    k1 = peel.after;
    if (peel.spreadsIce) SpreadIce(board, cell, iced);
    // Returning at the first entry that fits keeps one call to one layer, as the new kind may have
    // an entry of its own.
    return true;
  }
  return false;
}

int HitMask(BoardState& board, int masked) {
  int& hits = board.cells[static_cast<size_t>(masked)].specialCount;
  // Worked out before the count moves: successive hits pay 10, 20 and 30. The third sets the count
  // to 9, so further hits pay 100 and change nothing.
  const int points = hits * 10 + 10;  // 100 once broken
  if (hits < 2)
    ++hits;
  else if (hits == 2)
    hits = kMaskBroken;
  return points;
}

// Takes at most one neighbour, the first bare one in around order, and returns its cell, or
// kNoCell when there is none or the given cell has no web.
int SpreadWeb(BoardState& board, int web) {
  const BoardCell& from = board.cells[static_cast<size_t>(web)];
  if (!from.occupied || !kind1::IsWeb(from.kind[1])) return BoardCell::kNoCell;
  for (int n : from.around) {
    if (n == BoardCell::kNoCell) continue;
    BoardCell& cell = board.cells[static_cast<size_t>(n)];
    if (!cell.occupied || cell.kind[1] != kind1::kNone || cell.kind[0] < kind0::kNormal ||
        cell.kind[0] > kind0::kIron)
      continue;
    cell.kind[1] = kind1::kWeb;
    return n;
  }
  return BoardCell::kNoCell;
}

void GlueBubble(BoardState& board, int cell) {
  // Overwrites whatever layer is there without a test, so the caller must pick a bubble whose
  // layer may be lost.
  board.cells[static_cast<size_t>(cell)].kind[1] = kind1::kGlue;
}

int OtherColor(engine::Random& random, int other) {
  // Draws from one colour fewer and steps over the excluded one, so the others stay equally
  // likely: without 2, a draw of 1 stays 1 and a draw of 2 becomes 3.
  const int c = random.Range(0, kColors - 1);
  return c >= other ? c + 1 : c;
}

bool Recolor(BoardState& board, int cell, int first, int second) {
  BoardCell& bubble = board.cells[static_cast<size_t>(cell)];
  if (bubble.color[0] == kNoColor) return false;
  bubble.color[0] = first;
  // Without a second colour, the kind and the old second colour stay as they were, so a duet
  // remains a duet.
  if (second == kNoColor) return true;
  bubble.color[1] = second;
  bubble.kind[0] = kind0::kDuet;
  return true;
}

bool RecolorAtRandom(BoardState& board, int cell, bool duet, engine::Random& random) {
  const int now = board.cells[static_cast<size_t>(cell)].color[0];
  if (now == kNoColor) return false;
  const int first = OtherColor(random, now);
  // The second colour differs from the new first one but may be the colour the bubble had before.
  return Recolor(board, cell, first, duet ? OtherColor(random, first) : kNoColor);
}

void RecolorAround(BoardState& board, int centre, engine::Random& random, ChangedCells& recolored) {
  for (int n : board.cells[static_cast<size_t>(centre)].around)
    if (n != BoardCell::kNoCell && IsPlain(board.cells[static_cast<size_t>(n)]) &&
        RecolorAtRandom(board, n, false, random))
      recolored.push_back(n);
}

void PlaceUfoBubble(BoardState& board, int cell, int first, int second) {
  BoardCell& bubble = board.cells[static_cast<size_t>(cell)];
  bubble.occupied = true;
  bubble.color = {first, second};
  bubble.kind = {second == kNoColor ? kind0::kNormal : kind0::kDuet, kind1::kNone};
  // Wipes any count an earlier curtain or mask left in the cell.
  bubble.specialCount = kNoCount;
}

void FindBombBlast(const BoardState& board, int centre, BlastEvents& blast) {
  // Two circles touch when their centres are at most the sum of their radii apart, here 2.3. That
  // takes in the two rings around the centre, at distances up to 2, and leaves out the third,
  // which begins at about 2.65.
  constexpr float reach = kBombRadius + kBubbleRadius;
  FindBlast(
      board, centre, reach, [](Offset d) { return d.x * d.x + d.y * d.y <= reach * reach; }, blast);
}

void FindLightningBlast(const BoardState& board, int centre, BlastEvents& blast) {
  // Three level widths in all, so the box spans the row from whichever column it starts. Its
  // height reaches only that row: the next one is 0.866 away, 0.616 beyond the box and more than a
  // bubble's radius.
  const float halfWidth = 1.5f * static_cast<float>(board.gridSizeX);
  FindBlast(
      board, centre, kLightningHalfHeight + kBubbleRadius,
      [halfWidth](Offset d) {
        // The nearest point of the box to the bubble's centre lies within its radius.
        const float x = std::max(std::abs(d.x) - halfWidth, 0.f);
        const float y = std::max(std::abs(d.y) - kLightningHalfHeight, 0.f);
        return x * x + y * y <= kBubbleRadius * kBubbleRadius;
      },
      blast);
}

void HitMaskFrom(BoardState& board, int masked, int by, PopChain& chain) {
  ++chain.pops;
  chain.events.push_back({PopEvent::kMaskHit, masked, HitMask(board, masked), by});
  // The bubble that struck the mask is used up. For a lightning blast that is the lightning's own
  // cell, which PopBubble checks for afterwards.
  if (by != BoardCell::kNoCell) board.cells[static_cast<size_t>(by)].occupied = false;
}

void PopBlast(BoardState& board, int centre, const BlastEvents& blast, PopChain& chain) {
  for (int masked : blast.maskHits) HitMaskFrom(board, masked, centre, chain);
  // The group grows before the first pop, so each bubble of the blast is scored against the full
  // size.
  chain.groupSize += static_cast<int>(blast.pops.size());
  // All are marked before any pops, or ice shed by the first could freeze one still waiting its
  // turn.
  for (int i : blast.pops) board.cells[static_cast<size_t>(i)].popping = true;
  for (int i : blast.pops) PopBubble(board, i, chain);
}

void PopBubble(BoardState& board, int index, PopChain& chain) {
  BoardCell& cell = board.cells[static_cast<size_t>(index)];
  // A nested blast may already have emptied a cell that an outer list still names.
  if (!cell.occupied) return;
  ++chain.pops;
  const int points = GlobalDefine::GetScore_Pop(chain.pops, chain.groupSize, chain.combo);
  chain.iced.clear();
  if (PeelLayer(board, index, chain.iced)) {
    for (int i : chain.iced) chain.events.push_back({PopEvent::kIced, i});
    // The bubble survives with a layer less, so it may be chosen as a target again.
    cell.chosen = false;
    chain.events.push_back({PopEvent::kPeeled, index, points});
    return;
  }
  if (cell.kind[1] == kind1::kLightning) {
    // Cleared before the blast: another lightning in the row can reach back here and must find an
    // ordinary bubble, or the two would set each other off without end.
    cell.kind[1] = kind1::kNone;
    chain.events.push_back({PopEvent::kLightning, index});
    // Each nesting level has its own lists, because the outer PopBlast is still walking through
    // its own.
    if (chain.blasts.size() <= chain.depth) chain.blasts.resize(chain.depth + 1);
    BlastEvents& blast = chain.blasts[chain.depth++];  // a deque: it stays put as blasts grows
    FindLightningBlast(board, index, blast);
    PopBlast(board, index, blast, chain);
    --chain.depth;
    chain.events.push_back({PopEvent::kLightningDone, index});
    // A mask hit or a nested blast has emptied the cell; going on would report it twice.
    if (!cell.occupied) return;
  }
  if (ScoresOnceMore(cell.kind[1])) {
    // Sent before the layer is cleared, since the event carries its kind. The same points come
    // again with kEmptied below.
    chain.events.push_back({PopEvent::kSpecial, index, points, BoardCell::kNoCell, cell.kind[1]});
    cell.kind[1] = kind1::kNone;
  }
  Empty(cell);
  chain.events.push_back({PopEvent::kEmptied, index, points});
}

void FindBeam(const BoardState& board, engine::Vec2 from, engine::Vec2 direction,
              engine::Vec2 halfSize, BlastEvents& beam) {
  ClearBlast(beam);
  // The box is centred on from, with halfSize.x across the direction and halfSize.y along it. The
  // direction must have length 1, or the projections below are no longer distances in cells.
  const engine::Vec2 across{direction.y, -direction.x};
  const int count = static_cast<int>(board.cells.size());
  for (int i = 0; i < count; ++i) {
    if (!InLevelColumns(board, i)) continue;
    const Offset o = OffsetFrom(0, i);
    const engine::Vec2 d{o.x - from.x, o.y - from.y};
    // The nearest point of the box to the bubble's centre lies within its radius.
    const float x = std::max(std::abs(engine::Vec2::Dot(d, across)) - halfSize.x, 0.f);
    // A bubble 2 along a box of half length 1.6 is 0.4 past its end, within the radius of 0.5, so
    // it is hit if it is level with the box across.
    const float y = std::max(std::abs(engine::Vec2::Dot(d, direction)) - halfSize.y, 0.f);
    if (x * x + y * y <= kBubbleRadius * kBubbleRadius) Reach(board, i, beam);
  }
}

void FindWebGroups(const BoardState& board, int maxGroups, WebGroups& webs) {
  if (static_cast<int>(webs.groups.size()) < maxGroups)
    webs.groups.resize(static_cast<size_t>(maxGroups));
  // Clears the groups beyond maxGroups too, so lists left from an earlier search do not linger
  // past count.
  for (auto& group : webs.groups) group.clear();
  webs.grouped.assign(board.cells.size(), false);
  webs.count = 0;
  const int count = static_cast<int>(board.cells.size());
  for (int i = 0; i < count; ++i) {
    const BoardCell& cell = board.cells[static_cast<size_t>(i)];
    if (!cell.occupied || webs.grouped[static_cast<size_t>(i)] || !kind1::IsWeb(cell.kind[1]))
      continue;
    // Further webs are left ungrouped once the limit is reached.
    if (webs.count >= maxGroups) break;
    FillWebGroup(board, i, webs.groups[static_cast<size_t>(webs.count)], webs.grouped);
    ++webs.count;
  }
}

void CountDown(BoardState& board, const std::vector<int>& counters, ChangedCells& changed) {
  ForVisible(
      board, counters, changed, [](const BoardCell& c) { return kind1::IsCounter(c.kind[1]); },
      [](BoardCell& c) {
        // The kind itself is the counter, which needs the counter kinds to be numbered in a row.
        // One two above kCounterFirst turns to iron on the third call.
        if (c.kind[1] != kind1::kCounterFirst) return void(--c.kind[1]);
        c.kind = {kind0::kIron, kind1::kNone};
        c.color[0] = -1;  // iron has no colour
      });
}

void FlipCurtains(BoardState& board, const std::vector<int>& curtains, ChangedCells& changed) {
  ForVisible(
      board, curtains, changed, [](const BoardCell& c) { return c.kind[1] == kind1::kCurtain; },
      [](BoardCell& c) {
        c.specialCount = c.specialCount == kCurtainOpen ? kCurtainClosed : kCurtainOpen;
      });
}

void RemoveBrokenMasks(BoardState& board, const std::vector<int>& masks, ChangedCells& changed) {
  ForVisible(
      board, masks, changed,
      [](const BoardCell& c) { return c.kind[1] == kind1::kMask && c.specialCount == kMaskBroken; },
      [](BoardCell& c) {
        // Only the mask goes; the bubble under it keeps its kind and colours.
        c.kind[1] = kind1::kNone;
        c.specialCount = kNoCount;
      });
}

std::array<int, 6> HoneycombNeighbours(int cell, int lastRow, int cellCount) {
  constexpr int kWidth = 11;
  const int row = cell / kWidth, column = cell % kWidth, p = row % 2;
  auto at = [&](bool present, int index) {
    return present && index >= 0 && index < cellCount ? index : BoardCell::kNoCell;
  };
  const bool notLast = row < lastRow, notFirst = row >= 1;
  // Even rows lack left diagonals in column 0, odd rows right diagonals in column 10, because odd
  // rows sit half a cell to the right.
  const bool leftDiagonal = !(p == 0 && column == 0), rightDiagonal = !(p == 1 && column >= 10);
  // The order is left, right, lower left, lower right, upper left, upper right. Cell 12, in an odd
  // row, gets 11, 13, 23, 24, 1 and 2.
  return {at(column >= 1, cell - 1),
          at(column <= 9, cell + 1),
          at(notLast && leftDiagonal, cell + 10 + p),
          at(notLast && rightDiagonal, cell + 11 + p),
          at(notFirst && leftDiagonal, cell - 12 + p),
          at(notFirst && rightDiagonal, cell - 11 + p)};
}

void FindMatch(const BoardState& board, int start, bool glueAware, MatchSteps& match) {
  // A duet as the start matches by its first colour only.
  MatchSearch search(board, start, board.cells[static_cast<size_t>(start)].color[0], glueAware,
                     match);
  search.Run();
}

void FindRainbowMatch(const BoardState& board, int start, MatchSteps& match) {
  // The rainbow passes on each colour in turn and ends on the last.
  MatchSearch search(board, start, kColors - 1, false, match);
  // These neighbours share step 0 with the rainbow, and each then spreads its own colour in Run.
  // Colours are tried from 0 up, so a duet joins on the lower of its two.
  for (int color = 0; color < kColors; ++color) search.Join(start, 0, color);
  search.Run();
}

void DropUnheld(BoardState& board, DropEvents& dropped) {
  auto& cells = board.cells;
  for (BoardCell& cell : cells) cell.held = false;
  const int count = static_cast<int>(cells.size());
  // The first row hangs from the roof, and whatever connects to it is held.
  for (int i = 0; i < count && i < board.gridSizeX; ++i)
    if (cells[static_cast<size_t>(i)].occupied && !cells[static_cast<size_t>(i)].held)
      MarkHeld(board, i);
  // A cloud holds what hangs on it, roof or no roof.
  for (int i = 0; i < count; ++i) {
    const BoardCell& cell = cells[static_cast<size_t>(i)];
    if (cell.occupied && cell.kind[0] == kind0::kCloud) MarkHeld(board, i);
  }
  // Goes down in cell order, so upper bubbles enter the list first and lower ones get the later
  // places in the scoring.
  for (int i = 0; i < count; ++i)
    if (!cells[static_cast<size_t>(i)].held) Drop(board, i, dropped);
}

// Needed beside DropUnheld, which treats each cloud as its own support and so would leave one
// hanging with nothing around it.
void DropLonelyClouds(BoardState& board, const std::vector<int>& clouds, DropEvents& dropped) {
  for (int index : clouds) {
    const BoardCell& cloud = board.cells[static_cast<size_t>(index)];
    if (!cloud.occupied || cloud.kind[0] != kind0::kCloud) continue;
    bool alone = true;
    for (int n : cloud.around)
      alone = alone && (n == BoardCell::kNoCell || !board.cells[static_cast<size_t>(n)].occupied);
    if (alone) Drop(board, index, dropped);
  }
}

void DropAll(BoardState& board, DropEvents& dropped) {
  // Starts at the last cell, so the bottom row falls first, held or not.
  for (int i = static_cast<int>(board.cells.size()) - 1; i >= 0; --i) Drop(board, i, dropped);
}

}  // namespace game

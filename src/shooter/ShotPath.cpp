#include "shooter/ShotPath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace game {

namespace {

using engine::Vec2;

constexpr float kBubbleRadius = 0.5f;
/// Centres of the shot and a cell this close touch: two bubbles' radii.
constexpr float kTouch = 2 * kBubbleRadius;
/// Contacts count up to this gap, so a path that just grazes a cell still touches it.
constexpr float kContactGap = 10 * FLT_EPSILON;
/// Each piece is looked along from just past its start, so a piece that starts on a wall does
/// not meet that wall again, and only this far.
constexpr float kLookOffset = 0.001f;
constexpr float kReach = 1000;
/// The settling cell is looked for in rings around the probe point, widening by a step, and in
/// pool order within a ring, so the choice never depends on anything but the board.
constexpr float kFirstRing = 0.2f;
constexpr float kRingStep = 0.01f;
constexpr int kRings = 200;
constexpr float kInfinite = std::numeric_limits<float>::infinity();

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

struct Hit {
  float part = kInfinite;  // along the look from p1 to p2, 0 to 1
  int cell = -1;           // pool index, ShotPath::kRoof, or -1 for a wall
  Vec2 centre;
};

// The part of the look from p1 to p2 where it enters the circle; none when it misses it.
std::optional<float> EnterCircle(Vec2 p1, Vec2 p2, Vec2 centre) {
  Vec2 s = p1 - centre;
  float b = Dot(s, s) - kBubbleRadius * kBubbleRadius;
  Vec2 r = p2 - p1;
  float c = Dot(s, r);
  float rr = Dot(r, r);
  float sigma = c * c - rr * b;
  if (sigma < 0 || rr < FLT_EPSILON) return std::nullopt;
  float a = -(c + std::sqrt(sigma));
  if (a < 0 || a > rr) return std::nullopt;
  return a / rr;
}

bool Inside(Vec2 point, Vec2 centre) {
  return (point - centre).Length() - kBubbleRadius < kContactGap;
}

// Every bubble the shot can stop against, the roof's after the cells'.
template <class Each>
void ForEachBubble(const ShotBoard& board, Each&& each) {
  for (size_t n = 0; n < board.cells.size(); ++n)
    if (board.cells[n] == ShotBoard::Cell::kOccupied) each(int(n), board.centres[n]);
  for (Vec2 centre : board.roof) each(ShotPath::kRoof, centre);
}

// The first bubble on the look from p1 to p2; a look that starts inside one meets it at once.
// Bubbles well off the line, or beyond the nearest met so far, are passed over unmeasured.
Hit FirstBubble(const ShotBoard& board, Vec2 p1, Vec2 p2) {
  constexpr float kMargin = kBubbleRadius + 0.01f;
  const Vec2 along = (p2 - p1).Normalized();
  const float reach = (p2 - p1).Length();
  Hit first;
  ForEachBubble(board, [&](int cell, Vec2 centre) {
    const Vec2 offset = centre - p1;
    const float ahead = Dot(offset, along);
    if (std::abs(offset.x * along.y - offset.y * along.x) > kMargin || ahead < -kMargin ||
        ahead - kMargin > reach * std::min(first.part, 1.f))
      return;
    std::optional<float> part = Inside(p1, centre) ? 0.f : EnterCircle(p1, p2, centre);
    if (part && *part < first.part) first = {*part, cell, centre};
  });
  return first;
}

// Where the look from p1 to p2 meets the wall it heads for.
Hit WallAhead(const ShotBoard& board, Vec2 p1, Vec2 p2) {
  float dx = p2.x - p1.x;
  if (dx == 0) return {};
  float wall = dx > 0 ? board.rightWall : board.leftWall;
  float part = (wall - p1.x) / dx;
  if (part < 0 || part > 1) return {};
  return {part, -1, {}};
}

Vec2 PointOn(Vec2 p1, Vec2 p2, float part) {
  return p1 * (1 - part) + p2 * part;
}

// The first ring around the probe that reaches a cell at this distance.
int RingOf(float distance) {
  auto reaches = [&](int ring) {
    return distance - kBubbleRadius - (kFirstRing + kRingStep * ring) < kContactGap;
  };
  int ring = std::max(0, int((distance - kBubbleRadius - kFirstRing) / kRingStep) - 1);
  while (ring < kRings && !reaches(ring)) ++ring;
  return ring;
}

// The empty cell the shot settles in after stopping against the bubble at bubbleCentre: the one
// nearest (by rings) to the probe, that centre mirrored through the stop point (half a cell
// back towards the shot), among the cells the shot touched on its way there.
int SettlingCell(const ShotBoard& board, const ShotPath& path, Vec2 bubbleCentre) {
  const Vec2 probe = path.stopPoint * 2 - bubbleCentre;
  const float stop = path.StopDistance();
  int best = -1, bestRing = kRings;
  for (size_t n = 0; n < board.cells.size(); ++n) {
    if (board.cells[n] != ShotBoard::Cell::kEmpty) continue;
    int ring = RingOf((board.centres[n] - probe).Length());
    if (ring >= bestRing || !path.FirstTouch(board.centres[n], stop)) continue;
    best = int(n);
    bestRing = ring;
  }
  return best;
}

}  // namespace

float ShotPath::StopDistance() const {
  float distance = 0;
  for (const ShotSegment& segment : segments) distance += segment.length.value_or(kInfinite);
  return stopCell == -1 ? kInfinite : distance;
}

ShotPath::Place ShotPath::At(float distance) const {
  if (segments.empty()) return {{}, {0, 1}};
  for (size_t i = 0; i + 1 < segments.size(); ++i) {
    const ShotSegment& segment = segments[i];
    const float length = segment.length.value_or(kInfinite);
    if (distance <= length)
      return {segment.start + segment.direction * distance, segment.direction};
    distance -= length;
  }
  const ShotSegment& last = segments.back();
  return {last.start + last.direction * distance, last.direction};
}

std::optional<float> ShotPath::FirstTouch(Vec2 centre, float upTo) const {
  float travelled = 0;
  for (size_t i = 0; i < segments.size() && travelled <= upTo; ++i) {
    const ShotSegment& segment = segments[i];
    bool last = i + 1 == segments.size();
    float length = last ? kInfinite : segment.length.value_or(kInfinite);
    // Where the centre line first comes within touching distance of the cell.
    Vec2 m = segment.start - centre;
    float md = Dot(m, segment.direction);
    float gap = Dot(m, m) - kTouch * kTouch;
    float along = 0;
    if (gap > 2 * kTouch * kContactGap) {
      float disc = md * md - gap + 2 * kTouch * kContactGap;
      if (disc < 0) {
        travelled += length;
        continue;
      }
      along = -md - std::sqrt(disc);
    }
    if (along >= 0 && along <= length && travelled + along <= upTo) return travelled + along;
    travelled += length;
  }
  return std::nullopt;
}

ShotPath TraceShot(const ShotBoard& board, Vec2 origin, Vec2 direction, int segmentCount) {
  ShotPath path;
  TraceShot(board, origin, direction, segmentCount, path);
  return path;
}

void TraceShot(const ShotBoard& board, Vec2 origin, Vec2 direction, int segmentCount,
               ShotPath& path) {
  path.segments.clear();
  path.stopCell = path.target = -1;
  path.stopPoint = {};
  Vec2 start = origin;
  Vec2 heading = direction;
  for (int i = 0; i < segmentCount; ++i) {
    ShotSegment segment{start, heading, std::nullopt, false};
    const Vec2 p1 = start + heading * kLookOffset;
    const Vec2 p2 = p1 + heading.Normalized() * kReach;
    Hit wall = WallAhead(board, p1, p2);
    Hit bubble = FirstBubble(board, p1, p2);
    const Hit& first = bubble.part < wall.part ? bubble : wall;
    if (first.part != kInfinite)
      segment.length = Vec2::Distance(start, PointOn(p1, p2, first.part));
    segment.stops = &first == &bubble && bubble.part != kInfinite;
    path.segments.push_back(segment);
    if (segment.stops) {
      path.stopCell = bubble.cell;
      path.stopPoint = PointOn(p1, p2, bubble.part);
      path.target = SettlingCell(board, path, bubble.centre);
      break;
    }
    if (wall.part == kInfinite) break;  // nothing ahead to bounce off
    start = PointOn(p1, p2, wall.part);
    heading = {-heading.x, heading.y};
  }
}

}  // namespace game

#pragma once
// The codes of what a cell holds: the kind of bubble (layer 0), what lies on it (layer 1) and
// the shooter's item numbers.

namespace game {

// Layer-0 kinds (what the bubble is).
namespace kind0 {
constexpr int kNormal = -1, kStone = 0, kIron = 1, kDuet = 2, kBlackHole = 3, kCloud = 4;
}
// Layer-1 kinds (what lies on the bubble).
namespace kind1 {
constexpr int kNone = -1, kChain = 0, kChainLock = 1, kGlue = 2, kWeb = 3, kIce = 4;
constexpr int kCounterFirst = 5, kCounterLast = 13, kLightning = 14;
constexpr int kChainOverGlue = 15, kChainLockOverGlue = 16, kIceOverGlue = 17, kWebOverGlue = 18;
constexpr int kWebOverChain = 19, kWebOverChainLock = 20, kIceOverChain = 21;
constexpr int kIceOverChainLock = 22;
constexpr int kCurtain = 23, kMask = 24, kMorph = 25, kMorphBomb = 26, kGlueBomb = 27;
constexpr int kColorBomb = 28, kUfo = 29;
constexpr int kCount = 30;

constexpr bool IsCounter(int k) {
  return k >= kCounterFirst && k <= kCounterLast;
}
/// Glue, alone or under a chain, ice or web.
constexpr bool IsGlued(int k) {
  return k == kGlue || (k >= kChainOverGlue && k <= kWebOverGlue);
}
/// Web, alone or over glue, a chain or a chain lock.
constexpr bool IsWeb(int k) {
  return k == kWeb || k == kWebOverGlue || k == kWebOverChain || k == kWebOverChainLock;
}
/// Webs a web group floods through: those that do not sit on a chain.
constexpr bool IsWebLink(int k) {
  return k == kWeb || k == kWebOverGlue || k == kWebOverChainLock;
}
/// Chain kinds whose pop plays the chain sound.
constexpr bool IsChainSound(int k) {
  return k == kChain || k == kChainLock || k == kChainOverGlue || k == kChainLockOverGlue ||
         (k >= kWebOverChain && k <= kIceOverChainLock);
}
}  // namespace kind1

// Item numbers of the shooter's boosters.
namespace item {
constexpr int kNone = -1, kBomb = 0, kRainbow = 1, kLightning = 2, kLaser = 3;
}

}  // namespace game

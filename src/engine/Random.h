#pragma once
// The game's random generator (xorshift128). One instance is drawn only where the rules say
// so; cosmetic effects use a generator of their own so drawing never changes the game stream.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 0) { InitState(seed); }

  /// Restarts the sequence: the same seed gives the same draws.
  void InitState(uint32_t seed);
  /// A whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  /// A number in [min, maxInclusive].
  float Range(float min, float maxInclusive);
  /// A number in [0, 1].
  float Value();

 private:
  uint32_t Next();
  uint32_t s_[4];
};

}  // namespace engine

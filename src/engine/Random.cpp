#include "engine/Random.h"

#include <cmath>

namespace engine {

void Random::InitState(uint32_t seed) {
  // Spread the seed over the four words as the Mersenne Twister initialiser does.
  s_[0] = seed;
  for (int i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + i;
}

uint32_t Random::Next() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
  return static_cast<float>((Next() & 0x7FFFFF) / static_cast<double>(0x7FFFFF));
}

// std::lerp: min + (max - min) * t overshoots max by rounding and overflows on wide ranges.
float Random::Range(float min, float maxInclusive) {
  return std::lerp(min, maxInclusive, Value());
}

}  // namespace engine

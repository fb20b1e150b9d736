#include <cmath>

#include "common/GlobalDefine.h"

namespace game {

int GlobalDefine::GetScore_Pop(int /*popCount*/, int cellPopCount, int comboCount) {
  // Single precision on purpose: the published point table was computed that way.
  const int n = cellPopCount;
  if (n == 0) return 0;
  float comboFactor = 1.f + 0.1f * std::pow(static_cast<float>(comboCount - 1), 1.2f);
  float points = comboFactor * static_cast<float>(10 * ((n - 1) * (n - 2) / 2) + 20) / n;
  return std::isfinite(points) ? static_cast<int>(points) : 0;
}

int GlobalDefine::GetScore_Drop(int /*dropCount*/) {
  return 100;
}

int GlobalDefine::GetScore_RemainMove() {
  return 500;
}

float GlobalDefine::IncreaseGage_Bomb() {
  return 0.05f;
}

}  // namespace game

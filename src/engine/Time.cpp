/*
 * Advances game and real time by one fixed frame, and reads the current UTC moment from the system
 * clock or from a virtual start plus the seconds added by Advance.
 */
#include "engine/Time.h"

#include <chrono>
#include <cmath>

namespace engine {

void Time::AdvanceFrame() {
  ++frameCount_;
  deltaTime_ = static_cast<float>(kFrameSeconds * timeScale_);
  gameTime_ += deltaTime_;
  realTime_ += kFrameSeconds;
}

int64_t WallClock::NowUtcMicros() const {
  if (virtualStart_)
    return *virtualStart_ + static_cast<int64_t>(std::llround(virtualElapsed_ * 1e6));
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::Advance(double seconds) {
  if (virtualStart_) virtualElapsed_ += seconds;
}

}  // namespace engine

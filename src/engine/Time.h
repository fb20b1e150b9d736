#pragma once
// Frame timing and the wall clock.

#include <cstdint>
#include <optional>

namespace engine {

/// Logic frames run at a fixed 60 Hz. Game time is real frame time scaled by timeScale
/// (0 pauses game time, physics and game-time waits); real time is never scaled.
class Time {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  int64_t FrameCount() const { return frameCount_; }
  /// Game seconds since start (scaled).
  double GameTime() const { return gameTime_; }
  /// Game seconds of the current frame: kFrameSeconds x timeScale.
  float DeltaTime() const { return deltaTime_; }
  /// Real seconds since start (unscaled).
  double RealTime() const { return realTime_; }
  float UnscaledDeltaTime() const { return static_cast<float>(kFrameSeconds); }
  float TimeScale() const { return timeScale_; }
  /// Negative scales count as 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  /// Starts the next logic frame.
  void AdvanceFrame();

 private:
  int64_t frameCount_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  float deltaTime_ = 0;
  float timeScale_ = 1;
};

/// Where "now" comes from: the system clock, or a virtual clock that starts at a set moment
/// and moves only with the logic frames (headless runs and tests).
class WallClock {
 public:
  /// The system clock.
  WallClock() = default;
  /// A virtual clock starting at the given UTC moment (microseconds since 1970-01-01).
  explicit WallClock(int64_t startUtcMicros) : virtualStart_(startUtcMicros) {}

  bool IsVirtual() const { return virtualStart_.has_value(); }
  /// Microseconds since 1970-01-01 UTC.
  int64_t NowUtcMicros() const;
  /// Moves a virtual clock on; the system clock ignores it.
  void Advance(double seconds);
  /// Restarts as a virtual clock at the given moment.
  void SetVirtual(int64_t startUtcMicros) {
    virtualStart_ = startUtcMicros;
    virtualElapsed_ = 0;
  }

 private:
  std::optional<int64_t> virtualStart_;
  double virtualElapsed_ = 0;  // seconds; kept apart so frame steps add up without drift
};

}  // namespace engine

#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Co_Fill() {
//     gauge.SetPercent(0.5f);          // runs at once, inside StartCoroutine
//     co_await WaitSeconds{0.3f};      // game time: stands still while paused
//     co_await Co_Flash();             // nested: the child starts at once, we go on when it ends
//     co_await WaitUntil{[this] { return !isShooting; }};
//   }
//   RoutineHandle fill = StartCoroutine(Co_Fill(), "Fill");
//
// A routine belongs to the component that started it. Only the scheduler resumes routines,
// in step 5 of a frame, and never on another thread. A wait that starts in frame N is first
// looked at in frame N + 1, whichever step of frame N it started in.
//
// Stopping: a stopped routine never resumes; its frame (with every nested child) is freed
// at once, or, when the routine stops itself, at its next wait, which then never ends.
// Routines started with StartCoroutine from inside a routine stand on their own: stopping
// the one that started them does not stop them. A nested child (`co_await Co_Child()`) is
// part of its parent and stops with it.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Time;
class Routine;
class Scheduler;

namespace detail {

struct RoutineState;
struct RoutinePromise;
using RoutineFrame = std::coroutine_handle<RoutinePromise>;

/// What a suspended routine waits for.
struct Wait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Condition };
  Kind kind = Kind::NextFrame;
  double seconds = 0;             // left to wait (GameSeconds, RealSeconds)
  bool (*over)(void*) = nullptr;  // Condition: true when the wait is over
  void* condition = nullptr;      // what `over` looks at
  int64_t frame = 0;              // the frame the wait started in
};

/// Parks the routine on the wait. False (go on at once) when a condition already holds;
/// a routine that was stopped is parked for good.
bool Suspend(RoutineFrame frame, Wait wait);

struct RoutinePromise {
  RoutineState* state = nullptr;  // the routine this frame runs in
  RoutineFrame parent;            // the frame awaiting this one; none for the outermost

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineFrame frame) const noexcept;
    void await_resume() const noexcept {}
  };

  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  /// An escaping exception is logged with the routine's name and stops the routine.
  void unhandled_exception() noexcept;
};

template <class Pred, bool until>
bool PollCondition(void* pred) {
  return static_cast<bool>((*static_cast<Pred*>(pred))()) == until;
}

}  // namespace detail

/// The coroutine type of a routine. Lazy: it runs once it is started or awaited. Move-only;
/// a routine that is never started is freed with this object.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine other) noexcept {
    std::swap(frame_, other.frame_);
    return *this;
  }
  ~Routine() {
    if (frame_) frame_.destroy();
  }

  /// `co_await child` inside a routine: the child starts at once and the parent goes on in the
  /// same step right after the child ends (at once when the child never waits).
  bool await_ready() const noexcept { return !frame_ || frame_.done(); }
  std::coroutine_handle<> await_suspend(detail::RoutineFrame parent) const noexcept;
  void await_resume() const noexcept {}

 private:
  friend struct detail::RoutinePromise;
  friend class Scheduler;
  explicit Routine(detail::RoutineFrame frame) : frame_(frame) {}

  detail::RoutineFrame frame_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
  return Routine(RoutineFrame::from_promise(*this));
}

/// Resumes in step 5 of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(detail::RoutineFrame f) const { return detail::Suspend(f, {}); }
  void await_resume() const noexcept {}
};

/// Waits the given game seconds, counted over the frames after the one it starts in (so it
/// stands still while timeScale is 0). A wait of 0 or less resumes next frame, paused or not.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(detail::RoutineFrame f) const {
    return detail::Suspend(f, {detail::Wait::Kind::GameSeconds, seconds});
  }
  void await_resume() const noexcept {}
};

/// Like WaitSeconds, in real seconds: timeScale does not matter.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(detail::RoutineFrame f) const {
    return detail::Suspend(f, {detail::Wait::Kind::RealSeconds, seconds});
  }
  void await_resume() const noexcept {}
};

/// Waits until pred() is true, polled once per frame in step 5. When pred() is already true
/// the routine does not wait at all (not even a frame).
template <class Pred>
struct WaitUntil {
  Pred pred;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(detail::RoutineFrame f) {
    return detail::Suspend(
        f, {detail::Wait::Kind::Condition, 0, &detail::PollCondition<Pred, true>, &pred});
  }
  void await_resume() const noexcept {}
};
template <class Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

/// Waits while pred() is true, polled once per frame in step 5. When pred() is already false
/// the routine does not wait at all.
template <class Pred>
struct WaitWhile {
  Pred pred;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(detail::RoutineFrame f) {
    return detail::Suspend(
        f, {detail::Wait::Kind::Condition, 0, &detail::PollCondition<Pred, false>, &pred});
  }
  void await_resume() const noexcept {}
};
template <class Pred>
WaitWhile(Pred) -> WaitWhile<Pred>;

/// Names a started routine. Safe to keep and use after the routine ended; a default handle
/// names no routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  /// True until the routine finishes or is stopped.
  bool IsRunning() const;

 private:
  friend class Scheduler;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

/// Runs the routines of one engine. Components start and stop routines through
/// Component::StartCoroutine / StopCoroutine / StopAllCoroutines.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs the routine at once up to its first wait, owned by owner; `time` is the engine's clock.
  RoutineHandle Start(const Component& owner, const Time& time, Routine routine,
                      std::string_view debugName);
  /// Step 5 of a frame: resumes every routine whose wait is over, in start order. Routines
  /// started during the pass are not resumed in it.
  void Resume(const Time& time);
  /// Stops the routine (and its nested children); a no-op for an ended or default handle.
  void Stop(const RoutineHandle& handle);
  /// Stops every routine owned by the component; none of them resumes again.
  void StopAll(const Component* owner);
  /// Routines that have not ended.
  int RunningCount() const;

 private:
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;  // start order
};

}  // namespace engine

#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Frame steps are floats; a wait that is this close to its end is over.
constexpr double kEpsilon = 1e-5;
}  // namespace

namespace detail {

struct RoutineState {
  RoutineFrame root;     // the outermost frame; owns the nested ones through their awaits
  RoutineFrame current;  // the innermost frame, the one the wait resumes
  const Component* owner = nullptr;
  const Time* time = nullptr;
  std::string name;
  Wait wait;
  bool running = false;  // on the call stack right now: its frames must not be freed yet
  bool ended = false;    // finished or stopped: never resumes

  /// Frees the frames unless they are still executing (then Run frees them).
  void End() {
    ended = true;
    if (!running && root) std::exchange(root, {}).destroy();
  }

  void Run() {
    running = true;
    current.resume();
    running = false;
    if (ended) End();
  }

  /// Counts the frame against the wait; true when it is over.
  bool WaitOver(const Time& clock) {
    if (wait.frame >= clock.FrameCount()) return false;
    switch (wait.kind) {
      case Wait::Kind::NextFrame:
        return true;
      case Wait::Kind::GameSeconds:
        return (wait.seconds -= clock.DeltaTime()) <= kEpsilon;
      case Wait::Kind::RealSeconds:
        return (wait.seconds -= clock.UnscaledDeltaTime()) <= kEpsilon;
      case Wait::Kind::Condition:
        return wait.over(wait.condition);
    }
    return true;
  }
};

bool Suspend(RoutineFrame frame, Wait wait) {
  RoutineState& state = *frame.promise().state;
  if (state.ended) return true;
  if (wait.over && wait.over(wait.condition)) return false;
  wait.frame = state.time->FrameCount();
  state.wait = wait;
  return true;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    RoutineFrame frame) const noexcept {
  RoutinePromise& promise = frame.promise();
  RoutineState& state = *promise.state;
  if (!promise.parent) {
    state.ended = true;
    return std::noop_coroutine();
  }
  state.current = promise.parent;
  if (state.ended) return std::noop_coroutine();
  return promise.parent;
}

void RoutinePromise::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("[Routine] '{}' stopped by an exception: {}", state->name, e.what());
  } catch (...) {
    log::Error("[Routine] '{}' stopped by an unknown exception", state->name);
  }
  state->ended = true;
}

}  // namespace detail

std::coroutine_handle<> Routine::await_suspend(detail::RoutineFrame parent) const noexcept {
  detail::RoutineState& state = *parent.promise().state;
  if (state.ended) return std::noop_coroutine();
  frame_.promise().state = &state;
  frame_.promise().parent = parent;
  state.current = frame_;
  return frame_;
}

bool RoutineHandle::IsRunning() const {
  return state_ && !state_->ended;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (size_t i = 0; i < routines_.size(); ++i) routines_[i]->End();
}

RoutineHandle Scheduler::Start(const Component& owner, const Time& time, Routine routine,
                               std::string_view debugName) {
  if (!routine.frame_) {
    log::Error("[Routine] '{}' not started: the routine was already used", debugName);
    return {};
  }
  auto state = std::make_shared<detail::RoutineState>();
  state->root = state->current = std::exchange(routine.frame_, {});
  state->root.promise().state = state.get();
  state->owner = &owner;
  state->time = &time;
  state->name = debugName;
  routines_.push_back(state);
  state->Run();
  return RoutineHandle(std::move(state));
}

void Scheduler::Resume(const Time& time) {
  // Index loop: routines may start others (appended, not resumed in this pass) or stop any.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineState& routine = *routines_[i];
    if (!routine.ended && routine.WaitOver(time)) routine.Run();
  }
  std::erase_if(routines_, [](const auto& r) { return r->ended && !r->running; });
}

void Scheduler::Stop(const RoutineHandle& handle) {
  if (handle.state_) handle.state_->End();
}

void Scheduler::StopAll(const Component* owner) {
  // Index loop: freeing a frame runs destructors that may start or stop routines.
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->owner == owner && !routines_[i]->ended) routines_[i]->End();
}

int Scheduler::RunningCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->ended; }));
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string_view debugName) {
  if (!node_ || !node_->GetScene() || !node_->ActiveInHierarchy()) {
    log::Warning("[Routine] '{}' not started: node '{}' is not active", debugName,
                 node_ ? node_->Path() : std::string("?"));
    return {};
  }
  return engine().Routines().Start(*this, engine().GetTime(), std::move(routine), debugName);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  engine().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
  engine().Routines().StopAll(this);
}

}  // namespace engine

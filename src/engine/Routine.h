#pragma once
// Timed routines on C++20 coroutines. (Placeholder: the full scheduler replaces this.)

#include <string_view>

namespace engine {

class Component;
class Time;

class Routine {};
class RoutineHandle {};

class Scheduler {
 public:
  /// Step 5 of a frame: resumes every routine whose wait is over.
  void Resume(const Time& time);
  /// Stops every routine owned by the component; none of them resumes again.
  void StopAll(const Component* owner);
};

}  // namespace engine

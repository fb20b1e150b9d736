#pragma once
// Counts heap allocations while a probe is open. Every test program links the counting
// operators new and delete of AllocationCounter.cpp, so any test may include this header.

namespace test_support {

inline bool allocationCounting = false;
inline long allocationCount = 0;

/// Runs f and returns how many times some form of operator new ran meanwhile.
template <class F>
long CountAllocations(F&& f) {
  allocationCount = 0;
  allocationCounting = true;
  f();
  allocationCounting = false;
  return allocationCount;
}

}  // namespace test_support

#pragma once
// Counts heap allocations while a probe is open. Including this header replaces the global
// operator new of the whole test program, so exactly one source file per program includes it.

#include <cstdlib>
#include <new>

namespace test_support {

inline bool allocationCounting = false;
inline long allocationCount = 0;

/// Runs f and returns how many times operator new ran meanwhile (arrays included).
template <class F>
long CountAllocations(F&& f) {
  allocationCount = 0;
  allocationCounting = true;
  f();
  allocationCounting = false;
  return allocationCount;
}

}  // namespace test_support

void* operator new(std::size_t size) {
  if (test_support::allocationCounting) ++test_support::allocationCount;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// malloc pairs with free here, as new pairs with delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

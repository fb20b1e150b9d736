// The test programs' global operator new: counts while a probe of AllocationCounter.h is open.
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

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

// The test programs' counting operator new: every form is counted, and each block goes back
// through the matching delete (the address sanitizer build checks that pairing).

#include <cstdint>
#include <functional>
#include <new>

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/CaseNames.h"

namespace {

struct alignas(64) Wide {
  char bytes[64];
};

// Each block is stored where the compiler cannot see it, so no allocation is folded away.
void* volatile kept = nullptr;
template <class T>
T* Keep(T* p) {
  kept = p;
  return p;
}

struct FormCase {
  const char* name;
  std::function<void()> newAndDelete;
};
using test_support::PrintTo;

class AllocationCounter : public ::testing::TestWithParam<FormCase> {};

TEST_P(AllocationCounter, CountsTheFormOnce) {
  EXPECT_EQ(test_support::CountAllocations(GetParam().newAndDelete), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AllocationCounter,
    ::testing::Values(FormCase{"Plain", [] { delete Keep(new int(1)); }},
                      FormCase{"Array", [] { delete[] Keep(new int[3]); }},
                      FormCase{"Nothrow", [] { delete Keep(new (std::nothrow) int(1)); }},
                      FormCase{"NothrowArray", [] { delete[] Keep(new (std::nothrow) int[3]); }},
                      FormCase{"Aligned",
                               [] {
                                 auto* p = Keep(new Wide);
                                 EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(Wide), 0u);
                                 delete p;
                               }},
                      FormCase{"AlignedArray", [] { delete[] Keep(new Wide[3]); }},
                      FormCase{"AlignedNothrow", [] { delete Keep(new (std::nothrow) Wide); }}),
    test_support::CaseName<FormCase>);

}  // namespace

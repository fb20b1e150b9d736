#pragma once
// Parameterised cases with a `name` are named and printed by it, so the test log shows which
// case ran instead of the bytes of its value. A test file brings both in with
// `using test_support::PrintTo;` in its own namespace and `test_support::CaseName` as the name
// generator.

#include <cctype>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace test_support {

template <class Case>
concept NamedCase = requires(const Case& c) {
  std::string(c.name);
};

/// A test name from the case's name: letters and digits kept, anything else becomes '_'.
template <NamedCase Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

/// The case as the test log prints it.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace test_support

/*
 * Checks how a function's printed signature is reduced to the class and method shown in front of
 * log lines. One test feeds ParseFunctionName literal signatures in several spellings; the other
 * calls LogPrefix from real functions, so it also covers what the building compiler really
 * supplies. The probes sit in a named namespace because that name is part of the expected output.
 */
#include "common/LogPrefix.h"

#include <gtest/gtest.h>

using game::ParseFunctionName;

namespace prefixtest {

struct Probe {
  static std::string Where() { return game::LogPrefix(); }
  std::string InLambda() const {
    // The prefix is asked for inside the lambda, yet must name InLambda, the function around it.
    auto f = [] { return game::LogPrefix(); };
    return f();
  }
};

std::string Free() {
  return game::LogPrefix();
}

}  // namespace prefixtest

// The class is the last scope before the method, without its template arguments. For a free
// function the namespace takes that place, and a global one leaves it empty. Lambda parts are
// dropped back to the enclosing method, so ns::C::L()::<lambda()>::<lambda()> still gives C and L.
TEST(LogPrefix, ParsesCompilerAndDemanglerNames) {
  struct Case {
    const char* pretty;
    const char* className;
    const char* method;
  } cases[] = {
      {"void ns::inner::C::M(int)", "C", "M"},
      {"static int ns::C::S(const std::string&)", "C", "S"},
      {"bool ns::C::operator==(const ns::C&) const", "C", "operator=="},
      {"bool ns::C::operator<(const ns::C&) const", "C", "operator<"},
      {"void ns::C::operator()()", "C", "operator()"},
      {"ns::C::operator bool() const", "C", "operator bool"},
      {"ns::C::C()", "C", "C"},
      {"ns::C::~C()", "C", "~C"},
      {"ns::C::L()::<lambda(int)>", "C", "L"},
      {"ns::C::L()::<lambda()>::<lambda()>", "C", "L"},
      {"U ns::C::T(U) [with U = double]", "C", "T"},
      {"std::vector<int> ns::C::V() const &", "C", "V"},
      {"static X ns::G<X>::N(Y) [with Y = char; X = std::vector<int>]", "G", "N"},
      {"std::map<int, int> ns::G<std::pair<int, int> >::M()", "G", "M"},
      {"void ns::Free()", "ns", "Free"},
      {"void Global()", "", "Global"},
      {"int main()", "", "main"},
      {"main", "", "main"},
      // demangled symbols: no return type, template arguments filled in
      {"ns::C::M(int)", "C", "M"},
      {"double ns::C::T<double>(double)", "C", "T"},
      {"ns::C::L()::{lambda(int)#1}::operator()(int) const", "C", "L"},
      {"(anonymous namespace)::Helper::Run()", "Helper", "Run"},
      {"ns::C::Name[abi:cxx11](int)", "C", "Name"},
      {"ns::C::M(int) [clone .cold]", "C", "M"},
  };
  for (const Case& c : cases) {
    const game::FunctionName f = ParseFunctionName(c.pretty);
    EXPECT_EQ(f.className, c.className) << c.pretty;
    EXPECT_EQ(f.method, c.method) << c.pretty;
  }
}

TEST(LogPrefix, NamesTheCallingFunction) {
  EXPECT_EQ(prefixtest::Probe::Where(), "[Probe.Where] ");
  EXPECT_EQ(prefixtest::Probe().InLambda(), "[Probe.InLambda] ");
  EXPECT_EQ(prefixtest::Free(), "[prefixtest.Free] ");
}

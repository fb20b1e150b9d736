#include "common/LogPrefix.h"

#include <gtest/gtest.h>

using game::LogPrefixOptions;
using game::ParseFunctionName;

namespace prefixtest {

struct Probe {
  static std::string Where(const LogPrefixOptions& options) { return game::LogPrefix(options); }
  std::string InLambda() const {
    auto f = [] { return game::LogPrefix(); };
    return f();
  }
};

// Callers further up must stay real frames: no inlining, no tail calls.
struct Chain {
  static std::string Inner(int frames);
  static std::string Outer(int frames);
  static std::string Leaf(bool outermostFirst);
  static std::string Mid(bool outermostFirst);
  static std::string Top(bool outermostFirst);
};

[[gnu::noinline]] std::string Chain::Inner(int frames) {
  std::string s = game::LogPrefix({.frames = frames});
  asm volatile("" ::: "memory");
  return s;
}
[[gnu::noinline]] std::string Chain::Outer(int frames) {
  std::string s = Inner(frames);
  asm volatile("" ::: "memory");
  return s;
}
[[gnu::noinline]] std::string Chain::Leaf(bool outermostFirst) {
  std::string s = game::CallChain(outermostFirst);
  asm volatile("" ::: "memory");
  return s;
}
[[gnu::noinline]] std::string Chain::Mid(bool outermostFirst) {
  std::string s = Leaf(outermostFirst);
  asm volatile("" ::: "memory");
  return s;
}
[[gnu::noinline]] std::string Chain::Top(bool outermostFirst) {
  std::string s = Mid(outermostFirst);
  asm volatile("" ::: "memory");
  return s;
}

}  // namespace prefixtest

namespace {

// A local symbol is not in the dynamic table, so the frame cannot be named.
[[gnu::noinline]] std::string Hidden() {
  std::string s = prefixtest::Chain::Inner(1);
  asm volatile("" ::: "memory");
  return s;
}

}  // namespace

TEST(LogPrefix, ParsesCompilerAndDemanglerNames) {
  struct Case {
    const char* pretty;
    const char* scope;
    const char* className;
    const char* method;
    const char* signature;
  } cases[] = {
      {"void ns::inner::C::M(int)", "ns::inner::C", "C", "M", "void M(int)"},
      {"static int ns::C::S(const std::string&)", "ns::C", "C", "S",
       "static int S(const std::string&)"},
      {"bool ns::C::operator==(const ns::C&) const", "ns::C", "C",
       "operator==", "bool operator==(const ns::C&) const"},
      {"bool ns::C::operator<(const ns::C&) const", "ns::C", "C", "operator<",
       "bool operator<(const ns::C&) const"},
      {"void ns::C::operator()()", "ns::C", "C", "operator()", "void operator()()"},
      {"ns::C::operator bool() const", "ns::C", "C", "operator bool", "operator bool() const"},
      {"ns::C::C()", "ns::C", "C", "C", "C()"},
      {"ns::C::~C()", "ns::C", "C", "~C", "~C()"},
      {"ns::C::L()::<lambda(int)>", "ns::C", "C", "L", "L()"},
      {"ns::C::L()::<lambda()>::<lambda()>", "ns::C", "C", "L", "L()"},
      {"U ns::C::T(U) [with U = double]", "ns::C", "C", "T", "U T(U)"},
      {"std::vector<int> ns::C::V() const &", "ns::C", "C", "V", "std::vector<int> V() const &"},
      {"static X ns::G<X>::N(Y) [with Y = char; X = std::vector<int>]", "ns::G", "G", "N",
       "static X N(Y)"},
      {"std::map<int, int> ns::G<std::pair<int, int> >::M()", "ns::G", "G", "M",
       "std::map<int, int> M()"},
      {"void ns::Free()", "ns", "ns", "Free", "void Free()"},
      {"void Global()", "", "", "Global", "void Global()"},
      {"int main()", "", "", "main", "int main()"},
      {"main", "", "", "main", "main"},
      // demangled symbols: no return type, template arguments filled in
      {"ns::C::M(int)", "ns::C", "C", "M", "M(int)"},
      {"double ns::C::T<double>(double)", "ns::C", "C", "T", "double T<double>(double)"},
      {"ns::C::L()::{lambda(int)#1}::operator()(int) const", "ns::C", "C", "L", "L()"},
      {"(anonymous namespace)::Helper::Run()", "(anonymous namespace)::Helper", "Helper", "Run",
       "Run()"},
      {"ns::C::Name[abi:cxx11](int)", "ns::C", "C", "Name", "Name(int)"},
      {"ns::C::M(int) [clone .cold]", "ns::C", "C", "M", "M(int)"},
  };
  for (const Case& c : cases) {
    const game::FunctionName f = ParseFunctionName(c.pretty);
    EXPECT_EQ(f.scope, c.scope) << c.pretty;
    EXPECT_EQ(f.className, c.className) << c.pretty;
    EXPECT_EQ(f.method, c.method) << c.pretty;
    EXPECT_EQ(f.signature, c.signature) << c.pretty;
  }
}

TEST(LogPrefix, OptionsShapeThePrefix) {
  const engine::DateTime afternoon(2024, 3, 5, 15, 8, 9, 45);
  const engine::DateTime midnight(2024, 3, 5, 0, 5, 0, 7);
  const std::string signature = "static std::string Where(const game::LogPrefixOptions&)";
  struct Case {
    LogPrefixOptions options;
    std::string prefix;
  } cases[] = {
      {{}, "[Probe.Where] "},
      {{.fullTypeName = true}, "[prefixtest::Probe.Where] "},
      {{.className = false}, "[Where] "},
      {{.fullTypeName = true, .className = false}, "[Where] "},
      {{.signature = true}, "[Probe." + signature + "] "},
      {{.fullTypeName = true, .signature = true}, "[prefixtest::Probe." + signature + "] "},
      {{.className = false, .signature = true}, "[" + signature + "] "},
      {{.time = afternoon}, "<PM 03:08:09.045> [Probe.Where] "},
      {{.time = midnight, .className = false}, "<AM 12:05:00.007> [Where] "},
  };
  for (const Case& c : cases) EXPECT_EQ(prefixtest::Probe::Where(c.options), c.prefix);
  EXPECT_EQ(prefixtest::Probe().InLambda(), "[Probe.InLambda] ");
}

TEST(LogPrefix, NamesCallersFurtherUp) {
  EXPECT_EQ(prefixtest::Chain::Outer(0), "[Chain.Inner] ");
  EXPECT_EQ(prefixtest::Chain::Outer(1), "[Chain.Outer] ");
  EXPECT_EQ(Hidden(), "[Chain.Inner] Failed. (The index is unvaliable.)");

  const std::string tooFar = prefixtest::Chain::Outer(100000);
  const std::string warning = "[Warning] StackTrace.FrameCount = ";
  ASSERT_EQ(tooFar.substr(0, warning.size()), warning);
  EXPECT_GT(std::stoi(tooFar.substr(warning.size())), 3);
}

TEST(LogPrefix, CallChainRunsBothWays) {
  const std::string out = prefixtest::Chain::Top(true);
  EXPECT_TRUE(out.starts_with("[main] → ")) << out;
  EXPECT_TRUE(out.ends_with(" → [Chain.Top] → [Chain.Mid] → [Chain.Leaf]")) << out;

  const std::string in = prefixtest::Chain::Top(false);
  EXPECT_TRUE(in.starts_with("[Chain.Leaf] ← [Chain.Mid] ← [Chain.Top] ← ")) << in;
  EXPECT_TRUE(in.ends_with(" ← [main]")) << in;
}

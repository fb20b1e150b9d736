#include "common/LogPrefix.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

namespace game {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kTimeStamp = "<tt hh:mm:ss.fff> ";

bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The opening bracket of the balanced group that closes at `closer`.
size_t OpenerOf(std::string_view s, size_t closer) {
  const char close = s[closer];
  const char open = close == ')' ? '(' : '<';
  int depth = 0;
  for (size_t i = closer + 1; i-- > 0;) {
    if (s[i] == close) ++depth;
    if (s[i] == open && --depth == 0) return i;
  }
  return npos;
}

// Scans left from `end` (exclusive) over template and parameter groups to the first "::" or
// space outside them; returns the index just after it, or 0.
size_t StartOfPart(std::string_view s, size_t end, bool stopAtScope) {
  for (size_t i = end; i-- > 0;) {
    if (s[i] == '>' || s[i] == ')') {
      i = OpenerOf(s, i);
      if (i == npos) return 0;
    } else if (s[i] == ' ' || (stopAtScope && s[i] == ':' && i > 0 && s[i - 1] == ':')) {
      return i + 1;
    }
  }
  return 0;
}

// Where an operator's name starts ("operator<", "operator()", "operator bool"), else npos.
size_t FindOperator(std::string_view head) {
  for (size_t p = head.find("operator"); p != npos; p = head.find("operator", p + 1)) {
    const bool starts = p == 0 || head[p - 1] == ':' || head[p - 1] == ' ';
    const bool ends = p + 8 < head.size() && !IsIdentifierChar(head[p + 8]);
    if (starts && ends) return p;
  }
  return npos;
}

std::string WithoutTemplateArguments(std::string_view s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '<') ++depth;
    if (depth == 0) out += c;
    if (c == '>' && depth > 0) --depth;
  }
  return out;
}

// The demangler marks names with their ABI ("Name[abi:cxx11]"); the tags are noise here.
std::string WithoutAbiTags(std::string_view s) {
  std::string out(s);
  for (size_t p = out.find("[abi:"); p != std::string::npos; p = out.find("[abi:", p))
    out.erase(p, out.find(']', p) - p + 1);
  return out;
}

std::string_view CutAt(std::string_view s, std::string_view marker) {
  const size_t p = s.find(marker);
  return p == npos ? s : s.substr(0, p);
}

std::string Prefix(const FunctionName& f, const LogPrefixOptions& o) {
  std::string text = o.time ? o.time->ToString(kTimeStamp) : std::string();
  const std::string& type = o.fullTypeName ? f.scope : f.className;
  text += '[';
  if (o.className && !type.empty()) text += type + '.';
  text += (o.signature ? f.signature : f.method) + "] ";
  return text;
}

std::string ChainItem(const FunctionName& f) {
  return "[" + (f.className.empty() ? "" : f.className + ".") + f.method + "]";
}

// Return addresses from the caller of the function that asks, outward. Kept out of line so
// the number of frames to skip is known.
[[gnu::noipa]] std::vector<void*> CallerAddresses() {
  std::vector<void*> frames(256);
  const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
  constexpr int kOwnFrames = 2;  // this function and the one that asks
  frames.resize(static_cast<size_t>(count));
  frames.erase(frames.begin(), frames.begin() + std::min<size_t>(kOwnFrames, frames.size()));
  return frames;
}

std::optional<FunctionName> Resolve(void* returnAddress) {
  Dl_info info{};
  // One byte back: the call itself, not what follows it (which may be another function).
  if (!dladdr(static_cast<char*>(returnAddress) - 1, &info) || !info.dli_sname) return std::nullopt;
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
  return ParseFunctionName(status == 0 ? demangled.get() : info.dli_sname);
}

}  // namespace

FunctionName ParseFunctionName(std::string_view pretty) {
  const std::string untagged = WithoutAbiTags(pretty);
  std::string_view s = untagged;
  for (std::string_view marker : {" [with ", " [clone ", "::<lambda", "::{lambda"})
    s = CutAt(s, marker);

  const size_t close = s.rfind(')');
  const size_t open = close == npos ? npos : OpenerOf(s, close);
  const std::string_view head = open == npos ? s : s.substr(0, open);
  const std::string_view parameters = open == npos ? std::string_view() : s.substr(open);

  const size_t op = FindOperator(head);
  const size_t nameStart = op != npos ? op : StartOfPart(head, head.size(), true);
  const std::string_view name = head.substr(nameStart);
  const bool scoped = nameStart >= 2 && head.substr(nameStart - 2, 2) == "::";
  const size_t scopeStart = scoped ? StartOfPart(head, nameStart - 2, false) : nameStart;

  FunctionName f;
  if (scoped)
    f.scope = WithoutTemplateArguments(head.substr(scopeStart, nameStart - 2 - scopeStart));
  const size_t lastColon = f.scope.rfind("::");
  f.className = lastColon == std::string::npos ? f.scope : f.scope.substr(lastColon + 2);
  f.method = op != npos ? std::string(name) : std::string(CutAt(name, "<"));
  f.signature =
      std::string(head.substr(0, scopeStart)) + std::string(name) + std::string(parameters);
  return f;
}

[[gnu::noinline]] std::string LogPrefix(const LogPrefixOptions& options,
                                        std::source_location where) {
  const FunctionName caller = ParseFunctionName(where.function_name());
  if (options.frames <= 0) return Prefix(caller, options);
  const std::vector<void*> stack = CallerAddresses();
  if (static_cast<size_t>(options.frames) >= stack.size())
    return "[Warning] StackTrace.FrameCount = " + std::to_string(stack.size());
  if (auto f = Resolve(stack[static_cast<size_t>(options.frames)])) return Prefix(*f, options);
  return Prefix(caller, options) + "Failed. (The index is unvaliable.)";
}

[[gnu::noinline]] std::string CallChain(bool outermostFirst) {
  std::vector<std::string> items;
  for (void* address : CallerAddresses()) {
    const std::optional<FunctionName> f = Resolve(address);
    if (!f) continue;
    items.push_back(ChainItem(*f));
    if (f->scope.empty() && f->method == "main") break;
  }
  std::string chain;
  const std::string_view joint = outermostFirst ? " → " : " ← ";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) chain += joint;
    chain += outermostFirst ? items[items.size() - 1 - i] : items[i];
  }
  return chain;
}

}  // namespace game

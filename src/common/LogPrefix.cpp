/*
 * Cuts a function signature, as the compiler prints it, down to class and method.
 * ParseFunctionName drops tags and trailing notes, finds the parameter list, then works leftwards
 * to the name and the scope before it; LogPrefix feeds it the caller's location. Bracket groups
 * are stepped over whole, so spaces and "::" inside them do not end a part.
 */
#include "common/LogPrefix.h"

#include <cctype>

namespace game {
namespace {

constexpr auto npos = std::string_view::npos;

bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The opening bracket of the balanced group that closes at `closer`.
size_t OpenerOf(std::string_view s, size_t closer) {
  const char close = s[closer];
  const char open = close == ')' ? '(' : '<';
  int depth = 0;
  // Starts on the closer itself, which brings the depth to 1; testing before the decrement lets
  // the unsigned index stop after 0.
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
      // Lands on the opener, and the loop's own decrement then moves past it.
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
    // The word may be part of a longer identifier, as in "my_operator" or "operators"; such hits
    // are passed over and the search goes on.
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
    // Depth rises before this test and falls after it, so both brackets are left out too:
    // "A<B<int>>::C" becomes "A::C".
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

}  // namespace

FunctionName ParseFunctionName(std::string_view pretty) {
  const std::string untagged = WithoutAbiTags(pretty);
  std::string_view s = untagged;
  // These tails can hold parentheses of their own, which the search for the last ')' would mistake
  // for the parameter list.
  for (std::string_view marker : {" [with ", " [clone ", "::<lambda", "::{lambda"})
    s = CutAt(s, marker);

  const size_t close = s.rfind(')');
  const size_t open = close == npos ? npos : OpenerOf(s, close);
  const std::string_view head = open == npos ? s : s.substr(0, open);

  // Looked for first, because the brackets of "operator<" or the space in "operator bool" would
  // mislead the leftward scan.
  const size_t op = FindOperator(head);
  const size_t nameStart = op != npos ? op : StartOfPart(head, head.size(), true);
  const std::string_view name = head.substr(nameStart);
  const bool scoped = nameStart >= 2 && head.substr(nameStart - 2, 2) == "::";
  // In "void ns::C::M(int)" the name starts at 12; without stopping at "::" the scan runs back to
  // the space and gives 5, so the scope is "ns::C" and the class "C".
  const size_t scopeStart = scoped ? StartOfPart(head, nameStart - 2, false) : nameStart;

  const std::string scope =
      scoped ? WithoutTemplateArguments(head.substr(scopeStart, nameStart - 2 - scopeStart)) : "";
  const size_t lastColon = scope.rfind("::");
  FunctionName f;
  f.className = lastColon == std::string::npos ? scope : scope.substr(lastColon + 2);
  // An operator keeps its full name, since cutting at '<' would reduce "operator<" to "operator".
  f.method = op != npos ? std::string(name) : std::string(CutAt(name, "<"));
  return f;
}

std::string LogPrefix(std::source_location where) {
  const FunctionName f = ParseFunctionName(where.function_name());
  return "[" + (f.className.empty() ? "" : f.className + ".") + f.method + "] ";
}

}  // namespace game

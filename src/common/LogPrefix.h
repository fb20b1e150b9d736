#pragma once
// Log line prefixes naming the code that writes them: "[Class.Method] ", optionally with a time
// stamp, the namespace-qualified type, the full signature, or a caller further up the stack.
// Frame 0 comes from the compiler (std::source_location); callers further up from the stack
// and the dynamic symbol table, so functions that were inlined or have no exported symbol
// cannot be named there.

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace game {

/// The parts of a function's name as the compiler or the demangler prints it.
struct FunctionName {
  std::string scope;      // "ns::Outer::Class", template arguments dropped; empty when global
  std::string className;  // last part of the scope (for a free function: its namespace)
  std::string method;     // "Method"; inside a lambda, the function that holds it
  std::string signature;  // "void Method(int) const": the name with return type and parameters
};

/// Reads "void ns::C::M(int) const", "ns::C::M(int)", "bool ns::C::operator<(const C&)",
/// "ns::C::M()::<lambda(int)>", "U ns::C::T(U) [with U = int]" and the like; text without a
/// parameter list is taken as a bare name.
FunctionName ParseFunctionName(std::string_view prettyName);

struct LogPrefixOptions {
  std::optional<engine::DateTime> time =
      std::nullopt;           // set: the prefix starts "<tt hh:mm:ss.fff> "
  bool fullTypeName = false;  // "ns::Class" instead of "Class"
  bool className = true;      // false: "[" + method + "] "
  bool signature = false;     // the full signature instead of the method's name
  int frames = 0;             // name a caller this many frames further up
};

/// "[Class.Method] " for the calling function or a caller further up. A stack too short gives
/// "[Warning] StackTrace.FrameCount = " + frames available; a frame without a symbol gives the
/// calling function's prefix + "Failed. (The index is unvaliable.)".
std::string LogPrefix(const LogPrefixOptions& options = {},
                      std::source_location where = std::source_location::current());

/// The named callers from main to the calling function, each "[Class.Method]", joined by " → "
/// (outermost first) or " ← " (innermost first). Frames without a symbol are left out.
std::string CallChain(bool outermostFirst = true);

}  // namespace game

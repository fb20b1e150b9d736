#pragma once
// Log line prefixes naming the code that writes them: "[Class.Method] ", read from the
// compiler's name of the calling function (std::source_location).

#include <source_location>
#include <string>
#include <string_view>

namespace game {

/// The parts of a function's name as the compiler or the demangler prints it.
struct FunctionName {
  std::string className;  // last part of the scope (for a free function: its namespace)
  std::string method;     // "Method"; inside a lambda, the function that holds it
};

/// Reads "void ns::C::M(int) const", "ns::C::M(int)", "bool ns::C::operator<(const C&)",
/// "ns::C::M()::<lambda(int)>", "U ns::C::T(U) [with U = int]" and the like; text without a
/// parameter list is taken as a bare name.
FunctionName ParseFunctionName(std::string_view prettyName);

/// "[Class.Method] " for the calling function ("[Function] " outside any scope).
std::string LogPrefix(std::source_location where = std::source_location::current());

}  // namespace game

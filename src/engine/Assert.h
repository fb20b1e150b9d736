#pragma once
// Checks of what the code takes for granted. A failed check goes to the installed handler:
// by default it logs where and what failed and aborts; tests install one that throws or
// records, so a broken assumption fails the test that broke it.
//
// Check only what must hold whatever the input (a pointer that must be set); bad data from
// files or players is reported and survived, never asserted.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// What failed and where.
struct AssertFailure {
  std::string_view condition;  // the checked expression as written
  std::string_view message;    // why it must hold
  std::string_view file;
  int line = 0;
};

/// "<file>:<line>: check failed: <condition> (<message>)".
std::string Describe(const AssertFailure& failure);

using AssertHandler = std::function<void(const AssertFailure&)>;

/// Installs the handler of failed checks and returns the one it replaces; an empty handler
/// puts back the default. A handler that returns lets the code go on past the check.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Hands the failure to the installed handler.
void AssertFailed(const AssertFailure& failure);

}  // namespace engine

/// Checks the condition; when it is false the handler gets it with the message.
#define PW_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) \
               : ::engine::AssertFailed({#condition, message, __FILE__, __LINE__}))

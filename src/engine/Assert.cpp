/*
 * Routes failed checks to one replaceable handler, which logs and aborts unless another has been
 * installed.
 */
#include "engine/Assert.h"

#include <cstdlib>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

[[noreturn]] void LogAndAbort(const AssertFailure& failure) {
  log::Error(Describe(failure));
  std::abort();
}

AssertHandler& Installed() {
  // Built on first use, so a check that fails during static initialisation still finds a handler.
  static AssertHandler handler = LogAndAbort;
  return handler;
}

}  // namespace

std::string Describe(const AssertFailure& failure) {
  return fmt::format("{}:{}: check failed: {} ({})", failure.file, failure.line, failure.condition,
                     failure.message);
}

AssertHandler SetAssertHandler(AssertHandler handler) {
  // Calling an empty std::function would throw instead of reporting the check.
  if (!handler) handler = LogAndAbort;
  return std::exchange(Installed(), std::move(handler));
}

void AssertFailed(const AssertFailure& failure) {
  Installed()(failure);
}

}  // namespace engine

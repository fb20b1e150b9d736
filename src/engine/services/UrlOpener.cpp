/*
 * Checks links and hands them to a separate opener program. Open filters the URL and calls Launch;
 * the desktop version starts a child process and keeps it in running_ with its outcome. Reap later
 * collects ended children, from Poll, from WaitForLaunched or before the next launch.
 */
#include "engine/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "engine/Log.h"

extern char** environ;

namespace engine {

bool UrlOpener::IsAllowed(std::string_view url) {
  if (std::ranges::any_of(url, [](unsigned char c) { return std::iscntrl(c); })) return false;
  std::string scheme(url.substr(0, url.find(':')));
  if (scheme.size() == url.size()) return false;
  std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool UrlOpener::Open(std::string_view url, Outcome outcome) {
  if (!IsAllowed(url)) {
    log::Warning("[UrlOpener] refused \"{}\": only http, https and mailto links open", url);
  } else if (Launch(std::string(url), outcome)) {
    return true;
  }
  if (outcome) outcome(false);
  return false;
}

bool DesktopUrlOpener::Launch(const std::string& url, Outcome outcome) {
  Reap(false);
  std::string program = program_, argument = url;  // posix_spawnp wants mutable strings
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    log::Error("[UrlOpener] cannot run {} for {}: {}", program_, url, std::strerror(error));
    return false;
  }
  running_.push_back({pid, url, std::move(outcome)});
  return true;
}

DesktopUrlOpener::~DesktopUrlOpener() {
  // Openers that have ended are reaped; nobody is told any more.
  for (const Running& r : running_) waitpid(r.pid, nullptr, WNOHANG);
}

void DesktopUrlOpener::Reap(bool wait) {
  // Told once the list is settled: an outcome may open another link.
  std::vector<std::pair<Outcome, bool>> finished;
  std::erase_if(running_, [&](Running& r) {
    int status = 0;
    // With WNOHANG waitpid returns 0 at once for a running child; with 0 it blocks until that
    // child ends.
    const pid_t ended = waitpid(r.pid, &status, wait ? 0 : WNOHANG);
    if (ended == 0) return false;  // still running
    // An opener killed by a signal, or a waitpid that fails with -1, counts as not opened.
    const bool opened = ended == r.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!opened) log::Error("[UrlOpener] {} could not open {}", program_, r.url);
    finished.emplace_back(std::move(r.outcome), opened);
    return true;
  });
  for (auto& [outcome, opened] : finished)
    if (outcome) outcome(opened);
}

}  // namespace engine

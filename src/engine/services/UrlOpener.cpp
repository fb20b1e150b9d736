#include "engine/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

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

bool UrlOpener::Open(std::string_view url) {
  if (IsAllowed(url)) return Launch(std::string(url));
  log::Warning("[UrlOpener] refused \"{}\": only http, https and mailto links open", url);
  return false;
}

bool DesktopUrlOpener::Launch(const std::string& url) {
  Reap(false);
  std::string program = program_, argument = url;  // posix_spawnp wants mutable strings
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    log::Error("[UrlOpener] cannot run {} for {}: {}", program_, url, std::strerror(error));
    return false;
  }
  running_.push_back(pid);
  return true;
}

void DesktopUrlOpener::Reap(bool wait) {
  std::erase_if(running_,
                [wait](pid_t pid) { return waitpid(pid, nullptr, wait ? 0 : WNOHANG) != 0; });
}

}  // namespace engine

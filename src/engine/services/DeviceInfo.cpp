/*
 * Gathers the facts about a desktop machine once, in the constructor; afterwards only
 * SetScreenSize changes them. The locale comes from the options or the environment and goes
 * through ParseLocale, and the identifier is read from the profile or made anew. Problems with
 * either are logged and replaced by a fallback, so construction carries on.
 */
#include "engine/services/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool IsLetters(std::string_view text) {
  // True for empty text, so callers check the length too.
  return std::ranges::all_of(text, [](unsigned char c) { return std::isalpha(c) != 0; });
}

std::string InCase(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
  }
  return out;
}

std::string_view SystemLocale() {
  // A variable set to an empty string counts as unset, and the search moves on.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "";
}

std::string NewDeviceId() {
  std::random_device entropy;
  std::uniform_int_distribution<uint32_t> word;
  uint32_t w[4] = {word(entropy), word(entropy), word(entropy), word(entropy)};
  // Replaces the top digit of the low half: 0x12345678 becomes 0x12344678, printed as 1234-4678.
  w[1] = (w[1] & 0xFFFF0FFF) | 0x00004000;  // version 4: random
  w[2] = (w[2] & 0x3FFFFFFF) | 0x80000000;  // RFC 4122 variant
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", w[0], w[1] >> 16, w[1] & 0xFFFF,
                     w[2] >> 16, w[2] & 0xFFFF, w[3]);
}

// Checks only the 8-4-4-4-12 shape with hex digits in either case, not the version or variant
// bits.
bool IsDeviceId(std::string_view id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

// The identifier kept in the profile; made (and saved) the first time.
std::string ProfileDeviceId(const fs::path& profileDir) {
  if (profileDir.empty()) return NewDeviceId();
  fs::path file = profileDir / "device-id";
  std::ifstream in(file);
  std::string id;
  if (in && std::getline(in, id) && IsDeviceId(id)) return id;
  if (in.is_open())
    log::Warning("[DeviceInfo] {} holds no device identifier: making a new one", file.string());
  id = NewDeviceId();
  fs::path temp = file;
  // Written beside the real file and renamed over it, so an interrupted write leaves no partial
  // identifier under the final name.
  temp += ".new";
  std::ofstream out(temp);
  out << id << '\n';
  // Closing flushes, so a late write error shows in the stream state before the rename.
  out.close();
  std::error_code ec;
  if (out) fs::rename(temp, file, ec);
  if (!out || ec)
    log::Warning("[DeviceInfo] cannot save the device identifier in {}", file.string());
  return id;
}

}  // namespace

LocaleParts ParseLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  size_t separator = name.find_first_of("_-");
  std::string_view language = name.substr(0, separator);
  std::string_view region = separator == name.npos ? "" : name.substr(separator + 1);
  // "C" is too short and "POSIX" too long, so both give empty parts.
  if (language.size() < 2 || language.size() > 3 || !IsLetters(language)) return {};
  LocaleParts parts{InCase(language, false), ""};
  // Other regions are dropped but the language stays: "zh_Hant_TW" leaves "Hant_TW" as region, so
  // the result is plain "zh".
  if (region.size() == 2 && IsLetters(region)) parts.region = InCase(region, true);
  if (parts.language == "zh" && !parts.region.empty()) {
    bool traditional = parts.region == "TW" || parts.region == "HK" || parts.region == "MO";
    parts.language = traditional ? "zh-Hant" : "zh-Hans";
  }
  return parts;
}

DesktopDeviceInfo::DesktopDeviceInfo(const DesktopDeviceOptions& options) {
  LocaleParts system = ParseLocale(SystemLocale());
  LocaleParts chosen = system;
  if (!options.language.empty()) {
    chosen = ParseLocale(options.language);
    if (chosen.language.empty()) {
      log::Warning("[DeviceInfo] \"{}\" is not a language: using the system's", options.language);
      chosen = system;
    } else if (chosen.region.empty() && !system.region.empty()) {
      // Parsed again rather than just copying the region, because Chinese needs it to pick a
      // script: "zh" on a TW system becomes "zh-Hant" with region TW.
      chosen = ParseLocale(chosen.language + "_" + system.region);
    }
  }
  facts_.language = chosen.language;
  facts_.region = chosen.region;

  // Zeroed, so the fields read as empty strings if uname fails.
  utsname host{};
  uname(&host);
  facts_.model = std::string("Desktop ") + host.machine;
  facts_.operatingSystem = std::string(host.sysname) + " " + host.release;
  facts_.deviceId = ProfileDeviceId(options.profileDir);

  // Must be settled before SetScreenSize, which otherwise overwrites the safe area with the whole
  // screen.
  fixedSafeArea_ = options.safeArea.has_value();
  if (fixedSafeArea_) facts_.safeArea = *options.safeArea;
  SetScreenSize(options.screenWidth, options.screenHeight);
}

void DesktopDeviceInfo::SetScreenSize(int width, int height) {
  facts_.screenWidth = width;
  facts_.screenHeight = height;
  if (!fixedSafeArea_)
    facts_.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine

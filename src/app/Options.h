#pragma once
// The command line of plinkwhirl: the game itself, or a subcommand, with the options they share.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

namespace app {

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

/// A pretended notch: pixels kept clear at the top and the bottom of the screen.
struct SafeAreaInsets {
  int top = 0;
  int bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

struct Options {
  enum class Command { Game, Script, Sim };
  Command command = Command::Game;
  /// The game starts this level at once, skipping the title; none: the title.
  std::optional<int> level;
  /// Sim: the level file to play, the game random seed and the shot list.
  std::string simLevelFile;
  /// Sim: today's daily mission of this type (1 normal .. 4 super hard) instead of a file.
  int simDaily = 0;
  uint32_t simSeed = 0;
  std::string simShots;
  /// Sim: the item stock "A,B,C,D" to start with; empty: as stored.
  std::string simItems;
  /// Sim: the coin balance to start with; none: as stored.
  std::optional<int> simCoins;
  /// The script to run (Command::Script).
  std::string scriptFile;
  /// Script in the real window on the real clock instead of headless on the virtual clock.
  bool window = false;

  std::optional<std::string> profileDir;
  std::optional<std::string> dataDir;
  /// Start of the virtual clock (UTC microseconds), given as local time.
  std::optional<int64_t> nowUtcMicros;
  /// Window or headless screen size in pixels; none = the mode's default.
  std::optional<ScreenSize> size;
  /// The system language as the device would report it ("en", "pt-BR"); empty = the machine's.
  std::string language;
  /// The screen's safe area leaves these insets; none = the whole screen is safe.
  std::optional<SafeAreaInsets> safeArea;
  /// The developer's debug panel is shown in the game scene.
  bool debug = false;
  /// How a window draws (--renderer software|accelerated); Auto when not given.
  engine::RendererKind renderer = engine::RendererKind::Auto;

  /// Headless runs have no window, the silent audio and the virtual clock.
  bool Headless() const { return command != Command::Game && !window; }
  /// The size given, or 540x960 for a window and 720x1280 headless.
  ScreenSize SizeOrDefault() const;
};

/// The parsed options, or the exit status when the program should stop now (0 after --help,
/// 2 after bad options: the message is already written to err).
struct ParsedCommandLine {
  Options options;
  std::optional<int> exitStatus;
};

/// Parses argv; help goes to out, errors (naming the option and the bad value) to err.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

/// "1080x2400" to a size; none unless both sides are whole numbers from 1 to 16384.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);
/// "TOP,BOTTOM" to insets; none unless both are whole numbers from 0 to 16384.
std::optional<SafeAreaInsets> ParseSafeArea(std::string_view text);
/// "YYYY-MM-DDTHH:MM:SS" as local time (the TZ of the process) to UTC microseconds; none for
/// malformed text or a day that does not exist (such as 31 April).
std::optional<int64_t> ParseLocalDateTime(std::string_view text);

}  // namespace app

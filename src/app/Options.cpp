/*
 * Turns argv into a ParsedCommandLine in two passes. CLI11 first matches the options, writing
 * plain values straight into Options and texts with a format of their own into RawOptions, where a
 * check runs the matching parser only to accept or refuse them. Once that and the sim's
 * level-or-daily rule have passed, ParseCommandLine picks the command and runs the same parsers
 * again to store the values. On help or an error it returns earlier with exitStatus set, and the
 * options are then only partly filled.
 */
#include "app/Options.h"

#include <charconv>
#include <map>
#include <ostream>

#include <CLI/CLI.hpp>

#include "engine/DateTime.h"
#include "engine/services/DeviceInfo.h"
#include "progress/DailyMission.h"

namespace app {

namespace {

// The error texts below repeat this number in words of their own, so a change here must be made
// there too.
constexpr int kMaxScreenSide = 16384;

// Succeeds only when the whole text is one decimal int: from_chars must report no error and stop
// at the very end, so "12a", " 12", "+12", the empty text and values beyond int are refused. A
// minus sign is accepted, which is why the callers check the range themselves.
bool ParseInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

// Texts of the options parsed after CLI11 has checked them.
struct RawOptions {
  // Empty means the option was not given; the conversions after parsing rely on that.
  std::string now, size, safeArea, renderer, daily;
};

// A daily mission type by its number.
std::optional<int> ParseDailyType(std::string_view text) {
  int type = 0;
  if (!ParseInt(text, type) || !game::mission::IsType(type)) return std::nullopt;
  return type;
}

// Both the check of --renderer and the later lookup use this map, so a text that passed the check
// is found by at().
const std::map<std::string, engine::RendererKind> kRenderers = {
    {"software", engine::RendererKind::Software},
    {"accelerated", engine::RendererKind::Accelerated}};

// Adds the options every command shares to one (sub)command.
void AddSharedOptions(CLI::App& app, Options& options, RawOptions& raw) {
  app.add_option("--profile", options.profileDir, "Folder of saved state and logs")
      ->type_name("DIR");
  app.add_option("--data", options.dataDir, "Folder of the game data")->type_name("DIR");
  app.add_option("--now", raw.now, "Start of the virtual clock, local time")
      ->type_name("YYYY-MM-DDTHH:MM:SS")
      ->check([](const std::string& text) {
        // CLI11 takes an empty string from a check as success and a non-empty one as the error
        // message.
        return ParseLocalDateTime(text) ? std::string{}
                                        : "not a local date and time YYYY-MM-DDTHH:MM:SS: " + text;
      });
  app.add_option("--size", raw.size, "Window or headless screen size in pixels")
      ->type_name("WxH")
      ->check([](const std::string& text) {
        return ParseScreenSize(text) ? std::string{} : "not a size WxH (1 to 16384): " + text;
      });
  app.add_option("--safe-area", raw.safeArea, "Pixels kept clear at the top and bottom (a notch)")
      ->type_name("TOP,BOTTOM")
      ->check([](const std::string& text) {
        return ParseSafeArea(text) ? std::string{} : "not insets TOP,BOTTOM (0 to 16384): " + text;
      });
  app.add_flag("--debug", options.debug, "Show the developer's debug panel");
  app.add_option("--renderer", raw.renderer,
                 "How the window draws: software (on the processor) or accelerated (on the "
                 "graphics card); without it, on the graphics card when there is a real one")
      ->type_name("software|accelerated")
      ->check(CLI::IsMember(kRenderers).description(""));
  app.add_option("--lang", options.language, "System language as the device reports it")
      ->type_name("CODE")
      ->check([](const std::string& text) {
        return engine::ParseLocale(text).language.empty() ? "not a language code: " + text
                                                          : std::string{};
      });
}

}  // namespace

ScreenSize Options::SizeOrDefault() const {
  if (size) return *size;
  return Headless() ? ScreenSize{720, 1280} : ScreenSize{540, 960};
}

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
  // For "1080x2400" x is 4: the width is read from the characters before it and the height from
  // index 5 on. Only the first 'x' splits, so "10x20x30" fails because "20x30" is not one whole
  // number.
  size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  ScreenSize s;
  if (!ParseInt(text.substr(0, x), s.width) || !ParseInt(text.substr(x + 1), s.height))
    return std::nullopt;
  auto inRange = [](int v) { return v >= 1 && v <= kMaxScreenSide; };
  if (!inRange(s.width) || !inRange(s.height)) return std::nullopt;
  return s;
}

std::optional<SafeAreaInsets> ParseSafeArea(std::string_view text) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  SafeAreaInsets insets;
  if (!ParseInt(text.substr(0, comma), insets.top) ||
      !ParseInt(text.substr(comma + 1), insets.bottom))
    return std::nullopt;
  // Zero is allowed here, unlike for a screen side, so "80,0" keeps only the top clear.
  auto inRange = [](int v) { return v >= 0 && v <= kMaxScreenSide; };
  if (!inRange(insets.top) || !inRange(insets.bottom)) return std::nullopt;
  return insets;
}

std::optional<int64_t> ParseLocalDateTime(std::string_view text) {
  auto local = engine::DateTime::ParseExact(text, "yyyy-MM-dd'T'HH:mm:ss");
  if (!local) return std::nullopt;
  // Marking the parsed time as Local first makes ToUtc apply the process's time zone: two hours
  // ahead of UTC, 12:00 becomes 10:00.
  engine::DateTime utc = local->WithKind(engine::DateTimeKind::Local).ToUtc();
  return (utc.Ticks() - engine::DateTime::kUnixEpochTicks) /
         (engine::DateTime::kTicksPerSecond / 1'000'000);
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
  ParsedCommandLine parsed;
  Options& options = parsed.options;
  RawOptions raw;

  CLI::App app{"Plinkwhirl, a bubble-shooter puzzle game", "plinkwhirl"};
  app.fallthrough();  // shared options may follow the subcommand
  AddSharedOptions(app, options, raw);
  CLI::App* script = app.add_subcommand("script", "Run a scripted session (headless by default)");
  script->add_option("FILE", options.scriptFile, "Script: one command per line, # comments")
      ->required()
      ->check(CLI::ExistingFile);
  script->add_flag("--window", options.window, "Run in the real window on the real clock");
  app.add_option("--level", options.level, "Play this level at once")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  CLI::App* sim =
      app.add_subcommand("sim", "Play a level file headless and print each shot as JSON");
  // After `sim`, --level means this path and not the number of the root option, since a subcommand
  // matches its own options before falling through.
  CLI::Option* simLevel =
      sim->add_option("--level", options.simLevelFile, "The level file (a level CSV)")
          ->type_name("PATH");
  // Giving both sources is an error through excludes; giving neither passes CLI11 and is caught
  // after parsing, because marking one as required would rule out the other.
  sim->add_option("--daily", raw.daily,
                  "Today's daily mission of a type (after --now) instead of a level file")
      ->type_name("1|2|3|4")
      ->check([](const std::string& text) {
        return ParseDailyType(text) ? std::string{}
                                    : "not a daily mission type 1 (normal), 2 (hard), 3 "
                                      "(very hard) or 4 (super hard): " +
                                          text;
      })
      ->excludes(simLevel);
  sim->add_option("--seed", options.simSeed, "Seed of the game random generator")->type_name("N");
  sim->add_option(
         "--shots", options.simShots,
         "Shots separated by ';': an angle in degrees from straight up, cell:N, swap, item:K, "
         "cancel, continue (out of shots: buy the continue), decline (out of shots: fail)")
      ->type_name("LIST")
      ->required();
  sim->add_option("--items", options.simItems,
                  "Item stock to start with: bomb,rainbow,lightning,laser (e.g. 1,0,2,3)")
      ->type_name("A,B,C,D");
  sim->add_option("--coins", options.simCoins, "Coin balance to start with")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber);

  // CLI::Success derives from ParseError, so it must be caught first; otherwise a request for help
  // would end as an error with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    parsed.exitStatus = app.exit(e, out, err);  // help, of the subcommand when one was named
    return parsed;
  } catch (const CLI::ParseError& e) {
    err << "plinkwhirl: " << e.what() << "\nRun 'plinkwhirl --help' for the options.\n";
    parsed.exitStatus = 2;
    return parsed;
  }
  if (sim->parsed() && options.simLevelFile.empty() && raw.daily.empty()) {
    err << "plinkwhirl: sim: --level PATH or --daily TYPE is required\nRun 'plinkwhirl sim "
           "--help' for the options.\n";
    parsed.exitStatus = 2;
    return parsed;
  }
  if (script->parsed()) options.command = Options::Command::Script;
  if (sim->parsed()) options.command = Options::Command::Sim;
  // The texts present here have passed these same parsers as checks, so the results hold values;
  // the dereference of ParseDailyType below depends on it.
  if (!raw.now.empty()) options.nowUtcMicros = ParseLocalDateTime(raw.now);
  if (!raw.size.empty()) options.size = ParseScreenSize(raw.size);
  if (!raw.safeArea.empty()) options.safeArea = ParseSafeArea(raw.safeArea);
  if (!raw.renderer.empty()) options.renderer = kRenderers.at(raw.renderer);
  if (!raw.daily.empty()) options.simDaily = *ParseDailyType(raw.daily);
  return parsed;
}

}  // namespace app

#include "app/Options.h"

#include <charconv>
#include <ctime>
#include <ostream>
#include <regex>

#include <CLI/CLI.hpp>

namespace app {

namespace {

constexpr int kMaxScreenSide = 16384;

bool ParseInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

// Adds the options every command shares to one (sub)command.
void AddSharedOptions(CLI::App& app, Options& options, std::string& now, std::string& size) {
  app.add_option("--profile", options.profileDir, "Folder of saved state and logs")
      ->type_name("DIR");
  app.add_option("--data", options.dataDir, "Folder of the game data")->type_name("DIR");
  app.add_option("--now", now, "Start of the virtual clock, local time")
      ->type_name("YYYY-MM-DDTHH:MM:SS")
      ->check([](const std::string& text) {
        return ParseLocalDateTime(text) ? std::string{}
                                        : "not a local date and time YYYY-MM-DDTHH:MM:SS: " + text;
      });
  app.add_option("--size", size, "Window or headless screen size in pixels")
      ->type_name("WxH")
      ->check([](const std::string& text) {
        return ParseScreenSize(text) ? std::string{} : "not a size WxH (1 to 16384): " + text;
      });
  app.add_option("--lang", options.language, "System language as the device reports it")
      ->type_name("CODE")
      ->check([](const std::string& text) {
        static const std::regex code("[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*");
        return std::regex_match(text, code) ? std::string{} : "not a language code: " + text;
      });
}

}  // namespace

ScreenSize Options::SizeOrDefault() const {
  if (size) return *size;
  return Headless() ? ScreenSize{720, 1280} : ScreenSize{540, 960};
}

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  ScreenSize s;
  if (!ParseInt(text.substr(0, x), s.width) || !ParseInt(text.substr(x + 1), s.height))
    return std::nullopt;
  auto inRange = [](int v) { return v >= 1 && v <= kMaxScreenSide; };
  if (!inRange(s.width) || !inRange(s.height)) return std::nullopt;
  return s;
}

std::optional<int64_t> ParseLocalDateTime(std::string_view text) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, form)) return std::nullopt;
  auto field = [&](int i) { return std::stoi(m[i].str()); };
  std::tm wanted{};
  wanted.tm_year = field(1) - 1900;
  wanted.tm_mon = field(2) - 1;
  wanted.tm_mday = field(3);
  wanted.tm_hour = field(4);
  wanted.tm_min = field(5);
  wanted.tm_sec = field(6);
  wanted.tm_isdst = -1;
  std::tm normalised = wanted;
  std::time_t t = std::mktime(&normalised);
  // mktime rolls impossible fields over (April 31st, 02:30 in a skipped hour): refuse those.
  bool same = normalised.tm_year == wanted.tm_year && normalised.tm_mon == wanted.tm_mon &&
              normalised.tm_mday == wanted.tm_mday && normalised.tm_hour == wanted.tm_hour &&
              normalised.tm_min == wanted.tm_min && normalised.tm_sec == wanted.tm_sec;
  if (t == static_cast<std::time_t>(-1) || !same) return std::nullopt;
  return static_cast<int64_t>(t) * 1'000'000;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
  ParsedCommandLine parsed;
  Options& options = parsed.options;
  std::string now, size;

  CLI::App app{"Plinkwhirl, a bubble-shooter puzzle game", "plinkwhirl"};
  app.fallthrough();  // shared options may follow the subcommand
  AddSharedOptions(app, options, now, size);
  CLI::App* script = app.add_subcommand("script", "Run a scripted session (headless by default)");
  script->add_option("FILE", options.scriptFile, "Script: one command per line, # comments")
      ->required()
      ->check(CLI::ExistingFile);
  script->add_flag("--window", options.window, "Run in the real window on the real clock");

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
  if (script->parsed()) options.command = Options::Command::Script;
  if (!now.empty()) options.nowUtcMicros = ParseLocalDateTime(now);
  if (!size.empty()) options.size = ParseScreenSize(size);
  return parsed;
}

}  // namespace app

/*
 * Runs command lines through the option parser and checks what comes back: the parsed options, the
 * exit status and the text written to the two streams. ParseArgs is the common entry, so a test
 * here lists just the arguments after the program name. An exit status that tests false means the
 * program may carry on, and the tests assert that before they trust the options. Some tests then
 * follow an option one step further, into the engine's screen or the renderer's settings, and one
 * resizes such a screen directly.
 */
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Program.h"
#include "common/ScopedTimeZone.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "engine/render/SdlRenderer.h"

namespace {

// One parser run: its result together with what it printed to the output and error streams, kept
// apart so that a test can tell help text from complaints.
struct Parse {
  app::ParsedCommandLine result;
  std::string out, err;
};

// The list is taken by value because the program name is put in front of it, as in a real argv.
// Callers pass just what a user would type after it, and their own vectors stay unchanged.
Parse ParseArgs(std::vector<const char*> args) {
  args.insert(args.begin(), "plinkwhirl");
  std::ostringstream out, err;
  Parse p;
  p.result = app::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(Options, DefaultsToTheGameInAWindow) {
  Parse p = ParseArgs({});
  ASSERT_FALSE(p.result.exitStatus);
  const app::Options& o = p.result.options;
  EXPECT_EQ(o.command, app::Options::Command::Game);
  EXPECT_FALSE(o.Headless());
  // 540x960 is the size for a window; a headless script falls back to 720x1280 instead, as the
  // script test below checks.
  EXPECT_EQ(o.SizeOrDefault(), (app::ScreenSize{540, 960}));
  EXPECT_FALSE(o.nowUtcMicros);
}

TEST(Options, ScriptTakesSharedOptionsBeforeOrAfterIt) {
  std::string file = PLINKWHIRL_TEST_FIXTURES "/scripts/title.txt";
  // --profile stands before the command word and the other options after the script's file, so
  // both positions are covered in one line. The file has to exist: a script path that cannot be
  // found is refused while parsing.
  Parse p = ParseArgs({"--profile", "/tmp/p", "script", file.c_str(), "--size", "1080x2400",
                       "--lang", "pt-BR", "--data", "/tmp/d"});
  ASSERT_FALSE(p.result.exitStatus) << p.err;
  const app::Options& o = p.result.options;
  EXPECT_EQ(o.command, app::Options::Command::Script);
  EXPECT_EQ(o.scriptFile, file);
  EXPECT_TRUE(o.Headless());
  EXPECT_EQ(o.SizeOrDefault(), (app::ScreenSize{1080, 2400}));
  EXPECT_EQ(o.profileDir, "/tmp/p");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.language, "pt-BR");

  // With no --size the default depends on the mode: a script is headless and gets 720x1280.
  Parse headless = ParseArgs({"script", file.c_str()});
  EXPECT_EQ(headless.result.options.SizeOrDefault(), (app::ScreenSize{720, 1280}));
  // --window turns the same script command into a windowed run, so Headless() no longer follows
  // from the command alone.
  Parse windowed = ParseArgs({"script", file.c_str(), "--window"});
  EXPECT_FALSE(windowed.result.options.Headless());
}

TEST(Options, NowIsLocalTime) {
  // The zone has to be in force before parsing, since the text of --now carries no offset and is
  // read in the process's local time.
  ScopedTimeZone zone(ScopedTimeZone::kNewYork);
  Parse p = ParseArgs({"--now", "2024-03-15T10:20:30"});
  ASSERT_FALSE(p.result.exitStatus) << p.err;
  // 10:20:30 in New York in mid-March (EDT, UTC-4) is 14:20:30 UTC.
  EXPECT_EQ(p.result.options.nowUtcMicros, int64_t{1710512430} * 1'000'000);
  // Winter time: UTC-5.
  EXPECT_EQ(app::ParseLocalDateTime("2024-01-01T00:00:00"), int64_t{1704085200} * 1'000'000);
}

// A bad command line stops with status 2 and a message that carries the program's name. That holds
// for malformed values, a missing value, unknown options and commands, and a script file that is
// absent or not there.
TEST(Options, BadValuesStopWithStatusTwo) {
  // Some values have the right shape and fail on range alone: "0x100" is a width of zero and not a
  // hexadecimal number, month 13 does not exist, and April has 30 days. Others are near misses in
  // form, such as a space in place of the T or a month of one digit.
  const std::vector<std::vector<const char*>> cases = {
      {"--size", "1080"},
      {"--size", "0x100"},
      {"--size", "100x-5"},
      {"--size", "axb"},
      {"--size", "100x100x3"},
      {"--now", "2024-03-15"},
      {"--now", "2024-13-01T00:00:00"},
      {"--now", "2024-04-31T10:00:00"},
      {"--now", "2024-03-15 10:20:30"},
      {"--now", "2024-3-15T10:20:30"},
      {"--lang", "english!"},
      {"--safe-area", "88"},
      {"--safe-area", "88,-1"},
      {"--safe-area", "a,b"},
      {"--safe-area", "1,2,3"},
      {"--safe-area", "99999,0"},
      {"--renderer", "opengl"},
      {"--renderer"},
      {"--bogus"},
      {"script"},
      {"script", "/no/such/file.txt"},
      {"sim"},
  };
  for (const auto& args : cases) {
    Parse p = ParseArgs(args);
    // The arguments joined into one string, so that a failure says which row of the table it came
    // from.
    std::string shown;
    for (auto* a : args) shown += std::string(a) + " ";
    EXPECT_EQ(p.result.exitStatus, 2) << shown;
    EXPECT_NE(p.err.find("plinkwhirl:"), std::string::npos) << shown << p.err;
  }
}

TEST(Options, SafeAreaAndDebugFollowAnyCommand) {
  std::string file = PLINKWHIRL_TEST_FIXTURES "/scripts/title.txt";
  Parse p = ParseArgs({"script", file.c_str(), "--safe-area", "88,34", "--debug"});
  ASSERT_FALSE(p.result.exitStatus) << p.err;
  EXPECT_EQ(p.result.options.safeArea, (app::SafeAreaInsets{88, 34}));
  EXPECT_TRUE(p.result.options.debug);
  // Insets of zero given on the command line are a value of their own, distinct from giving none:
  // with no --safe-area the field tests false, as the last check shows.
  Parse plain = ParseArgs({"--safe-area", "0,0"});
  EXPECT_EQ(plain.result.options.safeArea, (app::SafeAreaInsets{0, 0}));
  EXPECT_FALSE(plain.result.options.debug);
  EXPECT_FALSE(ParseArgs({}).result.options.safeArea);
}

// The insets are the pixels kept free at the top and the bottom. EngineConfigFor turns them into a
// rectangle that starts below the top inset and spans the full width.
TEST(Options, SafeAreaLeavesItsInsetsOnTheEngineScreen) {
  struct Case {
    std::vector<const char*> args;
    engine::Rect safe;
  };
  // On 1080x2400 the insets 88,34 leave 2400 - 88 - 34 = 2278 rows. On a height of 100 the insets
  // 80,40 would leave -20, so the height stops at 0; a top inset of 150 is itself cut to the 100
  // rows there are.
  const Case cases[] = {
      {{}, {0, 0, 540, 960}},
      {{"--size", "1080x2400", "--safe-area", "88,34"}, {0, 88, 1080, 2400 - 88 - 34}},
      {{"--size", "400x100", "--safe-area", "80,40"}, {0, 80, 400, 0}},
      {{"--size", "400x100", "--safe-area", "150,0"}, {0, 100, 400, 0}},
  };
  for (const Case& c : cases) {
    Parse p = ParseArgs(c.args);
    ASSERT_FALSE(p.result.exitStatus) << p.err;
    engine::Screen screen = app::EngineConfigFor(p.result.options).screen;
    EXPECT_EQ(screen.safeArea.y, c.safe.y) << c.safe.height;
    EXPECT_EQ(screen.safeArea.height, c.safe.height) << c.safe.y;
    EXPECT_EQ(screen.safeArea.width, c.safe.width) << c.safe.y;
  }
}

// A window resize keeps the pretended notch, and a screen too short for it loses it first.
TEST(Options, ResizeKeepsTheSafeAreaInsets) {
  struct Case {
    int width, height;
    engine::Rect safe;
  };
  // The bottom inset gives way before the top one. At height 130 both fit and 130 - 88 - 34 = 8
  // rows remain; at 100 the top keeps its 88 and nothing is left; at 50 even the top inset shrinks
  // to the screen's height.
  const Case cases[] = {
      {1080, 2400, {0, 88, 1080, 2400 - 88 - 34}},
      {540, 100, {0, 88, 540, 0}},
      {540, 130, {0, 88, 540, 8}},
      {540, 50, {0, 50, 540, 0}},
  };
  for (const Case& c : cases) {
    // The insets are implied by the rectangle: 88 above it and 1280 - 88 - 1158 = 34 below. A new
    // screen is made for each case, so an inset cut short by one resize cannot carry over into the
    // next.
    engine::Screen screen{720, 1280, {0, 88, 720, 1280 - 88 - 34}};
    engine::ResizeScreen(screen, c.width, c.height);
    EXPECT_EQ(screen.width, c.width);
    EXPECT_EQ(screen.safeArea.y, c.safe.y) << c.height;
    EXPECT_EQ(screen.safeArea.height, c.safe.height) << c.height;
    EXPECT_EQ(screen.safeArea.width, c.safe.width) << c.height;
  }
}

// The window's renderer is chosen by the machine unless the command line names one, for the
// game and for a script in the window alike.
TEST(Options, RendererCanBeNamed) {
  std::string file = PLINKWHIRL_TEST_FIXTURES "/scripts/title.txt";
  struct Case {
    std::vector<const char*> args;
    engine::RendererKind kind;
  };
  const Case cases[] = {
      {{}, engine::RendererKind::Auto},
      {{"--renderer", "software"}, engine::RendererKind::Software},
      {{"--renderer", "accelerated"}, engine::RendererKind::Accelerated},
      {{"script", file.c_str(), "--window", "--renderer", "software"},
       engine::RendererKind::Software},
  };
  for (const Case& c : cases) {
    Parse p = ParseArgs(c.args);
    ASSERT_FALSE(p.result.exitStatus) << p.err;
    EXPECT_EQ(p.result.options.renderer, c.kind) << c.args.size();
    // Checks the hand-over as well as the parsing: the kind must survive into the settings the
    // renderer is created from.
    EXPECT_EQ(app::RendererOptions(p.result.options, {}).kind, c.kind) << c.args.size();
  }
  // The message has to name the option at fault, not merely the program.
  EXPECT_NE(ParseArgs({"--renderer", "opengl"}).err.find("--renderer"), std::string::npos);
}

// Help also ends the run early, but with status 0 and its text on the output stream, unlike the
// errors above.
TEST(Options, HelpExitsWithZero) {
  Parse p = ParseArgs({"--help"});
  EXPECT_EQ(p.result.exitStatus, 0);
  EXPECT_NE(p.out.find("--profile"), std::string::npos);
  EXPECT_NE(p.out.find("--safe-area"), std::string::npos);
  EXPECT_NE(p.out.find("--debug"), std::string::npos);
  EXPECT_NE(p.out.find("--renderer software|accelerated"), std::string::npos) << p.out;
}

}  // namespace

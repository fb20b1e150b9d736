#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

struct Parse {
  app::ParsedCommandLine result;
  std::string out, err;
};

Parse ParseArgs(std::vector<const char*> args) {
  args.insert(args.begin(), "plinkwhirl");
  std::ostringstream out, err;
  Parse p;
  p.result = app::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

// Local-time tests pin the zone so they mean the same on every machine.
class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST(Options, DefaultsToTheGameInAWindow) {
  Parse p = ParseArgs({});
  ASSERT_FALSE(p.result.exitStatus);
  const app::Options& o = p.result.options;
  EXPECT_EQ(o.command, app::Options::Command::Game);
  EXPECT_FALSE(o.Headless());
  EXPECT_EQ(o.SizeOrDefault(), (app::ScreenSize{540, 960}));
  EXPECT_FALSE(o.nowUtcMicros);
}

TEST(Options, ScriptTakesSharedOptionsBeforeOrAfterIt) {
  std::string file = PLINKWHIRL_TEST_FIXTURES "/scripts/title.txt";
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

  Parse headless = ParseArgs({"script", file.c_str()});
  EXPECT_EQ(headless.result.options.SizeOrDefault(), (app::ScreenSize{720, 1280}));
  Parse windowed = ParseArgs({"script", file.c_str(), "--window"});
  EXPECT_FALSE(windowed.result.options.Headless());
}

TEST_F(LocalZone, NowIsLocalTime) {
  Parse p = ParseArgs({"--now", "2024-03-15T10:20:30"});
  ASSERT_FALSE(p.result.exitStatus) << p.err;
  // 10:20:30 in Berlin in March (CET, UTC+1) is 09:20:30 UTC.
  EXPECT_EQ(p.result.options.nowUtcMicros, int64_t{1710494430} * 1'000'000);
  // Summer time: UTC+2.
  EXPECT_EQ(app::ParseLocalDateTime("2024-07-01T02:00:00"), int64_t{1719792000} * 1'000'000);
}

TEST_F(LocalZone, BadValuesStopWithStatusTwo) {
  const std::vector<std::vector<const char*>> cases = {
      {"--size", "1080"},
      {"--size", "0x100"},
      {"--size", "100x-5"},
      {"--size", "axb"},
      {"--size", "100x100x3"},
      {"--now", "2024-03-15"},
      {"--now", "2024-13-01T00:00:00"},
      {"--now", "2024-04-31T10:00:00"},
      {"--now", "2024-03-31T02:30:00"},  // skipped by the change to summer time
      {"--lang", "english!"},
      {"--bogus"},
      {"script"},
      {"script", "/no/such/file.txt"},
      {"sim"},
  };
  for (const auto& args : cases) {
    Parse p = ParseArgs(args);
    std::string shown;
    for (auto* a : args) shown += std::string(a) + " ";
    EXPECT_EQ(p.result.exitStatus, 2) << shown;
    EXPECT_NE(p.err.find("plinkwhirl:"), std::string::npos) << shown << p.err;
  }
}

TEST(Options, HelpExitsWithZero) {
  Parse p = ParseArgs({"--help"});
  EXPECT_EQ(p.result.exitStatus, 0);
  EXPECT_NE(p.out.find("--profile"), std::string::npos);
}

}  // namespace

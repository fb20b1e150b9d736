/*
 * Checks the services that join the game to its platform: links, rewarded videos, notifications,
 * sign-in and device facts. Desktop versions run against the real system, with small shell scripts
 * as link openers and environment variables set for one test; the recording doubles are checked
 * beside them. Results arrive through callbacks that write to locals, so they must have run before
 * those locals go. The desktop link opener answers at once when its program cannot start, and
 * otherwise only after that program has ended.
 */
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Scratch.h"
#include "engine/Log.h"
#include "engine/services/PlatformServices.h"

namespace engine {
namespace {

using enginetest::ScopedEnv;
using enginetest::ScratchDir;
using log::Capture;
using log::Level;

// A missing file gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UrlOpener, OnlyWebAndMailLinksAreHandedOn) {
  // The scheme is matched whatever its case. A bare "-h" has no scheme, and an opener program
  // could take it for an option. A line break is refused even in an https link.
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/terms?lang=ko", true},
      {"HTTP://EXAMPLE.COM", true},
      {"mailto:help@example.com?subject=CS%20Report&body=Device%20:%20x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-h", false},
      {"example.com/no-scheme", false},
      {"https://example.com/\nsecond line", false},
      {"", false},
  };
  TestUrlOpener opener;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Capture log;
    // A list instead of a flag, so the comparison below also fails when the callback runs twice or
    // not at all.
    std::vector<bool> told;
    EXPECT_EQ(opener.Open(c.url, [&told](bool opened) { told.push_back(opened); }), c.allowed);
    EXPECT_EQ(log.Contains(Level::Warning, "refused"), !c.allowed);
    EXPECT_EQ(told, std::vector<bool>{c.allowed});
  }
  // Refused links are not recorded: three of the nine rows are allowed.
  EXPECT_EQ(opener.opened.size(), 3u);
}

// An opener program standing in for xdg-open: it ends with the given status, once the file
// `until` exists when one is named.
std::string FakeOpener(const ScratchDir& dir, const std::string& name, int status,
                       const std::filesystem::path& until = {}) {
  const std::filesystem::path script = dir / name;
  std::ofstream(script) << "#!/bin/sh\n"
                        << (until.empty()
                                ? ""
                                : "while [ ! -e '" + until.string() + "' ]; do sleep 0.01; done\n")
                        << "exit " << status << "\n";
  // A script needs execute permission to be started by its path. The stream above was a temporary
  // and is closed by now; the system can refuse to run a file that is still open for writing.
  chmod(script.c_str(), 0755);
  return script.string();
}

TEST(UrlOpener, DesktopTellsWhetherTheLinkOpenedOnceItsOpenerHasEnded) {
  ScratchDir dir;
  struct Case {
    const char* name;
    int status;
    bool opened;
  } cases[] = {{"opens", 0, true}, {"no-browser", 3, false}, {"fails", 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopUrlOpener opener(FakeOpener(dir, c.name, c.status));
    std::vector<bool> told;
    Capture log;
    // True here says only that the opener was started. Whether the link opened follows from its
    // exit status: 0 tells true, 3 and 4 tell false and log an error.
    ASSERT_TRUE(opener.Open("https://example.com", [&](bool opened) { told.push_back(opened); }));
    opener.WaitForLaunched();
    EXPECT_EQ(told, std::vector<bool>{c.opened});
    EXPECT_EQ(log.Contains(Level::Error, "could not open https://example.com"), !c.opened);
  }
}

TEST(UrlOpener, PollTellsNothingWhileTheOpenerRuns) {
  ScratchDir dir;
  const std::filesystem::path go = dir / "go";
  // The script loops until the file exists, so it is still running at the first Poll however fast
  // or slow the machine is.
  DesktopUrlOpener opener(FakeOpener(dir, "slow", 0, go));
  std::vector<bool> told;
  ASSERT_TRUE(opener.Open("https://example.com", [&](bool opened) { told.push_back(opened); }));
  opener.Poll();
  EXPECT_TRUE(told.empty());
  std::ofstream{go};
  opener.WaitForLaunched();
  EXPECT_EQ(told, std::vector<bool>{true});
  // A finished opener is told once; polling again must not repeat it.
  opener.Poll();
  EXPECT_EQ(told.size(), 1u);
}

TEST(UrlOpener, DesktopPassesTheUrlUntouchedAsOneArgument) {
  ScratchDir dir;
  std::filesystem::path script = dir / "fake-open";
  // The script writes how many arguments it got, then each on a line, so a URL split at its space
  // would give a count above 1.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir / "argv").string()
                        << "'\n";
  chmod(script.c_str(), 0755);
  // Holds a space, quotes, backticks and a command that creates the file "pwned". A shell on the
  // way would carry that out, so the file's absence shows that the URL went straight to the
  // program.
  const std::string url = "https://example.com/a b?q=1&x=$(touch " + (dir / "pwned").string() +
                          ");echo `id` | cat > \"w\" 'z'";
  DesktopUrlOpener opener(script.string());
  ASSERT_TRUE(opener.Open(url));
  opener.WaitForLaunched();
  EXPECT_EQ(ReadFile(dir / "argv"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(UrlOpener, AMissingOpenerIsReportedAndToldAtOnce) {
  // One is a path, the other a bare name to be looked up in PATH. Both fail inside Open, so the
  // callback gets false before it returns.
  for (const char* missing : {"/nonexistent/opener", "plinkwhirl-no-such-opener"}) {
    SCOPED_TRACE(missing);
    DesktopUrlOpener opener(missing);
    Capture log;
    std::vector<bool> told;
    EXPECT_FALSE(opener.Open("https://example.com", [&](bool opened) { told.push_back(opened); }));
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(Level::Error, std::string("cannot run ") + missing));
  }
}

// What the game's video handler sees: whether the reward came, and that the close came last.
struct VideoOutcome {
  bool earned = false;
  bool closed = false;
  bool closedAfterEarned = true;
};
// The callbacks write to a local, so this works only with ads that call them before ShowRewarded
// returns, as the ones here do.
VideoOutcome Watch(Ads& ads) {
  VideoOutcome out;
  ads.ShowRewarded(
      "free_coin", [&] { out.earned = true; },
      [&] {
        out.closedAfterEarned = !out.closed;
        out.closed = true;
      });
  return out;
}

TEST(Ads, DesktopVideosGrantThroughThePresenter) {
  DesktopAds granting;
  // With no video loaded, a show just closes and grants nothing. Each show uses up the loaded
  // video, so every one needs its own load.
  EXPECT_FALSE(granting.IsReady());
  VideoOutcome none = Watch(granting);
  EXPECT_FALSE(none.earned);
  EXPECT_TRUE(none.closed);

  std::string loadError = "unset";
  granting.LoadRewarded("unit", [&](bool loaded, std::string_view error) {
    EXPECT_TRUE(loaded);
    loadError = error;
  });
  EXPECT_EQ(loadError, "");
  VideoOutcome granted = Watch(granting);
  EXPECT_TRUE(granted.earned && granted.closed && granted.closedAfterEarned);
  EXPECT_FALSE(granting.IsReady());  // used up

  std::string presented;
  // This presenter answers false at once, like a video closed early: the close is still told, the
  // reward is not. The one above, made without a presenter, grants the reward.
  DesktopAds closedEarly([&](std::string_view placement, std::function<void(bool)> done) {
    presented = placement;
    done(false);
  });
  closedEarly.LoadRewarded("unit", {});
  VideoOutcome early = Watch(closedEarly);
  EXPECT_EQ(presented, "free_coin");
  EXPECT_FALSE(early.earned);
  EXPECT_TRUE(early.closed);
}

TEST(Ads, TheDoubleGrantsAtOnceUnlessToldOtherwise) {
  TestAds ads;
  EXPECT_TRUE(Watch(ads).earned);
  ads.grantsReward = false;
  EXPECT_FALSE(Watch(ads).earned);
  ads.loadError = "no fill";
  std::string error;
  ads.LoadRewarded("unit", [&](bool, std::string_view e) { error = e; });
  EXPECT_EQ(error, "no fill");
  EXPECT_FALSE(ads.IsReady());
  EXPECT_TRUE(Watch(ads).closed);
  // The show after the failed load closes but is not recorded, so only two of the three count.
  EXPECT_EQ(ads.shown.size(), 2u);
}

TEST(Notifications, TheDoubleReplacesANotificationOfTheSameId) {
  TestNotifications notifications;
  notifications.ScheduleRepeating(
      {"play_0", "Plinkwhirl", "Time to play the Plinkwhirl!!", 100, 432000});
  notifications.ScheduleRepeating(
      {"reward_0", "Plinkwhirl", "Your daily reward is ready!", 200, 345600});
  notifications.ScheduleRepeating({"play_0", "Plinkwhirl", "Need more fun? PLAY NOW", 300, 432000});
  ASSERT_EQ(notifications.scheduled.size(), 2u);
  // The new entry goes to the end instead of taking the old place: play_0, reward_0 becomes
  // reward_0, play_0, hence index 1.
  EXPECT_EQ(notifications.scheduled[1].body, "Need more fun? PLAY NOW");
  notifications.CancelAll();
  EXPECT_TRUE(notifications.scheduled.empty());
}

TEST(GamesService, DesktopStaysOfflineAndTheDoubleSignsIn) {
  DesktopGamesService desktop;
  // Starts true, so the false below can only come from the callback; the second sign-in then has
  // to turn it back.
  bool result = true;
  desktop.SignIn([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_FALSE(desktop.IsSignedIn());

  TestGamesService games;
  games.SignIn([&](bool ok) { result = ok; });
  EXPECT_TRUE(result && games.IsSignedIn());
  games.ReportAchievement("achievement_level_2_cleared", 100);
  ASSERT_EQ(games.reports.size(), 1u);
  EXPECT_EQ(games.reports[0].id, "achievement_level_2_cleared");
}

TEST(DeviceInfo, LocaleNamesGiveLanguageAndRegion) {
  // An encoding after the dot and a modifier after the @ are dropped. Chinese takes its script
  // from the region, zh-Hant for TW and HK and zh-Hans for CN, and stays "zh" without one. "C",
  // "POSIX" and "12_34" name no language, so both parts stay empty.
  struct Case {
    const char* locale;
    const char* language;
    const char* region;
  } cases[] = {
      {"ko_KR.UTF-8", "ko", "KR"},
      {"en_US", "en", "US"},
      {"pt-BR", "pt", "BR"},
      {"sr_RS@latin", "sr", "RS"},
      {"de", "de", ""},
      {"zh_TW.UTF-8", "zh-Hant", "TW"},
      {"zh_HK", "zh-Hant", "HK"},
      {"zh_CN.GB2312", "zh-Hans", "CN"},
      {"zh", "zh", ""},
      {"C", "", ""},
      {"C.UTF-8", "", ""},
      {"POSIX", "", ""},
      {"", "", ""},
      {"12_34", "", ""},
      {"fil_PH", "fil", "PH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    LocaleParts parts = ParseLocale(c.locale);
    EXPECT_EQ(parts.language, c.language);
    EXPECT_EQ(parts.region, c.region);
  }
}

TEST(DeviceInfo, DesktopLanguageFollowsTheEnvironmentUnlessOverridden) {
  // An empty LC_ALL counts as unset and LC_MESSAGES is removed, so LANG decides. Setting all three
  // keeps the machine's own locale out of the test.
  ScopedEnv lang("LANG", "ko_KR.UTF-8"), messages("LC_MESSAGES", std::nullopt), all("LC_ALL", "");
  EXPECT_EQ(DesktopDeviceInfo({}).Facts().language, "ko");
  EXPECT_EQ(DesktopDeviceInfo({}).Facts().region, "KR");
  {
    // LC_MESSAGES goes before LANG. The end of the block removes it again, so the checks below see
    // ko_KR.
    ScopedEnv firstSet("LC_MESSAGES", "th_TH.UTF-8");
    EXPECT_EQ(DesktopDeviceInfo({}).Facts().language, "th");
  }
  DesktopDeviceOptions options;
  options.language = "ja";  // a bare language keeps the system region
  EXPECT_EQ(DesktopDeviceInfo(options).Facts().language, "ja");
  EXPECT_EQ(DesktopDeviceInfo(options).Facts().region, "KR");
  options.language = "zh_TW";
  EXPECT_EQ(DesktopDeviceInfo(options).Facts().language, "zh-Hant");
  EXPECT_EQ(DesktopDeviceInfo(options).Facts().region, "TW");
  // Not a language name, so the environment's ko is used instead, with a warning.
  options.language = "!!";
  Capture log;
  EXPECT_EQ(DesktopDeviceInfo(options).Facts().language, "ko");
  EXPECT_TRUE(log.Contains(Level::Warning, "\"!!\" is not a language"));
}

TEST(DeviceInfo, TheIdentifierIsMadeOnceAndKeptInTheProfile) {
  ScratchDir dir;
  DesktopDeviceOptions options;
  options.profileDir = dir.Path();
  std::string id = DesktopDeviceInfo(options).Facts().deviceId;
  // The form of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9, a
  // or b.
  EXPECT_THAT(id, testing::MatchesRegex(
                      "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  EXPECT_EQ(DesktopDeviceInfo(options).Facts().deviceId, id);
  // Without a profile folder the stored identifier is not found, so another one is made.
  EXPECT_NE(DesktopDeviceInfo({}).Facts().deviceId, id);

  std::ofstream(dir / "device-id") << "not an id\n";
  Capture log;
  std::string remade = DesktopDeviceInfo(options).Facts().deviceId;
  EXPECT_NE(remade, id);
  EXPECT_TRUE(log.Contains(Level::Warning, "holds no device identifier"));
  // The remade identifier has replaced the bad text in the file, so it is what later runs read
  // back.
  EXPECT_EQ(DesktopDeviceInfo(options).Facts().deviceId, remade);
}

TEST(DeviceInfo, TheSafeAreaFollowsTheWindowUnlessSet) {
  DesktopDeviceOptions options;
  options.screenWidth = 1080;
  options.screenHeight = 2340;
  DesktopDeviceInfo free(options);
  EXPECT_EQ(free.Facts().safeArea, (Rect{0, 0, 1080, 2340}));
  free.SetScreenSize(600, 800);
  EXPECT_EQ(free.Facts().safeArea, (Rect{0, 0, 600, 800}));

  // A safe area given in the options stays as it is through a resize, while the screen size still
  // changes.
  options.safeArea = Rect{0, 80, 1080, 2200};
  DesktopDeviceInfo notched(options);
  notched.SetScreenSize(600, 800);
  EXPECT_EQ(notched.Facts().screenWidth, 600);
  EXPECT_EQ(notched.Facts().safeArea, (Rect{0, 80, 1080, 2200}));
  EXPECT_EQ(notched.Facts().appVersion, PLINKWHIRL_VERSION);
}

TEST(PlatformServices, BothSetsHaveEveryService) {
  DesktopServicesOptions options;
  // A service left null in either set fails here, so code that is handed a set can use these six
  // whichever it got.
  for (auto& services : {PlatformServices::TestDoubles(), PlatformServices::Desktop(options)}) {
    EXPECT_TRUE(services->haptics && services->ads && services->notifications && services->games &&
                services->urls && services->device);
  }
}

}  // namespace
}  // namespace engine

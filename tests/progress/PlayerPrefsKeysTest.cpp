/*
 * Checks the table of saved keys: names, types, defaults and ranges, and how damaged values are
 * read. Most tests fill an in-memory store by literal key name, read it back through the table's
 * functions, and compare both the value and the captured warning. A repaired value has to come
 * with a warning and a sound one without, so the log counts as part of the result. Two further
 * tests read the source tree itself, to keep direct store calls out of other code and the
 * catalogue in step with the header.
 */
#include "progress/PlayerPrefsKeys.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/ScopedTimeZone.h"
#include "engine/Log.h"

namespace keys = game::keys;
using engine::DateTime;
using engine::PrefsStore;
using engine::log::Capture;
using engine::log::Level;

namespace {

// Every name the catalogue holds, fixed names and name forms alike.
std::set<std::string> Catalogue() {
  std::set<std::string> all;
  // Fixed names and forms go into one set, so a name used twice fails even when one use is a key
  // and the other a pattern.
  auto add = [&all](std::string_view name) {
    EXPECT_TRUE(all.emplace(name).second) << name << " twice";
  };
  for (const keys::Entry& e : keys::AllKeys()) std::visit([&](const auto& k) { add(k.name); }, e);
  for (const keys::PatternEntry& e : keys::AllPatterns())
    std::visit([&](const auto& p) { add(p.form); }, e);
  return all;
}

}  // namespace

TEST(PlayerPrefsKeys, AFirstStartReadsTheStartingState) {
  // In this POSIX form the sign is turned round: KST-9 is nine hours ahead of UTC. Fixing the zone
  // keeps local moments the same on any machine.
  ScopedTimeZone zone("KST-9");
  auto prefs = PrefsStore::InMemory();
  EXPECT_EQ(keys::Read(*prefs, keys::kCoin), 3);
  for (int item = 0; item < 4; ++item) EXPECT_EQ(keys::Read(*prefs, keys::ItemCount(item)), 1);
  EXPECT_EQ(keys::Read(*prefs, keys::kClearLevel), 0);
  EXPECT_EQ(keys::Read(*prefs, keys::kDailyBonusTimeCount), 0);    // claimable
  EXPECT_EQ(keys::Read(*prefs, keys::kFortuneWheelTimeCount), 0);  // free
  EXPECT_EQ(keys::Read(*prefs, keys::kLanguage), -1);
  EXPECT_TRUE(keys::Read(*prefs, keys::kFirstStart));
  // Each of the 21 flags takes five letters and a comma, less the comma after the last: 21 * 6 - 1
  // = 125 characters.
  EXPECT_EQ(keys::Read(*prefs, keys::kPPGetRewardGolden).size(), 21 * 6 - 1);  // "False" x 21
  EXPECT_EQ(keys::ReadMoment(*prefs, keys::kPPEndDay, keys::kSeasonDayForm), DateTime(2023, 1, 1));
  // Compared in UTC, so the expected text does not depend on the zone set above.
  DateTime tick = keys::ReadTimerTick(*prefs).ToUtc();
  EXPECT_EQ(tick.ToString("yyyy-MM-dd HH:mm:ss.f"), "2016-11-24 15:51:15.6");
}

TEST(PlayerPrefsKeys, NumberedKeysAreSpelledAsStored) {
  // These names are what existing saves hold; a changed spelling would make the stored value read
  // as absent. The pixel number is padded to four digits but never cut, so 7 becomes 0007 and
  // 12345 stays whole. The fail count carries its number in the middle.
  const std::pair<std::string, std::string> cases[] = {
      {keys::ClearStarCount(12).name, "CLEAR_STAR_COUNT_12"},
      {keys::LevelFailCount(7).name, "LEVEL_7_FAIL_COUNT"},
      {keys::PlayedPixel(7).name, "PLAYED_PIXEL_0007"},
      {keys::PlayedPixel(45).name, "PLAYED_PIXEL_0045"},
      {keys::PlayedPixel(12345).name, "PLAYED_PIXEL_12345"},
      {keys::ItemCount(0).name, "SPECIAL_BUBBLE_ITEMCOUNT_0"},
      {keys::Tutorial(1, 5).name, "TUTORIAL_1_5"},
      {keys::Achievement(3).name, "ACHIEVEMENT_3"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(PlayerPrefsKeys, WritesKeepTheKeysTypeAndMomentsRoundTrip) {
  ScopedTimeZone zone("KST-9");
  auto prefs = PrefsStore::InMemory();
  // The value needs more than 32 bits, so a write that went through int would not come back equal.
  // The raw read by literal name checks key and type together.
  keys::Write(*prefs, keys::kDailyMissionTicks, int64_t{638461152000000000});
  EXPECT_EQ(prefs->GetLong("DAILY_MISSION_TICKS", 0), 638461152000000000);
  keys::Write(*prefs, keys::PlayedPixel(9), true);
  EXPECT_TRUE(prefs->GetBool("PLAYED_PIXEL_0009", false));
  // Add returns the new total and stores it. With no coin stored it starts from the table's
  // default, not from 0: 3 + 2 = 5, then 5 - 1 = 4.
  EXPECT_EQ(keys::Add(*prefs, keys::kCoin, 2), 5);  // counts on from the first start's 3
  EXPECT_EQ(keys::Add(*prefs, keys::kCoin, -1), 4);
  EXPECT_EQ(prefs->GetInt("COIN", 0), 4);

  const DateTime start(2024, 3, 16, 0, 0, 0, 0, engine::DateTimeKind::Local);
  keys::WriteMoment(*prefs, keys::kPPStartDay, start, keys::kSeasonDayForm);
  EXPECT_EQ(prefs->GetString("PP_StartDay", ""), "20240316-00:00:00");
  EXPECT_EQ(keys::ReadMoment(*prefs, keys::kPPStartDay, keys::kSeasonDayForm), start);

  // The 250 milliseconds matter: the timer tick must keep them, while the season form above ends
  // at whole seconds.
  const DateTime tick(2024, 3, 15, 13, 5, 9, 250, engine::DateTimeKind::Local);
  keys::WriteTimerTick(*prefs, tick);
  EXPECT_EQ(keys::ReadTimerTick(*prefs), tick);
}

// A damaged store must not stop the timers or the season: the key reads as absent.
TEST(PlayerPrefsKeys, AnUnreadableMomentReadsAsAbsentWithAWarning) {
  ScopedTimeZone zone("KST-9");
  const DateTime pastSeason(2023, 1, 1);
  // Taken from an empty store, so the expected value is whatever an absent tick reads as.
  const DateTime pastTick = keys::ReadTimerTick(*PrefsStore::InMemory());
  struct Case {
    const char* what;
    std::function<void(PrefsStore&)> damage;
    const char* warning;
  };
  // Each row damages one of the two keys and leaves the other absent. The loop reads both, so both
  // must give their defaults, and the warning has to name the damage. A value of the wrong type is
  // refused as well, even where its digits would make a date, as with the int 20240316.
  const Case cases[] = {
      {"season day not a date", [](PrefsStore& p) { p.SetString("PP_StartDay", "soon"); },
       "\"PP_StartDay\" holds \"soon\", not a date"},
      {"season day of another type", [](PrefsStore& p) { p.SetInt("PP_StartDay", 20240316); },
       "\"PP_StartDay\" is stored as int"},
      {"tick not a number", [](PrefsStore& p) { p.SetString("sysString", "12ab"); },
       "\"sysString\" holds \"12ab\", not a binary moment"},
      {"tick empty", [](PrefsStore& p) { p.SetString("sysString", ""); },
       "\"sysString\" holds \"\", not a binary moment"},
      {"tick out of range", [](PrefsStore& p) { p.SetString("sysString", "4611686018427387903"); },
       "not a binary moment"},
      {"tick of another type", [](PrefsStore& p) { p.SetLong("sysString", 5); },
       "\"sysString\" is stored as long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = PrefsStore::InMemory();
    c.damage(*prefs);
    Capture log;
    EXPECT_EQ(keys::ReadMoment(*prefs, keys::kPPStartDay, keys::kSeasonDayForm), pastSeason);
    EXPECT_EQ(keys::ReadTimerTick(*prefs), pastTick);
    EXPECT_TRUE(log.Contains(Level::Warning, c.warning));
  }
}

// A key read past the table could carry a default of its own: outside the engine and the
// table, only the script's set-pref (which takes any key) may call the store directly.
TEST(PlayerPrefsKeys, OnlyTheTableCallsTheStore) {
  // The word boundary and the opening bracket limit this to names that start with Get or Set and
  // end in one of the four types. It works on text line by line, so a mention in a comment counts
  // as a call too.
  const std::regex call(R"re(\b(Get|Set)(Int|Long|Bool|String)\()re");
  const std::filesystem::path src = PLINKWHIRL_TEST_FIXTURES "/../../src";
  const std::filesystem::path setPref = "app/ScriptCommands.cpp";
  int setPrefCalls = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(src)) {
    const std::filesystem::path relative = file.path().lexically_relative(src);
    // The first part of the relative path is the top folder under src, which decides whether the
    // file is exempt.
    const std::string area = relative.begin()->string();
    const std::string extension = file.path().extension().string();
    if (area == "engine" || area == "progress" || (extension != ".cpp" && extension != ".h"))
      continue;
    std::ifstream in(file.path());
    for (std::string line; std::getline(in, line);) {
      if (!std::regex_search(line, call)) continue;
      if (relative == setPref)
        ++setPrefCalls;
      else
        ADD_FAILURE() << relative.string() << " calls the store past the table: " << line;
    }
  }
  EXPECT_GT(setPrefCalls, 0);  // the scan found the code
}

TEST(PlayerPrefsKeys, TheCatalogueListsEveryKeyOfTheHeader) {
  const std::set<std::string> catalogue = Catalogue();
  std::ifstream in(PLINKWHIRL_TEST_FIXTURES "/../../src/progress/PlayerPrefsKeys.h");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  // Captures the first quoted text after the brace of a Key or Pattern constant whose name starts
  // with k; the name may stand on the next line. The raw string needs its own delimiter because
  // the pattern itself contains a bracket followed by a quote.
  const std::regex declared(R"re((?:Key|Pattern)<[^>]+> k\w+\{\s*"([^"]+)")re");
  size_t seen = 0;
  for (std::sregex_iterator m(text.begin(), text.end(), declared), end; m != end; ++m, ++seen)
    EXPECT_TRUE(catalogue.count((*m)[1].str())) << (*m)[1] << " is missing from the catalogue";
  // The loop shows that the header's names are in the catalogue; equal counts show that the
  // catalogue has no name beyond them. A declaration the pattern fails to match also shows up
  // here, as a count too low.
  EXPECT_EQ(seen, catalogue.size());
}

// Saved values no play could have made are read as the nearest sound one, with a warning; sound
// ones are read as stored, quietly.
TEST(PlayerPrefsKeys, AnIntOutsideItsKeysRangeReadsAsTheNearerEnd) {
  struct Case {
    keys::Key<int> key;
    int stored;
    int read;
  };
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // Rows lie on an end of a range or just past it, so a range moved by one fails: 6 is kept for
  // the daily count, 7 becomes 6. Some ranges are open on one side: the countdowns have no lower
  // end, and the coin box has no upper end in the table, so 100'000 is read unchanged.
  const Case cases[] = {
      {keys::kDailyBonusTimeCount, kMax, 172'800},
      {keys::kFortuneWheelTimeCount, 172'801, 172'800},
      {keys::kFreeCoinTimeCount, 86'400, 86'400},
      // A catch-up leaves a countdown far below 0 until the next tick: sound, read as it is.
      {keys::kDailyBonusTimeCount, kMin, kMin},
      {keys::kDailyCount, 7, 6},
      {keys::kDailyCount, -1, 0},
      {keys::kDailyCount, 6, 6},
      {keys::kFreeCoin, 99, 5},
      {keys::kFreeCoin, -3, 0},
      {keys::kFreeCoinDay, 32, 31},
      {keys::kFreeCoinDay, 0, 0},
      {keys::kCoinBoxChanges, -15, 0},
      {keys::kCoinBoxChanges, 100'000, 100'000},
      {keys::kPPTotalExp, 611, 610},
      {keys::kPPTotalExp, -1, 0},
      {keys::kCoin, -7, -7},  // a key without a range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key.name << " " << c.stored);
    auto prefs = PrefsStore::InMemory();
    prefs->SetInt(c.key.name, c.stored);
    Capture log;
    EXPECT_EQ(keys::Read(*prefs, c.key), c.read);
    // The warning is expected exactly when the value was changed, and it must quote the stored
    // number, not the repaired one.
    EXPECT_EQ(
        log.Contains(Level::Warning, fmt::format("\"{}\" holds {}, outside", c.key.name, c.stored)),
        c.read != c.stored);
  }
}

// A new season starts when the stored one is none a clock could make.
TEST(PlayerPrefsKeys, ASeasonNoClockCouldMakeReadsAsNone) {
  ScopedTimeZone zone("KST-9");
  const DateTime now(2024, 3, 20, 12, 0, 0);
  // The dates an absent season reads as; a refused season must be indistinguishable from them.
  const keys::SeasonDays none{DateTime(2023, 1, 1), DateTime(2023, 1, 1)};
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    bool sound;
  };
  // Being in the future is not enough to refuse a season: one starting 12 days after now is kept,
  // the year 9999 is not. The length is limited too. March 16 to April 1 is 16 days, the longest
  // half month, so 17 days cannot be a season.
  const Case cases[] = {
      {"the second half of March", "20240316-00:00:00", "20240401-00:00:00", true},
      {"a first half", "20240301-00:00:00", "20240316-00:00:00", true},
      {"a past season", "20240201-00:00:00", "20240216-00:00:00", true},
      {"the next season, the clock set back", "20240401-00:00:00", "20240416-00:00:00", true},
      {"the year 9999", "99991216-00:00:00", "99991231-00:00:00", false},
      {"its end before its start", "20240316-00:00:00", "20240301-00:00:00", false},
      {"its end at its start", "20240316-00:00:00", "20240316-00:00:00", false},
      {"17 days long", "20240316-00:00:00", "20240402-00:00:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = PrefsStore::InMemory();
    prefs->SetString("PP_StartDay", c.start);
    prefs->SetString("PP_EndDay", c.end);
    Capture log;
    const keys::SeasonDays read = keys::ReadSeasonDays(*prefs, now);
    // A refused season loses both dates, even when just one of them is wrong.
    const keys::SeasonDays expected =
        c.sound ? keys::SeasonDays{*DateTime::ParseExact(c.start, keys::kSeasonDayForm),
                                   *DateTime::ParseExact(c.end, keys::kSeasonDayForm)}
                : none;
    EXPECT_EQ(read.start, expected.start);
    EXPECT_EQ(read.end, expected.end);
    EXPECT_EQ(log.Contains(Level::Warning, "a new one starts"), !c.sound);
  }
  // A first start has no season yet: the long-past default, quietly.
  Capture log;
  EXPECT_EQ(keys::ReadSeasonDays(*PrefsStore::InMemory(), now).end, none.end);
  EXPECT_FALSE(log.Contains(Level::Warning, "season"));
}

// A flag that cannot be read counts as taken: a reward lost for a season is better than one
// given twice.
TEST(PlayerPrefsKeys, UnreadablePassFlagsReadAsTaken) {
  auto flags = [](std::initializer_list<size_t> taken) {
    keys::PassFlags f{};
    for (size_t i : taken) f[i] = true;
    return f;
  };
  // Gives count + 1 flags, since the first text comes before the added ones: list("True", 20) is a
  // full list of 21.
  auto list = [](std::string_view first, size_t count) {
    std::string text(first);
    for (size_t i = 0; i < count; ++i) text += ",False";
    return text;
  };
  struct Case {
    const char* what;
    std::string stored;
    keys::PassFlags read;
    const char* warning;  // none for a sound list
  };
  // A flag that is present and readable keeps its value; damage costs just the flags it touches.
  // In the bad word row ten flags come first, so "yes" is flag 10 and the ten after it still read
  // as not taken. A list of 10 leaves flags 10 to 20 missing, hence taken, and in a list of 22 the
  // last is dropped.
  const Case cases[] = {
      {"as written", list("True", 20), flags({0}), nullptr},
      {"any letter case", list(" TRUE ", 19) + ",true", flags({0, 20}), nullptr},
      {"a bad word", list("True", 9) + ",yes" + list("", 10), flags({0, 10}), "flag 10 is \"yes\""},
      {"too short", list("False", 9), flags({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
       "holds 10 flags, not 21: the missing read as taken"},
      {"too long", list("True", 21), flags({0}), "holds 22 flags, not 21"},
      {"empty", "",
       [] {
         keys::PassFlags all;
         all.fill(true);
         return all;
       }(),
       "holds 0 flags"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = PrefsStore::InMemory();
    prefs->SetString("PP_Get_Reward_Free", c.stored);
    Capture log;
    EXPECT_EQ(keys::ReadPassFlags(*prefs, keys::kPPGetRewardFree), c.read);
    if (c.warning)
      EXPECT_TRUE(log.Contains(Level::Warning, c.warning));
    else
      EXPECT_FALSE(log.Contains(Level::Warning, "PP_Get_Reward_Free"));
  }
  // Absent: the season's start, nothing taken; and what is written reads back.
  auto prefs = PrefsStore::InMemory();
  // An absent key is not a damaged one: here the missing flags read as not taken.
  EXPECT_EQ(keys::ReadPassFlags(*prefs, keys::kPPGetRewardGolden), keys::PassFlags{});
  keys::WritePassFlags(*prefs, keys::kPPGetRewardGolden, flags({3, 20}));
  // Four flags, 16 more and the last make 21, with True at places 3 and 20.
  EXPECT_EQ(prefs->GetString("PP_Get_Reward_Golden", ""),
            list("False,False,False,True", 16) + ",True");
  EXPECT_EQ(keys::ReadPassFlags(*prefs, keys::kPPGetRewardGolden), flags({3, 20}));
}

#include "progress/PlayerPrefsKeys.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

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
  ScopedTimeZone zone("KST-9");
  auto prefs = PrefsStore::InMemory();
  EXPECT_EQ(keys::Read(*prefs, keys::kCoin), 3);
  for (int item = 0; item < 4; ++item) EXPECT_EQ(keys::Read(*prefs, keys::ItemCount(item)), 1);
  EXPECT_EQ(keys::Read(*prefs, keys::kClearLevel), 0);
  EXPECT_EQ(keys::Read(*prefs, keys::kDailyBonusTimeCount), 0);    // claimable
  EXPECT_EQ(keys::Read(*prefs, keys::kFortuneWheelTimeCount), 0);  // free
  EXPECT_EQ(keys::Read(*prefs, keys::kLanguage), -1);
  EXPECT_TRUE(keys::Read(*prefs, keys::kFirstStart));
  EXPECT_EQ(keys::Read(*prefs, keys::kPPGetRewardGolden).size(), 21 * 6 - 1);  // "False" x 21
  EXPECT_EQ(keys::ReadMoment(*prefs, keys::kPPEndDay, keys::kSeasonDayForm), DateTime(2023, 1, 1));
  DateTime tick = keys::ReadTimerTick(*prefs).ToUtc();
  EXPECT_EQ(tick.ToString("yyyy-MM-dd HH:mm:ss.f"), "2016-11-24 15:51:15.6");
}

TEST(PlayerPrefsKeys, NumberedKeysAreSpelledAsStored) {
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
  keys::Write(*prefs, keys::kDailyMissionTicks, int64_t{638461152000000000});
  EXPECT_EQ(prefs->GetLong("DAILY_MISSION_TICKS", 0), 638461152000000000);
  keys::Write(*prefs, keys::PlayedPixel(9), true);
  EXPECT_TRUE(prefs->GetBool("PLAYED_PIXEL_0009", false));
  EXPECT_EQ(keys::Add(*prefs, keys::kCoin, 2), 5);  // counts on from the first start's 3
  EXPECT_EQ(keys::Add(*prefs, keys::kCoin, -1), 4);
  EXPECT_EQ(prefs->GetInt("COIN", 0), 4);

  const DateTime start(2024, 3, 16, 0, 0, 0, 0, engine::DateTimeKind::Local);
  keys::WriteMoment(*prefs, keys::kPPStartDay, start, keys::kSeasonDayForm);
  EXPECT_EQ(prefs->GetString("PP_StartDay", ""), "20240316-00:00:00");
  EXPECT_EQ(keys::ReadMoment(*prefs, keys::kPPStartDay, keys::kSeasonDayForm), start);

  const DateTime tick(2024, 3, 15, 13, 5, 9, 250, engine::DateTimeKind::Local);
  keys::WriteTimerTick(*prefs, tick);
  EXPECT_EQ(keys::ReadTimerTick(*prefs), tick);
}

// A damaged store must not stop the timers or the season: the key reads as absent.
TEST(PlayerPrefsKeys, AnUnreadableMomentReadsAsAbsentWithAWarning) {
  ScopedTimeZone zone("KST-9");
  const DateTime pastSeason(2023, 1, 1);
  const DateTime pastTick = keys::ReadTimerTick(*PrefsStore::InMemory());
  struct Case {
    const char* what;
    std::function<void(PrefsStore&)> damage;
    const char* warning;
  };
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
  const std::regex call(R"re(\b(Get|Set)(Int|Long|Bool|String)\()re");
  const std::filesystem::path src = PLINKWHIRL_TEST_FIXTURES "/../../src";
  const std::filesystem::path setPref = "app/ScriptCommands.cpp";
  int setPrefCalls = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(src)) {
    const std::filesystem::path relative = file.path().lexically_relative(src);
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
  const std::regex declared(R"re((?:Key|Pattern)<[^>]+> k\w+\{\s*"([^"]+)")re");
  size_t seen = 0;
  for (std::sregex_iterator m(text.begin(), text.end(), declared), end; m != end; ++m, ++seen)
    EXPECT_TRUE(catalogue.count((*m)[1].str())) << (*m)[1] << " is missing from the catalogue";
  EXPECT_EQ(seen, catalogue.size());
}

/*
 * Checks a key-value store that lives either in memory or in an SQLite file. The typed rules run
 * against both kinds through a parameterised fixture; the rest need a real file and cover
 * reopening, damage, an unusable folder, a killed writer and the journal. Tests close a store, by
 * scope or reset, before they reopen its file or change it from outside. Captured log messages are
 * checked too, because the caller of a bad file or value just gets a working store or the default.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "Scratch.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

using engine::PrefsStore;
using engine::log::Capture;
using engine::log::Level;
using enginetest::ScratchDir;

namespace {

// Runs raw SQL on a file, to plant what another program or a damaged disk would leave.
void RunSql(const std::filesystem::path& file, const char* sql) {
  // The open uses ASSERT because nothing below works without a handle; it returns from this helper
  // only, so the calling test carries on. The SQL uses EXPECT so that the handle is still closed
  // when a statement fails.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The temporary stream closes at the end of its statement, so the bytes are in the file when this
// returns.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A real store whose pages after the first are overwritten.
void DamagePages(const std::filesystem::path& file) {
  {
    // The 400 rows hold 18,690 bytes of keys and values, enough to fill the range overwritten
    // below. The block closes the store first, so no later write of its own can undo the damage.
    auto s = PrefsStore::Open(file);
    for (int i = 0; i < 400; ++i) s->SetString(fmt::format("KEY_{}", i), std::string(40, 'v'));
  }
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // With pages of 4096 bytes the first page stays whole, so the file still starts like a database.
  // The overwrite begins at byte 4196 and covers 3 * 4096 = 12288 bytes, up to byte 16483.
  f.seekp(4096 + 100);
  f << std::string(3 * 4096, '\xA5');
}

}  // namespace

// The typed rules hold for every store.
class AnyPrefsStore : public testing::TestWithParam<const char*> {
 protected:
  // The parameter is a C string, so it is compared through string_view; comparing two pointers
  // would test addresses, not text.
  void SetUp() override {
    store_ = GetParam() == std::string_view("sqlite") ? PrefsStore::Open(dir_ / "prefs.sqlite3")
                                                      : PrefsStore::InMemory();
  }
  // Declared before the store and so destroyed after it: the database is closed before its folder
  // is removed.
  ScratchDir dir_;
  std::unique_ptr<PrefsStore> store_;
};

// The last check also shows that reading COIN with a default did not create the key.
TEST_P(AnyPrefsStore, AbsentKeysGiveTheDefault) {
  PrefsStore& s = *store_;
  EXPECT_EQ(s.GetInt("COIN", 3), 3);
  EXPECT_EQ(s.GetLong("DAILY_MISSION_TICKS", -7), -7);
  EXPECT_TRUE(s.GetBool("FIRST_START", true));
  EXPECT_EQ(s.GetString("sysString", "-8587216042098720441"), "-8587216042098720441");
  EXPECT_FALSE(s.HasKey("COIN"));
}

TEST_P(AnyPrefsStore, KeysAreCaseSensitiveAndWritesReplaceTheType) {
  PrefsStore& s = *store_;
  s.SetInt("language", 4);
  EXPECT_EQ(s.GetInt("LANGUAGE", -1), -1);
  s.SetString("language", "ko");
  EXPECT_EQ(s.GetString("language", ""), "ko");
  // The string took the place of the int 4; had both been kept under the key, this would give 4.
  EXPECT_EQ(s.GetInt("language", -1), -1);
}

// Writes one key as each type and reads it as the other three, 4 * 3 = 12 pairs. Nothing is
// converted: even an int read as a long gives the default. The defaults differ from the written
// values (-9 against 5), so a converted value would not pass.
TEST_P(AnyPrefsStore, AValueOfAnotherTypeReadsAsTheDefaultWithAWarning) {
  using Writer = std::function<void(PrefsStore&)>;
  using Reader = std::function<bool(PrefsStore&)>;  // true when the default came back
  struct Type {
    const char* name;
    Writer write;
    Reader readsDefault;
  };
  const Type types[] = {
      {"int", [](PrefsStore& s) { s.SetInt("K", 5); },
       [](PrefsStore& s) { return s.GetInt("K", -9) == -9; }},
      {"long", [](PrefsStore& s) { s.SetLong("K", 5); },
       [](PrefsStore& s) { return s.GetLong("K", -9) == -9; }},
      {"bool", [](PrefsStore& s) { s.SetBool("K", true); },
       [](PrefsStore& s) { return s.GetBool("K", false) == false; }},
      {"text", [](PrefsStore& s) { s.SetString("K", "5"); },
       [](PrefsStore& s) { return s.GetString("K", "none") == "none"; }},
  };
  for (const Type& written : types) {
    for (const Type& read : types) {
      if (&written == &read) continue;
      SCOPED_TRACE(std::string(written.name) + " read as " + read.name);
      written.write(*store_);
      Capture log;
      EXPECT_TRUE(read.readsDefault(*store_));
      EXPECT_TRUE(log.Contains(Level::Warning, fmt::format("\"K\" is stored as {}, read as {}",
                                                           written.name, read.name)));
    }
  }
}

TEST_P(AnyPrefsStore, DeleteAllForgetsEveryKey) {
  PrefsStore& s = *store_;
  s.SetInt("COIN", 50);
  s.SetBool("RATE_US", true);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("COIN"));
  EXPECT_EQ(s.GetInt("COIN", 3), 3);
  EXPECT_FALSE(s.GetBool("RATE_US", false));
  s.SetInt("COIN", 7);  // usable afterwards
  EXPECT_EQ(s.GetInt("COIN", 3), 7);
}

INSTANTIATE_TEST_SUITE_P(Stores, AnyPrefsStore, testing::Values("memory", "sqlite"));

class SqlitePrefs : public testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / "prefs.sqlite3"; }
  ScratchDir dir_;
};

TEST_F(SqlitePrefs, ReopeningGivesBackEveryValueAndType) {
  // The length is given because a plain C string would end at the embedded NUL. In UTF-8 the text
  // before it takes 14 + 6 + 4 + 8 = 32 bytes, so 35 takes in the NUL and the two letters after
  // it.
  const std::string text = std::string("<color=yellow>레벨 UP!</color>\0tail", 35);
  {
    auto s = PrefsStore::Open(File());
    s->SetInt("INT_MIN", INT32_MIN);
    s->SetInt("INT_MAX", INT32_MAX);
    s->SetLong("LONG_MIN", INT64_MIN);
    s->SetLong("DAILY_MISSION_TICKS", 638461152000000000);
    s->SetBool("ON", true);
    s->SetBool("OFF", false);
    s->SetString("TEXT", text);
    s->SetString("EMPTY", "");
  }
  auto s = PrefsStore::Open(File());
  EXPECT_EQ(s->GetInt("INT_MIN", 0), INT32_MIN);
  EXPECT_EQ(s->GetInt("INT_MAX", 0), INT32_MAX);
  EXPECT_EQ(s->GetLong("LONG_MIN", 0), INT64_MIN);
  EXPECT_EQ(s->GetLong("DAILY_MISSION_TICKS", 0), 638461152000000000);
  EXPECT_TRUE(s->GetBool("ON", false));
  EXPECT_FALSE(s->GetBool("OFF", true));
  EXPECT_EQ(s->GetString("TEXT", ""), text);
  EXPECT_EQ(s->GetString("EMPTY", "x"), "");
  EXPECT_EQ(s->GetLong("INT_MAX", 0), 0);  // still an int
}

TEST_F(SqlitePrefs, DamagedFilesAreMovedAsideAndAFreshStoreIsUsed) {
  struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
  };
  const Damage damages[] = {
      {"garbage bytes", [](auto& f) { WriteBytes(f, std::string(4096, '\x5a')); }},
      {"a truncated header", [](auto& f) { WriteBytes(f, "SQLite format 3"); }},
      {"a damaged page", [](auto& f) { DamagePages(f); }},
      {"another program's database",
       [](auto& f) { RunSql(f, "CREATE TABLE scores (name, points)"); }},
      {"our file with another table layout",
       [](auto& f) {
         RunSql(
             f,
             "PRAGMA application_id=1349282679; CREATE TABLE prefs (key TEXT PRIMARY KEY, value)");
       }},
  };
  int n = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Clears the store left by the last round. The files moved aside stay, so the expected suffix
    // climbs from .damaged-1 to .damaged-5.
    std::filesystem::remove(File());
    damage.plant(File());
    Capture log;
    auto s = PrefsStore::Open(File());
    std::string aside = File().string() + ".damaged-" + std::to_string(++n);
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_TRUE(log.Contains(Level::Error, File().string() + " is damaged"));
    EXPECT_TRUE(log.Contains(Level::Error, aside));
    s->SetInt("COIN", 40);
    s.reset();
    EXPECT_EQ(PrefsStore::Open(File())->GetInt("COIN", 3), 40);  // the fresh file is a real store
    // The capture spans both opens: one error names the file and where it went, and reopening the
    // fresh store adds none.
    EXPECT_EQ(log.Count(Level::Error), 1);
  }
}

TEST_F(SqlitePrefs, ADamagedRowReadsAsAbsentWithAWarning) {
  PrefsStore::Open(File())->SetInt("COIN", 1);
  // Each row is a key, a type code and a value. The first has an unknown code; the others hold
  // values that do not fit theirs: text for an int, 4294967296 (2^32, which would be cut to 0 in
  // 32 bits) and a bool of 2.
  RunSql(File(),
         "INSERT INTO prefs VALUES ('BAD_CODE', 9, 1), ('TEXT_AS_INT', 0, 'abc'),"
         " ('TOO_BIG', 0, 4294967296), ('BOOL_TWO', 2, 2)");
  auto s = PrefsStore::Open(File());
  Capture log;
  EXPECT_EQ(s->GetInt("BAD_CODE", 3), 3);
  EXPECT_EQ(s->GetInt("TEXT_AS_INT", 3), 3);
  EXPECT_EQ(s->GetInt("TOO_BIG", 3), 3);
  EXPECT_FALSE(s->GetBool("BOOL_TWO", false));
  EXPECT_EQ(log.Count(Level::Warning), 4);
  EXPECT_TRUE(log.Contains(Level::Warning, "\"TOO_BIG\" holds a damaged value"));
  EXPECT_EQ(s->GetInt("COIN", 3), 1);
}

TEST_F(SqlitePrefs, AnUnusableFolderFallsBackToMemory) {
  // A plain file stands where the folder should be, so the database cannot be created whatever
  // rights the test runs with.
  WriteBytes(dir_ / "not-a-folder", "x");
  std::filesystem::path file = dir_ / "not-a-folder" / "prefs.sqlite3";
  Capture log;
  auto s = PrefsStore::Open(file);
  EXPECT_TRUE(log.Contains(Level::Error, "cannot use " + file.string()));
  EXPECT_TRUE(log.Contains(Level::Error, "kept in memory"));
  s->SetInt("COIN", 9);
  EXPECT_EQ(s->GetInt("COIN", 3), 9);
}

// A child writes keys in a loop and reports each one after its write returns; it is killed at
// a different moment each round. Every reported key must be in the reopened file.
TEST_F(SqlitePrefs, EveryCommittedWriteSurvivesSigkill) {
  // Kept across rounds, so each reopening also checks the keys written before earlier kills.
  std::vector<int> reported;
  for (int round = 0; round < 4; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The parent has no store open here, as last round's closed at the end of the loop body. An
    // SQLite connection must not be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      auto s = PrefsStore::Open(File());
      // Each round starts a million higher, so keys do not repeat between rounds and LAST keeps
      // growing.
      for (int i = round * 1000000;; ++i) {
        s->SetInt(fmt::format("KEY_{}", i), i);
        s->SetString("LAST", std::to_string(i));
        if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    // Otherwise the parent would itself hold a write end, and the read loop would never see the
    // end of the pipe.
    close(pipeFds[1]);
    // Gives 50, 87, 124 and 161 further reports before the kill in rounds 0 to 3.
    size_t killAfter = reported.size() + 50 + 37 * round;
    int value = 0;
    // Goes on after the kill to drain what the child had already sent, so the count may pass
    // killAfter; the equality test sends the signal just once.
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) {
      reported.push_back(value);
      if (reported.size() == killAfter) kill(child, SIGKILL);
    }
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(reported.size(), killAfter);

    auto s = PrefsStore::Open(File());
    for (int i : reported)
      ASSERT_EQ(s->GetInt(fmt::format("KEY_{}", i), -1), i) << "round " << round;
    // The child may die after saving a number but before reporting it, so LAST can be ahead of the
    // last report, but not behind.
    EXPECT_GE(std::stoi(s->GetString("LAST", "-1")), reported.back());
  }
}

TEST_F(SqlitePrefs, TheJournalHoldsEveryWriteAsOneLine) {
  const std::filesystem::path journal = dir_ / "journal.txt";
  // Stays set for the first two opens and is cleared before the third, whose write must leave no
  // line.
  setenv(PrefsStore::kJournalVariable, journal.c_str(), 1);
  {
    auto s = PrefsStore::Open(File());
    s->SetInt("COIN", -3);
    s->SetLong("DAILY_MISSION_TICKS", 638461152000000000);
    s->SetBool("RATE_US", true);
    s->SetString("PP_Get_Reward_Free", "a\tb\nc\\d");
    s->DeleteAll();
  }
  PrefsStore::Open(File())->SetBool("FIRST_START", false);  // a restart appends
  unsetenv(PrefsStore::kJournalVariable);
  PrefsStore::Open(File())->SetInt("COIN", 9);  // no journal without the variable
  std::ifstream in(journal);
  // Tabs part the fields and newlines end the records, so inside a text they are written as \t and
  // \n, and a backslash is doubled: c\d becomes c\\d.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "int\tCOIN\t-3\n"
            "long\tDAILY_MISSION_TICKS\t638461152000000000\n"
            "bool\tRATE_US\ttrue\n"
            "text\tPP_Get_Reward_Free\ta\\tb\\nc\\\\d\n"
            "delete-all\n"
            "bool\tFIRST_START\tfalse\n");
}

// Kills the game at arbitrary moments of scripted play and checks, after each kill, that the
// saved state is exactly what the game had written: every write lands when it happens, and none
// is ever half there.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Prefs.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kProgram = PLINKWHIRL_BINARY_DIR "/plinkwhirl";
const std::string kScript = PLINKWHIRL_TEST_FIXTURES "/scripts/kill-session.txt";

// Key to "TYPE\tVALUE", in the journal's own escaped form.
using State = std::map<std::string, std::string>;

// What the journal says the store holds: after every line, and before its last line (the one
// write that may have been in flight when the game died).
struct Journaled {
  State after;
  State beforeLast;
};

Journaled ReadJournal(const fs::path& file, const State& before) {
  std::ifstream in(file);
  std::string text(std::istreambuf_iterator<char>(in), {});
  Journaled j{before, before};
  size_t start = 0;
  // A line cut short was never committed: the write it begins had not started.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    j.beforeLast = j.after;
    if (line == "delete-all") {
      j.after.clear();
      continue;
    }
    size_t type = line.find('\t'), key = line.find('\t', type + 1);
    EXPECT_NE(key, std::string::npos) << "journal line: " << line;
    if (key == std::string::npos) continue;
    j.after[line.substr(type + 1, key - type - 1)] =
        line.substr(0, type) + '\t' + line.substr(key + 1);
  }
  return j;
}

// Every row of the store in the journal's form, read past the store's own decoding.
State ReadStore(const fs::path& file) {
  State state;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr),
            SQLITE_OK);
  static const char* kTypes[] = {"int", "long", "bool", "text"};
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    int type = sqlite3_column_int(stmt, 1);
    std::string value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    if (type == 2) value = value == "1" ? "true" : "false";
    state[key] = std::string(type >= 0 && type < 4 ? kTypes[type] : "?") + '\t' + value;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return state;
}

// "KEY: store X, journal Y" for each key where they differ; empty when they agree.
std::string Differences(const State& store, const State& journal) {
  std::string out;
  auto describe = [](const State& s, const std::string& key) {
    auto it = s.find(key);
    return it == s.end() ? std::string("absent") : it->second;
  };
  State keys = store;
  keys.insert(journal.begin(), journal.end());
  for (const auto& [key, unused] : keys)
    if (describe(store, key) != describe(journal, key))
      out += key + ": store " + describe(store, key) + ", journal " + describe(journal, key) + "\n";
  return out;
}

// The game on one profile, started again and again with its journal.
class Player {
 public:
  explicit Player(fs::path dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }

  fs::path Journal() const { return dir_ / "journal.txt"; }
  fs::path Store() const { return dir_ / "profile" / "prefs.sqlite"; }
  /// What the store holds now; nothing before the first run.
  State Saved() const { return fs::exists(Store()) ? ReadStore(Store()) : State{}; }

  // Runs the session and kills it as soon as it has journaled `writes` more writes, unless it
  // ends first; the wait status. Counting writes, not time, lands every kill mid-play on a fast
  // machine and a slow one alike.
  int RunUntil(size_t writes) {
    std::string journal =
        std::string(engine::PrefsStore::kJournalVariable) + "=" + Journal().string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(journal.data());
    env.push_back(nullptr);
    std::string profile = (dir_ / "profile").string(), err = (dir_ / "err.txt").string();
    const char* argv[] = {kProgram.c_str(), "script",        kScript.c_str(),
                          "--profile",      profile.c_str(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A journal per run: only the last write of the run that was killed can be in flight.
    fs::remove(Journal());
    const size_t until = writes;
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, kProgram.c_str(), &files, nullptr,
                              const_cast<char* const*>(argv), env.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    // Watches the process itself, so an early end stops the watch; a hung run is killed too.
    pollfd exited{static_cast<int>(syscall(SYS_pidfd_open, pid, 0)), POLLIN, 0};
    constexpr int kLongestRunMillis = 60'000;
    for (int waited = 0; poll(&exited, 1, 1) == 0; ++waited) {
      if (JournalLines() >= until || waited > kLongestRunMillis) {
        kill(pid, SIGKILL);
        break;
      }
    }
    close(exited.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

 private:
  size_t JournalLines() const {
    std::ifstream in(Journal());
    return static_cast<size_t>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
  }

  fs::path dir_;
};

// After a kill the store opens as it is (nothing set aside as damaged) and holds exactly the
// journal's values, or those from before its last line.
void ExpectStoreMatchesJournal(const Player& player, const State& before,
                               const std::string& round) {
  SCOPED_TRACE(round);
  engine::PrefsStore::Open(player.Store());
  for (const fs::directory_entry& e : fs::directory_iterator(player.Store().parent_path()))
    EXPECT_EQ(e.path().string().find(".damaged-"), std::string::npos) << e.path() << " set aside";
  State store = ReadStore(player.Store());
  Journaled journaled = ReadJournal(player.Journal(), before);
  if (store != journaled.after) {
    EXPECT_EQ(Differences(store, journaled.beforeLast), "")
        << "the store holds neither the journal's values nor those before its last line";
  }
}

}  // namespace

TEST(KillTest, EveryWriteBeforeASigkillIsInTheStore) {
  constexpr int kPlayers = 3, kKillsEach = 10;
  fs::path root = fs::temp_directory_path() / ("plinkwhirl-kill-" + std::to_string(getpid()));
  std::vector<std::future<int>> kills;
  for (int p = 0; p < kPlayers; ++p) {
    kills.push_back(std::async(std::launch::async, [p, dir = root / std::to_string(p)] {
      Player player(dir);
      std::mt19937 random(1234 + p);
      // A whole session journals about 44 writes.
      std::uniform_int_distribution<size_t> writes(1, 36);
      int killed = 0;
      for (int round = 0; round < kKillsEach; ++round) {
        const State before = player.Saved();
        int status = player.RunUntil(writes(random));
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "status " << status;
        killed += WIFSIGNALED(status) ? 1 : 0;
        ExpectStoreMatchesJournal(
            player, before, "player " + std::to_string(p) + " round " + std::to_string(round));
      }
      // A last run to its end: the killed runs left a store the game plays on.
      const State before = player.Saved();
      EXPECT_EQ(player.RunUntil(std::numeric_limits<size_t>::max() / 2), 0);
      ExpectStoreMatchesJournal(player, before,
                                "player " + std::to_string(p) + " after a full run");
      EXPECT_GT(player.Saved().count("PLAY_COUNT"), 0u);
      return killed;
    }));
  }
  int killed = 0;
  for (auto& k : kills) killed += k.get();
  EXPECT_GE(killed, kPlayers * kKillsEach / 2) << "most runs should end by the kill";
  fs::remove_all(root);
}

/*
 * Keeps typed preferences by key in a SQLite file, or in memory when that file cannot be used. The
 * typed getters and Describe all go through the virtual Read, while each backend supplies Read,
 * Write and DeleteAll. A value's variant index doubles as the type code stored in its row. Opening
 * checks the file before preparing any statement on the table; a failure travels as OpenError into
 * an Attempt, and Open then either sets the file aside and retries once or falls back to memory.
 * Once a store is open, SQLite errors are logged rather than thrown.
 */
#include "engine/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <type_traits>

#include <sqlite3.h>

#include "engine/Log.h"

namespace engine {

// The index is the alternative's position in Value, and Write stores the same number in the type
// column. The order here, in Value and in Decode must therefore agree; reordering them would
// change the meaning of rows already on disk.
std::string_view PrefsStore::TypeName(size_t typeIndex) {
  static constexpr std::string_view names[] = {"int", "long", "bool", "text"};
  return typeIndex < std::size(names) ? names[typeIndex] : "unknown";
}

// Types must match exactly, with no conversion even between the integer types: a key written as an
// int 5 and read through GetLong logs a warning and gives the default. An absent key gives the
// default without a warning.
template <class T>
T PrefsStore::Get(std::string_view key, T defaultValue) {
  std::optional<Value> value = Read(key);
  if (!value) return defaultValue;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  log::Warning("[PrefsStore] \"{}\" is stored as {}, read as {}: using the default", key,
               TypeName(value->index()), TypeName(Value(std::in_place_type<T>).index()));
  return defaultValue;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
  return Get<int32_t>(key, defaultValue);
}

int64_t PrefsStore::GetLong(std::string_view key, int64_t defaultValue) {
  return Get<int64_t>(key, defaultValue);
}

bool PrefsStore::GetBool(std::string_view key, bool defaultValue) {
  return Get<bool>(key, defaultValue);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, std::string(defaultValue));
}

std::optional<PrefsStore::Described> PrefsStore::Describe(std::string_view key) {
  std::optional<Value> value = Read(key);
  if (!value) return std::nullopt;
  return Described{TypeName(value->index()), ValueText(*value)};
}

std::string PrefsStore::ValueText(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // Bool needs its own branch, because std::to_string(true) would give "1" instead of
        // "true".
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "true" : "false";
        else
          return std::to_string(v);
      },
      value);
}

namespace {

class MemoryPrefsStore final : public PrefsStore {
 public:
  void DeleteAll() override { values_.clear(); }

 protected:
  std::optional<Value> Read(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Write(std::string_view key, const Value& value) override {
    values_.insert_or_assign(std::string(key), value);
  }

 private:
  // std::less<> lets find take a string_view directly, without building a std::string for each
  // lookup.
  std::map<std::string, Value, std::less<>> values_;
};

// Appends each write as one flushed line before the store commits it (the format is in the
// header).
class Journal {
 public:
  // A journal that cannot be opened is logged once here; Append then does nothing, and the store
  // works on without it.
  explicit Journal(const char* file) : name_(file), file_(std::fopen(file, "ae"), &std::fclose) {
    if (!file_) log::Error("[PrefsStore] cannot open the journal {}", name_);
  }

  void Record(std::string_view type, std::string_view key, std::string_view value) {
    Append(fmt::format("{}\t{}\t{}\n", type, Escape(key), Escape(value)));
  }
  void RecordDeleteAll() { Append("delete-all\n"); }

 private:
  // Keeps one record on one line with tabs only between fields. The backslash is escaped too, so
  // that a real tab (written \t) stays distinct from a backslash followed by t (written \\t).
  static std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
      if (c == '\\')
        out += "\\\\";
      else if (c == '\t')
        out += "\\t";
      else if (c == '\n')
        out += "\\n";
      else
        out += c;
    }
    return out;
  }

  void Append(const std::string& line) {
    if (!file_) return;
    // The flush hands the line to the operating system before the database write starts, so it
    // outlives a killed process.
    if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
        std::fflush(file_.get()) != 0)
      log::Error("[PrefsStore] cannot append to the journal {}", name_);
  }

  std::string name_;
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file_;
};

// Why a file could not be opened; damaged files are set aside, others are left alone.
struct OpenError : std::runtime_error {
  // The damaged flag decides what Open does next: true lets it rename the file and start a new
  // one, false leaves the file where it is.
  OpenError(const std::string& reason, bool damaged)
      : std::runtime_error(reason), damaged(damaged) {}
  bool damaged;
};

constexpr int32_t kApplicationId = 0x506C6B77;  // marks a file as ours
// CheckSchema compares this text with the SQL that SQLite kept when the table was made. Even a
// changed space here would make existing files count as damaged and be moved aside.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xFF is 11, SQLITE_CORRUPT. Other errors, such as a locked file, do not count as damage.
bool IsDamage(int code) {
  int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (code != SQLITE_OK) throw OpenError(sqlite3_errmsg(db), IsDamage(code));
  return Statement(stmt, &sqlite3_finalize);
}

// Runs a statement during opening and gives the first column of its first row ("" for none).
std::string QueryText(sqlite3* db, const char* sql) {
  Statement stmt = Prepare(db, sql);
  int code = sqlite3_step(stmt.get());
  if (code == SQLITE_DONE) return "";
  if (code != SQLITE_ROW) throw OpenError(sqlite3_errmsg(db), IsDamage(code));
  // The text belongs to the statement, so it is copied into the returned string before stmt is
  // finalized. A NULL column gives "" as well.
  const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// One database file, one table; autocommit makes each write its own transaction, and WAL with
// synchronous=NORMAL keeps every committed write through a killed process.
class SqlitePrefsStore final : public PrefsStore {
 public:
  // The order matters. The integrity and read-only checks come before CheckSchema, which may
  // create the table, and WAL is switched on only after the file has proved to be ours, since that
  // mode is stored in the file. The statements need the table to exist. A throw at any step closes
  // db_, so Open can then rename the file.
  SqlitePrefsStore(const std::filesystem::path& file, const char* journal)
      : file_(file.string()), db_(OpenDatabase(file_)) {
    sqlite3* db = db_.get();
    if (QueryText(db, "PRAGMA quick_check") != "ok")
      throw OpenError("failed its quick check", true);
    if (sqlite3_db_readonly(db, "main") == 1) throw OpenError("the file is read-only", false);
    CheckSchema(db);
    if (QueryText(db, "PRAGMA journal_mode=WAL") != "wal")
      throw OpenError("write-ahead logging is not available", false);
    QueryText(db, "PRAGMA synchronous=NORMAL");
    select_ = Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1");
    upsert_ = Prepare(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    deleteAll_ = Prepare(db, "DELETE FROM prefs");
    if (journal) journal_.emplace(journal);
  }

  void DeleteAll() override {
    if (journal_) journal_->RecordDeleteAll();
    Run(deleteAll_.get(), "delete every key");
  }

 protected:
  std::optional<Value> Read(std::string_view key) override {
    sqlite3_stmt* stmt = select_.get();
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. They need to last only
    // until the bindings are cleared below.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int code = sqlite3_step(stmt);
    std::optional<Value> value;
    if (code == SQLITE_ROW)
      value = Decode(key, sqlite3_column_int(stmt, 0), stmt);
    else if (code != SQLITE_DONE)
      log::Error("[PrefsStore] cannot read \"{}\" from {}: {}", key, file_,
                 sqlite3_errmsg(db_.get()));
    // Reset comes after Decode because it invalidates the column values. It also ends the read,
    // which would otherwise hold its snapshot of the database open.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return value;
  }

  void Write(std::string_view key, const Value& value) override {
    // Journalled first, so a line records a write that was attempted, even if the database then
    // refuses it.
    if (journal_) journal_->Record(TypeName(value.index()), key, ValueText(value));
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    std::visit(
        [stmt](const auto& v) {
          // Text is bound as text; both integer types and bool go in as a 64-bit integer, true as
          // 1. Decode relies on this pairing of type code and storage class.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            sqlite3_bind_text(stmt, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
          else
            sqlite3_bind_int64(stmt, 3, v);
        },
        value);
    Run(stmt, fmt::format("write \"{}\"", key));
    sqlite3_clear_bindings(stmt);
  }

 private:
  static Database OpenDatabase(const std::string& file) {
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the code is checked, because SQLite usually returns a handle even when
    // opening fails, and that handle must be closed too.
    Database db(raw, &sqlite3_close_v2);
    if (code != SQLITE_OK) throw OpenError(raw ? sqlite3_errmsg(raw) : "out of memory", false);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 200);  // another copy of the game on the same profile
    return db;
  }

  // A new file gets our table; an existing one must be ours with the very same table.
  static void CheckSchema(sqlite3* db) {
    bool empty = QueryText(db, "SELECT count(*) FROM sqlite_schema") == "0";
    std::string applicationId = QueryText(db, "PRAGMA application_id");
    // Only a file with no schema and no application id counts as new. One that has tables but id 0
    // falls through and is refused as not a preferences file.
    if (empty && applicationId == "0") {
      std::string setId = fmt::format("PRAGMA application_id={}", kApplicationId);
      if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
          sqlite3_exec(db, setId.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw OpenError(sqlite3_errmsg(db), IsDamage(sqlite3_errcode(db)));
      return;
    }
    if (applicationId != std::to_string(kApplicationId))
      throw OpenError("not a preferences file (application id " + applicationId + ")", true);
    if (QueryText(db, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'") != kCreateTable)
      throw OpenError("unexpected table layout", true);
  }

  // The row's value when its type code and stored value agree; a damaged row is absent.
  static std::optional<Value> Decode(std::string_view key, int type, sqlite3_stmt* stmt) {
    // Asked before any column is fetched, since a fetch may convert the value and leave its type
    // undefined.
    int storage = sqlite3_column_type(stmt, 1);
    if (storage == SQLITE_TEXT && type == 3) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      return Value{std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1)))};
    }
    if (storage == SQLITE_INTEGER) {
      int64_t integer = sqlite3_column_int64(stmt, 1);
      // The round trip rejects numbers too big for an int: 5000000000 would come back as
      // 705032704, so the row counts as damaged.
      if (type == 0 && integer == static_cast<int32_t>(integer))
        return Value{static_cast<int32_t>(integer)};
      if (type == 1) return Value{integer};
      if (type == 2 && (integer == 0 || integer == 1)) return Value{integer == 1};
    }
    log::Warning("[PrefsStore] \"{}\" holds a damaged value (type code {}): using the default", key,
                 type);
    return std::nullopt;
  }

  // Failures are logged and not reported to the caller. The reset makes the statement ready for
  // its next use either way.
  void Run(sqlite3_stmt* stmt, std::string_view what) {
    if (sqlite3_step(stmt) != SQLITE_DONE)
      log::Error("[PrefsStore] cannot {} in {}: {}", what, file_, sqlite3_errmsg(db_.get()));
    sqlite3_reset(stmt);
  }

  // Member order matters: db_ is opened from file_, and the statements, declared after db_, are
  // finalized before it closes.
  std::string file_;
  Database db_;
  Statement select_{nullptr, &sqlite3_finalize};
  Statement upsert_{nullptr, &sqlite3_finalize};
  Statement deleteAll_{nullptr, &sqlite3_finalize};
  std::optional<Journal> journal_;
};

struct Attempt {
  std::unique_ptr<PrefsStore> store;
  std::string failure;
  bool damaged = false;
};

// Turns OpenError into a result; other exceptions pass through. When the environment variable is
// unset, getenv gives null and no journal is kept.
Attempt TryOpen(const std::filesystem::path& file) {
  try {
    return {std::make_unique<SqlitePrefsStore>(file, std::getenv(PrefsStore::kJournalVariable)), "",
            false};
  } catch (const OpenError& e) {
    return {nullptr, e.what(), e.damaged};
  }
}

// Renames the file (and its write-ahead log) to the first free "<file>.damaged-<n>".
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(aside, ec)) continue;
    fs::rename(file, aside, ec);
    if (ec) return std::nullopt;
    // SQLite finds a log by adding "-wal" to the database name, so the log must be renamed to
    // match. The copy keeps its latest writes, and the new file does not meet an old log.
    fs::path wal = file, walAside = aside;
    wal += "-wal";
    walAside += "-wal";
    fs::rename(wal, walAside, ec);  // the log may be missing: fine
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm, ec);  // only an index of the log
    return aside;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::make_unique<MemoryPrefsStore>();
}

// Gives a usable store even when the file fails. Damage earns one retry on a fresh file; if that
// fails too, or the file was not damaged or could not be moved, the memory store takes over and
// its values last only as long as it does.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  Attempt attempt = TryOpen(file);
  if (attempt.store) return std::move(attempt.store);
  if (attempt.damaged) {
    if (std::optional<std::filesystem::path> aside = MoveAside(file)) {
      log::Error("[PrefsStore] {} is damaged ({}): moved it aside as {} and starting afresh",
                 file.string(), attempt.failure, aside->string());
      attempt = TryOpen(file);
      if (attempt.store) return std::move(attempt.store);
    } else {
      log::Error("[PrefsStore] {} is damaged ({}) and cannot be moved aside", file.string(),
                 attempt.failure);
    }
  }
  // After a retry, the failure named here is the second attempt's.
  log::Error("[PrefsStore] cannot use {}: {}; preferences are kept in memory for this run",
             file.string(), attempt.failure);
  return InMemory();
}

}  // namespace engine

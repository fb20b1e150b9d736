#pragma once
// The key-value preferences store: every saved value of the game is one typed key, written the
// moment it changes (there is no save step). Keys are case-sensitive.
//
// Reads are typed: a key that holds another type than the one asked for counts as absent for
// that read (the default comes back and a warning names the key and both types), so a damaged
// or foreign value never stops the game.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  /// A store that lives only in memory (tests, headless runs without a profile).
  static std::unique_ptr<PrefsStore> InMemory();
  /// The SQLite store in the given file (created when missing). A damaged file (not a database,
  /// failed check, foreign schema) is moved aside as "<file>.damaged-<n>" and a fresh store is
  /// used; a file that cannot be used at all gives an in-memory store. Each case logs an error.
  /// When the environment names a journal (kJournalVariable), the store keeps one (below).
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

  // The write journal, for checking the store against what the game wrote (the kill test). Each
  // write appends one line and flushes it to the system *before* the store commits, so after
  // the process dies the store holds every journaled value, except that the journal's last line
  // may be the one write in flight: the store then holds either that key's value from before the
  // line or the line's own. (Flushed, not synced: it survives a killed process, not a power cut.)
  // A line is "TYPE\tKEY\tVALUE\n" (TYPE one of TypeName, a bool as true/false, backslash,
  // tab and newline escaped as \\, \t, \n) or "delete-all\n".
  /// The environment variable naming the journal file (appended to, created when missing).
  static constexpr const char* kJournalVariable = "PLINKWHIRL_PREFS_JOURNAL";

  /// The stored 32-bit integer, or the default when absent or of another type.
  int GetInt(std::string_view key, int defaultValue);
  /// The stored 64-bit integer, or the default when absent or of another type.
  int64_t GetLong(std::string_view key, int64_t defaultValue);
  /// The stored boolean, or the default when absent or of another type.
  bool GetBool(std::string_view key, bool defaultValue);
  /// The stored text, or the default when absent or of another type.
  std::string GetString(std::string_view key, std::string_view defaultValue);

  // Each write replaces the key's value and type and is saved before it returns; a write the
  // disk refuses is logged as an error.
  /// Stores a 32-bit integer.
  void SetInt(std::string_view key, int value) { Write(key, Value{value}); }
  /// Stores a 64-bit integer.
  void SetLong(std::string_view key, int64_t value) { Write(key, Value{value}); }
  /// Stores a boolean.
  void SetBool(std::string_view key, bool value) { Write(key, Value{value}); }
  /// Stores a text (any bytes, NUL included).
  void SetString(std::string_view key, std::string_view value) {
    Write(key, Value{std::string(value)});
  }

  /// Removes every key.
  virtual void DeleteAll() = 0;
  /// Whether the key holds a value of any type (tests, debug panels).
  bool HasKey(std::string_view key) { return Read(key).has_value(); }
  /// What a key holds, for checks: its type name and its value as text (decimal numbers, a
  /// bool as true or false, a text as it is).
  struct Described {
    std::string_view type;  // "int", "long", "bool" or "text"
    std::string text;
  };
  /// None when the key is absent.
  std::optional<Described> Describe(std::string_view key);

 protected:
  /// Index order is the type code stored on disk: 0 int, 1 long, 2 bool, 3 text.
  using Value = std::variant<int32_t, int64_t, bool, std::string>;
  /// "int", "long", "bool" or "text".
  static std::string_view TypeName(size_t typeIndex);
  /// The value as Described shows it.
  static std::string ValueText(const Value& value);

  /// The key's value; none when absent or unreadable (the store logs why).
  virtual std::optional<Value> Read(std::string_view key) = 0;
  virtual void Write(std::string_view key, const Value& value) = 0;

 private:
  template <class T>
  T Get(std::string_view key, T defaultValue);
};

}  // namespace engine

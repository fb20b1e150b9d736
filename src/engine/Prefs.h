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
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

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

 protected:
  /// Index order is the type code stored on disk: 0 int, 1 long, 2 bool, 3 text.
  using Value = std::variant<int32_t, int64_t, bool, std::string>;
  /// "int", "long", "bool" or "text".
  static std::string_view TypeName(size_t typeIndex);

  /// The key's value; none when absent or unreadable (the store logs why).
  virtual std::optional<Value> Read(std::string_view key) = 0;
  virtual void Write(std::string_view key, const Value& value) = 0;

 private:
  template <class T>
  T Get(std::string_view key, T defaultValue);
};

}  // namespace engine

#pragma once
// What a loader gives back: the value it read, or the one line that says why there is none.

#include <optional>
#include <string>
#include <utility>

namespace game {

template <class T>
struct Loaded {
  std::optional<T> value;
  std::string error;  // "<file>: <what is wrong>"; empty when value is set

  /// A failure for the reason.
  static Loaded Failed(std::string why) { return Loaded{std::nullopt, std::move(why)}; }

  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const& { return *value; }
  T&& operator*() && { return *std::move(value); }
  const T* operator->() const { return &*value; }
};

}  // namespace game

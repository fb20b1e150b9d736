#pragma once
// The key-value preferences store. (Placeholder: the SQLite store replaces this.)

#include <memory>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  /// A store that lives only in memory (tests, headless runs without a profile).
  static std::unique_ptr<PrefsStore> InMemory();
};

}  // namespace engine

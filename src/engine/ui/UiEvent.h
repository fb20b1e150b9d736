#pragma once
// A list of listeners that UI components raise (a click, a new value).

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener in the order added; a listener may add or remove listeners safely
  /// (the change applies from the next invocation).
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    std::vector<Listener> copy = listeners_;
    for (auto& listener : copy) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine

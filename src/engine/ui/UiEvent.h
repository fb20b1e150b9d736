#pragma once
// A list of listeners that UI components raise (a click, a new value).

#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                           : std::make_shared<std::vector<Listener>>();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
  }
  /// Calls every listener in the order added, allocating nothing; a listener may add or remove
  /// listeners safely (the change applies from the next invocation).
  void Invoke(Args... args) const {
    // Changes replace the list, so the one held here stays whole until the loop ends.
    std::shared_ptr<const std::vector<Listener>> current = listeners_;
    if (!current) return;
    for (auto& listener : *current) listener(args...);
  }

 private:
  std::shared_ptr<const std::vector<Listener>> listeners_;
};

}  // namespace engine

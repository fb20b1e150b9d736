#pragma once
// Text labels filled together, such as the copies of one caption that a language change
// rewrites at once.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class TextList {
 public:
  /// The labels, in order; the caller keeps them alive. A null entry is logged and skipped.
  std::vector<engine::Text*> textList;

  /// Label i gets texts[i] for every i below both counts; extra labels or texts are left alone.
  void SetText(std::span<const std::string> texts);
  /// Every label gets the text.
  void SetText(std::string_view text);

 private:
  void SetOne(size_t index, std::string text);
};

}  // namespace game

/*
 * Edits a UTF-8 string from the typed text and keys that the event system passes to the focused
 * field. Every change goes through Set, which updates the label and placeholder before it
 * notifies, so listeners find the display up to date. Which field has the focus is kept by the
 * event system; this code only asks for it or gives it up.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// In UTF-8 each byte after a character's lead byte has the form 10xxxxxx.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CodePoints(const std::string& s) {
  int count = 0;
  for (char c : s) count += !IsContinuation(c);
  return count;
}

}  // namespace

void InputField::SetText(std::string text) {
  Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
  Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
  // Setting the same text again stops here, so a listener that writes the value back does not
  // loop.
  if (text == text_) return;
  text_ = std::move(text);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (textComponent) textComponent->SetText(text_);
  if (placeholder) placeholder->SetActive(text_.empty());
}

bool InputField::IsFocused() const {
  return node().GetScene() && engine().Events().FocusedField() == this;
}

void InputField::Focus() {
  if (IsInteractable()) engine().Events().SetFocus(this);
}

// Filters into a copy and sets it once, so a burst of typed characters raises at most one
// notification.
void InputField::OnTextInput(const std::string& typed) {
  std::string text = text_;
  int count = CodePoints(text);
  // Whole code points only: a multi-byte character is its lead byte and the bytes after it.
  for (size_t i = 0; i < typed.size();) {
    size_t next = i + 1;
    while (next < typed.size() && IsContinuation(typed[next])) ++next;
    std::string_view piece(typed.data() + i, next - i);
    i = next;
    // Stops further input only; a longer text set from code is not cut.
    if (characterLimit > 0 && count >= characterLimit) break;
    if (contentType == ContentType::IntegerNumber) {
      char c = piece[0];
      bool digit = piece.size() == 1 && std::isdigit(static_cast<unsigned char>(c));
      // A minus counts only while the text is still empty: typing "-5" into an empty field works,
      // "-" after "12" is dropped.
      bool sign = piece.size() == 1 && c == '-' && text.empty();
      if (!digit && !sign) continue;
    } else if (piece.size() == 1 && std::iscntrl(static_cast<unsigned char>(piece[0]))) {
      continue;
    }
    text += piece;
    ++count;
  }
  SetText(std::move(text));
}

void InputField::OnKey(const KeyEvent& key) {
  if (!key.down) return;
  if (key.key == Key::Backspace && !text_.empty()) {
    // Steps back to the lead byte, so a character of three bytes goes as a whole.
    size_t cut = text_.size() - 1;
    while (cut > 0 && IsContinuation(text_[cut])) --cut;
    SetText(text_.substr(0, cut));
  } else if (key.key == Key::Enter) {
    engine().Events().SetFocus(nullptr);  // ends the edit
  }
}

}  // namespace engine

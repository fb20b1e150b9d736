#pragma once
// A one-line text field: a tap focuses it, typed text goes in, Backspace removes the last
// character, Enter submits and leaves it.

#include <string>

#include "engine/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;
class Node;

enum class ContentType { Standard, IntegerNumber };

class InputField : public Selectable {
 public:
  /// Shows the text (set it so the field can show what is typed).
  Text* textComponent = nullptr;
  /// Shown while the text is empty.
  Node* placeholder = nullptr;
  /// Most characters (code points) kept; 0 = no limit.
  int characterLimit = 0;
  /// IntegerNumber keeps digits, and a minus sign in front.
  ContentType contentType = ContentType::Standard;
  UiEvent<const std::string&> onValueChanged;
  /// Raised when editing ends: Enter, or focus moving away.
  UiEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  /// Sets the text as it is (not filtered), notifies when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool IsFocused() const;
  /// Takes the keyboard (no-op when not interactable).
  void Focus();

  int HandledEvents() const override { return kPress | kClick; }
  void OnPointerClick(const UiPointer&) override { Focus(); }
  /// Called by the event system while focused.
  void OnTextInput(const std::string& typed);
  void OnKey(const KeyEvent& key);
  /// The event system took the focus away.
  void OnFocusLost() { onEndEdit.Invoke(text_); }

 protected:
  void OnEnable() override { UpdateLabel(); }

 private:
  void Set(std::string text, bool notify);
  void UpdateLabel();
  std::string text_;
};

}  // namespace engine

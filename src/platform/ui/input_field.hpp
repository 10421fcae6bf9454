#pragma once
// A one-line text entry. A tap focuses it; typed text (from the window's text input, or the
// automation driver through UiSystem::typeText) is appended while it is focused; losing focus
// (a tap elsewhere, endEdit) runs the end-edit event with the text; a field hidden while focused
// just loses the focus. The text is UTF-8 kept exactly as typed: trimming and other clean-up are
// the caller's.

#include <string>
#include <string_view>

#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_event.hpp"

namespace pinrova {

class InputField : public Selectable {
 public:
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit.
  void setText(std::string text);
  // In code points; 0 means no limit. Lowering it cuts the text.
  int characterLimit() const { return characterLimit_; }
  void setCharacterLimit(int limit);

  // Appends what was typed, as far as the character limit allows.
  void appendText(std::string_view typed);
  void deleteLastCharacter();
  bool isFocused() const;

  // Optional parts: the text element that shows the text, and the placeholder graphic shown
  // while the text is empty.
  Text* textComponent() const { return textComponent_; }
  void setTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_; }
  void setPlaceholder(Graphic* placeholder);

 protected:
  void onPointerClick(UiSystem& ui) override;

 private:
  void updateVisuals();

  std::string text_;
  int characterLimit_ = 0;
  Text* textComponent_ = nullptr;
  Graphic* placeholder_ = nullptr;
};

}  // namespace pinrova

/*
 * Holds the text of an entry field and mirrors it into its optional text and placeholder parts.
 * Typing, deleting and changing the limit all go through setText, so the limit and the visuals are
 * handled in one place.
 */
#include "platform/ui/input_field.hpp"

#include "platform/ui/ui_system.hpp"
#include "platform/ui/utf8.hpp"

namespace pinrova {

void InputField::setText(std::string text) {
  // The limit counts code points while resize counts bytes, so the prefix's byte length is used.
  if (characterLimit_ > 0) text.resize(utf8Prefix(text, static_cast<std::size_t>(characterLimit_)).size());
  if (text == text_) return;
  text_ = std::move(text);
  updateVisuals();
}

void InputField::setCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  // Cuts text that is now too long; otherwise setText finds it unchanged and returns.
  setText(text_);
}

void InputField::appendText(std::string_view typed) { setText(text_ + std::string(typed)); }

void InputField::deleteLastCharacter() { setText(std::string(utf8DropLast(text_))); }

bool InputField::isFocused() const { return holder() && holder()->focusedField() == this; }

void InputField::setTextComponent(Text* text) {
  textComponent_ = text;
  updateVisuals();
}

void InputField::setPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  updateVisuals();
}

void InputField::updateVisuals() {
  if (textComponent_) textComponent_->setText(text_);
  if (placeholder_) placeholder_->setEnabled(text_.empty());
}

void InputField::onPointerClick(UiSystem& ui) { ui.focus(this); }

}  // namespace pinrova

/*
 * Reveals a UTF-8 text through a coroutine: typeText cuts off one character at a time with
 * characterAt, shows the text so far and waits, then activates the button.
 */
#include "shell/boot/typewriter_effect.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

TypewriterEffect::Character TypewriterEffect::characterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes.
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  // Counts only continuation bytes that are really there, so a cut-off character does not read
  // past the end. The result is at least 1, which keeps typeText's loop advancing.
  std::size_t bytes = 1;
  while (bytes < length && at + bytes < text.size() && (static_cast<unsigned char>(text[at + bytes]) & 0xC0) == 0x80) ++bytes;
  return {bytes, bytes == 4 ? 2 : 1};
}

void TypewriterEffect::onFirstFrame() {
  if (!textComponent) log::error("TypewriterEffect on '{}': no textComponent; only the button will show", gameObject().path());
  if (textComponent) textComponent->setText("");
  startRoutine(typeText());
}

Routine TypewriterEffect::typeText() {
  std::string typed;
  typed.reserve(fullText.size());
  for (std::size_t at = 0; at < fullText.size();) {
    const Character c = characterAt(fullText, at);
    typed.append(fullText, at, c.bytes);
    at += c.bytes;
    if (textComponent) textComponent->setText(typed);
    // At a speed of 0.05, a letter waits 0.05 s and a four-byte character 0.1 s.
    co_await waitSeconds(static_cast<double>(typingSpeed) * c.codeUnits);
  }
  co_await waitSeconds(time);
  if (Nextbtn) Nextbtn->setActive(true);
}

void registerTypewriterEffect() {
  ClassRegistry::instance()
      .add<TypewriterEffect>("TypewriterEffect")
      .field("textComponent", &TypewriterEffect::textComponent)
      .field("typingSpeed", &TypewriterEffect::typingSpeed)
      .field("fullText", &TypewriterEffect::fullText)
      .field("Nextbtn", &TypewriterEffect::Nextbtn)
      .field("time", &TypewriterEffect::time);
}

}  // namespace pinrova

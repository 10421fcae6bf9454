#pragma once
// Types a text out letter by letter, then shows a button. Every field is set on the scene object.

#include <string>
#include <string_view>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Text;

class TypewriterEffect : public Behaviour {
 public:
  Text* textComponent = nullptr;
  float typingSpeed = 0.05f;  // seconds of game time per character
  std::string fullText;
  GameObject* Nextbtn = nullptr;  // shown when the typing is done
  float time = 0.0f;  // seconds to wait after the last character

  void onFirstFrame() override;
  Routine typeText();

  // Bytes of the character starting at text[at] (1 for a byte that starts none), and how many
  // UTF-16 code units it counts for: characters outside the Basic Multilingual Plane count twice,
  // so they take two typing steps.
  struct Character {
    std::size_t bytes;
    int codeUnits;
  };
  static Character characterAt(std::string_view text, std::size_t at);
};

void registerTypewriterEffect();

}  // namespace pinrova

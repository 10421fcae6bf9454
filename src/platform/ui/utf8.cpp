/*
 * Counts and cuts UTF-8 text by one test per byte: top bits 10 mark the inside of a sequence.
 */
#include "platform/ui/utf8.hpp"

namespace pinrova {

namespace {
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }
}  // namespace

std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!continues(c)) ++count;
  }
  return count;
}

std::string_view utf8Prefix(std::string_view text, std::size_t codePoints) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!continues(text[i])) {
      // Asked for one code point of "aé", this cuts at index 1, where é starts.
      if (seen == codePoints) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

std::string_view utf8DropLast(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && continues(text[end - 1])) --end;
  return text.substr(0, end > 0 ? end - 1 : 0);
}

}  // namespace pinrova

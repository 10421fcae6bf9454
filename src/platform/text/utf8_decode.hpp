#pragma once
// Text from scene files, preferences and the player's typing is decoded once before shaping;
// whatever is not well-formed UTF-8 becomes U+FFFD so no bad byte reaches the font code.

#include <cstddef>
#include <string>
#include <string_view>

namespace pinrova {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

struct DecodedText {
  std::u32string codePoints;
  std::size_t invalidSequences = 0;  // how many were replaced
  std::size_t firstInvalidByte = 0;  // offset of the first one (meaningful when any)
};

// Decodes `utf8`, replacing each maximal ill-formed subsequence (stray continuation bytes, cut-off
// sequences, overlong forms, surrogates, values past U+10FFFF) by one U+FFFD.
DecodedText decodeUtf8(std::string_view utf8);
// The same into `out`, reusing its storage.
void decodeUtf8(std::string_view utf8, DecodedText& out);

// The code points back as UTF-8 (for log lines about decoded text).
std::string encodeUtf8(std::u32string_view codePoints);

}  // namespace pinrova

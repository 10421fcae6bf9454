// Decoding the game's UTF-8 before shaping: well-formed text passes, anything else is replaced.

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8_decode.hpp"

namespace pinrova {
namespace {

// One table row. `what` labels a failure, and `invalid` counts replaced sequences rather than
// bytes: the cut-off E0 A4 is a valid beginning and counts once, while C0 can begin nothing valid,
// so C0 AF counts twice.
struct DecodeCase {
  const char* what;
  std::string bytes;
  std::u32string expected;
  std::size_t invalid;
};

TEST(Utf8DecodeTest, KeepsWellFormedTextAndReplacesEachBadSequenceOnce) {
  const char32_t R = kReplacementCharacter;
  // Literals such as "a\x80" "b" are split because a hex escape swallows each hex digit after it,
  // so \x80b would be read as one escape. The NUL row passes its length, since building a string
  // from a plain char pointer stops at the first NUL.
  const DecodeCase cases[] = {
      {"empty", "", U"", 0},
      {"ascii", "Strike!", U"Strike!", 0},
      {"two, three and four bytes", "\xC3\xA9\xE0\xA4\x95\xF0\x9F\x8E\xB3", U"\u00E9\u0915\U0001F3B3", 0},
      {"stray continuation byte", "a\x80" "b", {U'a', R, U'b'}, 1},
      {"cut-off sequence at the end", "ab\xE0\xA4", {U'a', U'b', R}, 1},
      {"cut-off sequence before ascii", "\xE0\xA4" "a", {R, U'a'}, 1},
      {"overlong slash", "\xC0\xAF", {R, R}, 2},
      {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}, 3},
      {"surrogate", "\xED\xA0\x80", {R, R, R}, 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, 4},
      {"0xFF never appears", "\xFF", {R}, 1},
      {"NUL byte is a code point", std::string("a\0b", 3), {U'a', U'\0', U'b'}, 0},
  };
  for (const DecodeCase& c : cases) {
    const DecodedText decoded = decodeUtf8(c.bytes);
    EXPECT_EQ(decoded.codePoints, c.expected) << c.what;
    EXPECT_EQ(decoded.invalidSequences, c.invalid) << c.what;
    // What comes out is well-formed: encoding it again and decoding changes nothing.
    EXPECT_EQ(decodeUtf8(encodeUtf8(decoded.codePoints)).codePoints, decoded.codePoints) << c.what;
  }
}

}  // namespace
}  // namespace pinrova

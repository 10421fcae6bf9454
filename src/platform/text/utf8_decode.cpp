/*
 * Decoding walks the bytes once; each pass of its loop consumes at least one byte and appends
 * exactly one code point, the decoded value or U+FFFD. The lead byte fixes the sequence length and
 * the second byte's range, so the finished value needs no check. Encoding applies the same limits
 * to code points, so its output decodes again without replacements.
 */
#include "platform/text/utf8_decode.hpp"

namespace pinrova {

namespace {

bool inRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

}  // namespace

DecodedText decodeUtf8(std::string_view utf8) {
  DecodedText out;
  decodeUtf8(utf8, out);
  return out;
}

void decodeUtf8(std::string_view utf8, DecodedText& out) {
  out.codePoints.clear();
  out.invalidSequences = 0;
  out.firstInvalidByte = 0;
  // No code point takes less than one byte, so the byte count is enough room for the whole loop.
  out.codePoints.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };

  while (i < n) {
    const unsigned char lead = at(i);
    if (lead < 0x80) {
      out.codePoints.push_back(lead);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte, which is where overlong forms,
    // surrogates and values past U+10FFFF are ruled out.
    int length = 0;
    unsigned secondLo = 0x80, secondHi = 0xBF;
    char32_t value = 0;
    if (inRange(lead, 0xC2, 0xDF)) {
      length = 2;
      value = lead & 0x1Fu;
    } else if (inRange(lead, 0xE0, 0xEF)) {
      length = 3;
      value = lead & 0x0Fu;
      // E0 9F BF would spell U+07FF, which fits two bytes; from A0 on, values start at U+0800.
      if (lead == 0xE0) secondLo = 0xA0;
      if (lead == 0xED) secondHi = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
      length = 4;
      value = lead & 0x07u;
      if (lead == 0xF0) secondLo = 0x90;
      if (lead == 0xF4) secondHi = 0x8F;
    }

    int consumed = 1;
    // Length is still 0 for 80 to C1 and F5 to FF, which cannot lead; that single byte is
    // replaced.
    bool valid = length > 0;
    for (int k = 1; valid && k < length; ++k) {
      const bool hasByte = i + k < n;
      const unsigned lo = k == 1 ? secondLo : 0x80u;
      const unsigned hi = k == 1 ? secondHi : 0xBFu;
      // The failing byte is not consumed but read again as a lead: E2 82 41 gives U+FFFD, then
      // 'A'.
      if (!hasByte || !inRange(at(i + k), lo, hi)) {
        valid = false;
        break;
      }
      // E2 82 AC builds 0x2, 0x82, then 0x20AC.
      value = (value << 6) | (at(i + k) & 0x3Fu);
      ++consumed;
    }

    if (valid) {
      out.codePoints.push_back(value);
    } else {
      if (out.invalidSequences == 0) out.firstInvalidByte = i;
      ++out.invalidSequences;
      out.codePoints.push_back(kReplacementCharacter);
    }
    i += static_cast<std::size_t>(consumed);
  }
}

std::string encodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) {
    // Replaced before the width is chosen, so U+D800 comes out as EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace pinrova

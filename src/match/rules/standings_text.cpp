#include "match/rules/standings_text.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/log.hpp"

namespace pinrova::match {

namespace {

// True when `text` has a letter of a right-to-left script: Hebrew, Arabic, Syriac, Thaana, N'Ko
// (U+0590-U+08FF) and the Hebrew and Arabic presentation forms (U+FB1D-U+FDFF, U+FE70-U+FEFF).
bool hasRightToLeftLetter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 1 || i + length > text.size()) {
      i += 1;
      continue;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if ((code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF)) return true;
    i += length;
  }
  return false;
}

}  // namespace

std::string nameAndScoreLine(std::string_view name, std::string_view score) {
  // A mark on each side: the one before sets the line's direction, the one after keeps the score
  // from joining the name's right-to-left run.
  const char* mark = hasRightToLeftLetter(name) ? "\u200E" : "";
  return fmt::format("{}{}{} :  {}", mark, name, mark, score);
}

std::string standingsText(const std::array<std::string, playerSlots>& playerNames,
                          const std::array<int, playerSlots>& finalTotals, int playerCount) {
  if (playerCount < 1 || playerCount > playerSlots) {
    log::error("standingsText: player count {} is outside 1-4; clamped", playerCount);
    playerCount = std::clamp(playerCount, 1, playerSlots);
  }
  std::array<int, playerSlots> order{0, 1, 2, 3};
  // Four entries at most: an insertion sort says what it does and keeps GCC's array-bounds
  // analysis of std::sort's unrolled paths quiet.
  auto before = [&](int a, int b) {
    if (finalTotals[a] != finalTotals[b]) return finalTotals[a] > finalTotals[b];
    return a > b;
  };
  for (int i = 1; i < playerCount; ++i) {
    for (int j = i; j > 0 && before(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
  }

  std::string text;
  for (int i = 0; i < playerCount; ++i) {
    if (i > 0) text += '\n';
    text += nameAndScoreLine(playerNames[order[i]], std::to_string(finalTotals[order[i]]));
  }
  return text;
}

}  // namespace pinrova::match

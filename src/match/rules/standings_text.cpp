#include "match/rules/standings_text.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/log.hpp"

namespace pinrova::match {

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
    text += fmt::format("{} :  {}", playerNames[order[i]], finalTotals[order[i]]);
  }
  return text;
}

}  // namespace pinrova::match

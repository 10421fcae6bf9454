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
  std::sort(order.begin(), order.begin() + playerCount, [&](int a, int b) {
    if (finalTotals[a] != finalTotals[b]) return finalTotals[a] > finalTotals[b];
    return a > b;
  });

  std::string text;
  for (int i = 0; i < playerCount; ++i) {
    if (i > 0) text += '\n';
    text += fmt::format("{} :  {}", playerNames[order[i]], finalTotals[order[i]]);
  }
  return text;
}

}  // namespace pinrova::match

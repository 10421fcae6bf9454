#pragma once
// The standings shown on the game-over panel of a pass-and-play match.

#include <array>
#include <string>
#include <string_view>

#include "match/rules/match_scores.hpp"

namespace pinrova::match {

// One line per player, best total first: name + " :  " + total, lines joined by "\n", no trailing
// newline. Only the first playerCount slots are listed, each player once. Equal totals list the
// later player first, as the winner line names the later player on a tie. A playerCount outside 1-4
// is logged and clamped.
// One "name :  score" line. A name in a right-to-left script would turn the whole line around
// ("274 : name"); left-to-right marks around the name keep the line reading like the others.
std::string nameAndScoreLine(std::string_view name, std::string_view score);

std::string standingsText(const std::array<std::string, playerSlots>& playerNames,
                          const std::array<int, playerSlots>& finalTotals, int playerCount);

}  // namespace pinrova::match

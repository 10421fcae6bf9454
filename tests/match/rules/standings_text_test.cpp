/*
 * Checks the text that lists the players of a match with their totals, best first, one line each
 * and no line break after the last. Only slots below the player count are listed, and of two level
 * players the later one comes first.
 */
#include "match/rules/standings_text.hpp"

#include <gtest/gtest.h>

namespace pinrova::match {
namespace {

struct StandingsCase {
  const char* name;
  std::array<std::string, playerSlots> names;
  std::array<int, playerSlots> totals;
  int playerCount;
  const char* expected;
};

const std::array<std::string, playerSlots> names = {"Ann", "Ben", "Cy", "Dee"};

// The marks around the right-to-left name keep the colon and score on its right; the other names
// get none. Names are not trimmed, so the space ending one adds to the space before its colon.
const StandingsCase standingsCases[] = {
    {"two players, best first", names, {180, 210, -1, -1}, 2, "Ben :  210\nAnn :  180"},
    {"three players with a tie below the winner", names, {150, 120, 120, -1}, 3,
     "Ann :  150\nCy :  120\nBen :  120"},
    {"four players", names, {90, 300, 150, 200}, 4, "Ben :  300\nDee :  200\nCy :  150\nAnn :  90"},
    {"four players, three level at the top: the later player leads", names, {200, 150, 200, 200}, 4,
     "Dee :  200\nCy :  200\nAnn :  200\nBen :  150"},
    {"empty slots never appear", names, {0, 0, 50, 50}, 2, "Ben :  0\nAnn :  0"},
    {"names are shown as they stand", {" Ann ", "Ünal", "Cy", "Dee"}, {10, 20, -1, -1}, 2,
     "Ünal :  20\n Ann  :  10"},
    {"a right-to-left name keeps its line reading left to right", {"علی", "Ann", "Cy", "Dee"}, {20, 10, -1, -1}, 2,
     "\u200E\u0639\u0644\u06CC\u200E :  20\nAnn :  10"},
};

TEST(StandingsText, listsEachPlayerOnceBestFirst) {
  for (const StandingsCase& standings : standingsCases) {
    SCOPED_TRACE(standings.name);
    EXPECT_EQ(standingsText(standings.names, standings.totals, standings.playerCount), standings.expected);
  }
}

}  // namespace
}  // namespace pinrova::match

#pragma once
// Which banner to pop up when a shot is resolved: strike, spare, double, turkey or gutter ball.

#include <optional>

#include "match/rules/match_scores.hpp"

namespace pinrova::match {

// Banner indices (termScript::termToShow), in the order of the banner's pictures.
inline constexpr int termStrike = 0;
inline constexpr int termSpare = 1;
inline constexpr int termDouble = 2;
inline constexpr int termTurkey = 3;
inline constexpr int termGutterBall = 4;

// Chooses the banner for the ball just thrown by player, before that ball is recorded: it reads the
// player's previous ball counts and throwNumber as they stand. Empty when there is nothing to
// announce (pins left standing, no gutter). A turkey moves lastTurkeyHappened[player] on, so a run
// of six strikes shows strike, double, turkey, strike, double, turkey. Only the counts of the
// previous one or two balls matter, so a 0 followed by a spare of 10 counts like a strike there.
std::optional<int> decideTerm(MatchScores& scores, int player, int curShot, int totalFallenPins,
                              bool enteredGutterballTrigger);

}  // namespace pinrova::match

/*
 * Picks the banner index from the rack count, the gutter flag and, on a first-ball strike, the one
 * or two counts recorded before it. lastTurkeyHappened bounds how far back that look goes.
 */
#include "match/rules/term_choice.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace pinrova::match {

std::optional<int> decideTerm(MatchScores& scores, int player, int curShot, int totalFallenPins,
                              bool enteredGutterballTrigger) {
  if (player < 0 || player >= playerSlots) {
    log::error("decideTerm: player slot {} is outside 0-3; no banner", player);
    return std::nullopt;
  }
  if (totalFallenPins < pinsPerRack) {
    if (enteredGutterballTrigger) return termGutterBall;
    return std::nullopt;
  }
  if (curShot != 0) return termSpare;

  const auto& e = scores.eachShotScoreArray[player];
  const int n = scores.throwNumber[player];  // the index this strike will get
  if (n < 0 || n > maxBallsPerGame) {
    log::error("decideTerm: player {} has {} balls recorded; shown as a plain strike", player, n);
    return termStrike;
  }
  int& lastTurkey = scores.lastTurkeyHappened[player];
  const int runStart = std::max(lastTurkey, 0);  // a run never starts before the first ball
  if (runStart + 1 < n) {
    if (e[n - 1] != pinsPerRack) return termStrike;
    if (e[n - 2] == pinsPerRack) {
      // A third strike at n = 2 sets this to 3: the strike at 3 sees no earlier ball, and the one
      // at 4 sees one, a double.
      lastTurkey = n + 1;
      return termTurkey;
    }
    return termDouble;
  }
  if (runStart < n) return e[n - 1] == pinsPerRack ? termDouble : termStrike;
  return termStrike;
}

}  // namespace pinrova::match

/*
 * Turns thrown balls into pin counts, scorecard texts, frame marks and cumulative totals, all held
 * in one MatchScores. recordBall appends a ball and marks its frame; calculateFrameScores then
 * reads those marks and counts to fill in totals in frame order, so a ball must be recorded before
 * totals are asked for. Two cursors per player tie these steps together: throwNumber for the next
 * ball and nextFrameToCalculate for the next total. endOfMatchTest and finalScore work from the
 * totals and that second cursor, not from the balls.
 */
#include "match/rules/match_scores.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace pinrova::match {
namespace {

bool isPlayerSlot(int player, std::string_view where) {
  if (player >= 0 && player < playerSlots) return true;
  log::error("{}: player slot {} is outside 0-3; nothing scored", where, player);
  return false;
}

// Pin counts come from the pin triggers and are 0-10 by construction; anything else is clamped.
int checkedPins(int totalFallenPins, std::string_view where) {
  if (totalFallenPins >= 0 && totalFallenPins <= pinsPerRack) return totalFallenPins;
  log::error("{}: {} pins down is outside 0-10; clamped", where, totalFallenPins);
  return std::clamp(totalFallenPins, 0, pinsPerRack);
}

}  // namespace

// The counters start at 0 through their own initializers, so only the arrays that need -1 or empty
// texts are filled here.
MatchScores::MatchScores() { resetScoreArrays(*this); }

void resetScoreArrays(MatchScores& scores) {
  for (int p = 0; p < playerSlots; ++p) {
    scores.eachShotScoreArray[p].fill(-1);
    scores.eachShotScoreString[p].fill(std::string());
    scores.runningTotalScoreArray[p].fill(-1);
    scores.strikeSpareArray[p].fill(markNotFinished);
  }
}

// A new game needs this together with resetScoreArrays: with the arrays cleared alone, throwNumber
// would still point past balls that now read -1.
void resetScoreCounters(MatchScores& scores) {
  scores.throwNumber.fill(0);
  scores.throwNumForString.fill(0);
  scores.nextFrameToCalculate.fill(0);
  scores.nextFrameToCalculateShotNum.fill(0);
  scores.lastTurkeyHappened.fill(0);
  scores.passNPlayWinner = 0;
}

// A second ball is secondBall even with all ten down; recordBall tells a spare from an open frame
// by the rack count.
BallCase ballCaseOf(int curShot, int totalFallenPins) {
  if (curShot != 0) return BallCase::secondBall;
  return totalFallenPins >= pinsPerRack ? BallCase::strike : BallCase::firstBallPinsStanding;
}

BallCase recordBall(MatchScores& scores, int player, int frame, int curShot, int totalFallenPins) {
  const int pins = checkedPins(totalFallenPins, "recordBall");
  const BallCase ballCase = ballCaseOf(curShot, pins);
  if (!isPlayerSlot(player, "recordBall")) return ballCase;
  if (frame < 0 || frame >= framesPerGame) {
    log::error("recordBall: frame {} is outside 0-9; ball not recorded", frame);
    return ballCase;
  }

  int& n = scores.throwNumber[player];
  int& b = scores.throwNumForString[player];
  auto& balls = scores.eachShotScoreArray[player];
  auto& boxes = scores.eachShotScoreString[player];
  int& mark = scores.strikeSpareArray[player][frame];

  // Only a strike in frames 1-9 takes two boxes (its "-" filler); the tenth frame has three boxes
  // for up to three marks.
  const int boxesNeeded = (ballCase == BallCase::strike && frame <= 8) ? 2 : 1;
  // Both cursors are checked before the first write, so a refused ball leaves counts, boxes and
  // mark unchanged together.
  if (n < 0 || n >= maxBallsPerGame || b < 0 || b + boxesNeeded > boxesPerCard) {
    log::error("recordBall: player {} has no room for another ball (ball {}, box {}); ball not recorded",
               player, n, b);
    return ballCase;
  }

  switch (ballCase) {
    case BallCase::secondBall: {
      // The rack count covers both balls, so this ball's own count is what the first ball left.
      int firstBallPins = n >= 1 ? balls[n - 1] : 0;
      if (n < 1) log::error("recordBall: second ball of player {} has no first ball; counted alone", player);
      // With 6 down on the first ball and 9 in the rack now, 3 is stored.
      int ownPins = pins - firstBallPins;
      if (ownPins < 0) {
        log::error("recordBall: {} pins down after a first ball of {}; second ball counted as 0", pins,
                   firstBallPins);
        ownPins = 0;
      }
      balls[n] = ownPins;
      // The rack count decides the spare, not ownPins: a 7 followed by 3 has ownPins 3 but pins
      // 10.
      if (pins == pinsPerRack) {
        boxes[b] = spareBoxText;
        if (mark == markNotFinished) mark = markSpare;  // a spare on the tenth's bonus balls keeps the strike
      } else {
        boxes[b] = std::to_string(ownPins);
        if (mark == markNotFinished) mark = markOpen;
      }
      ++n;
      ++b;
      break;
    }
    case BallCase::strike:
      balls[n] = pinsPerRack;
      ++n;
      boxes[b] = strikeBoxText;
      ++b;
      if (frame <= 8) {
        boxes[b] = strikeFillerBoxText;
        ++b;
      }
      if (mark == markNotFinished) mark = markStrike;
      break;
    // No mark is written: in a new frame it stays markNotFinished, which makes
    // calculateFrameScores wait for the second ball.
    case BallCase::firstBallPinsStanding:
      balls[n] = pins;
      boxes[b] = std::to_string(pins);
      ++n;
      ++b;
      break;
  }
  return ballCase;
}

bool calculateFrameScores(MatchScores& scores, int player, int totalFallenPins) {
  if (!isPlayerSlot(player, "calculateFrameScores")) return false;
  int& k = scores.nextFrameToCalculate[player];
  if (k > 9) return false;
  int& firstBall = scores.nextFrameToCalculateShotNum[player];
  const int n = scores.throwNumber[player];
  // The ball indices read below are less than n, so holding n to maxBallsPerGame keeps those reads
  // inside balls.
  if (k < 0 || firstBall < 0 || n > maxBallsPerGame) {
    log::error("calculateFrameScores: player {} has broken counters (frame {}, first ball {}, balls {})", player,
               k, firstBall, n);
    return true;
  }

  const auto& balls = scores.eachShotScoreArray[player];
  auto& totals = scores.runningTotalScoreArray[player];
  // Totals are filled strictly in frame order, so the frame before k already has its total.
  const int before = k >= 1 ? totals[k - 1] : 0;
  switch (scores.strikeSpareArray[player][k]) {
    case markOpen:
      totals[k] = checkedPins(totalFallenPins, "calculateFrameScores") + before;
      ++k;
      firstBall = n;
      break;
    case markSpare:
      // Balls 7, 3, 5 give n = 3 and a total of 5 + 10 = 15. The 5 also opens the next frame, so
      // firstBall becomes 2; n - 1 is that index only when this runs right after the bonus ball.
      if (n > firstBall + 2) {  // the ball after the spare is in
        totals[k] = balls[firstBall + 2] + pinsPerRack + before;
        ++k;
        firstBall = n - 1;
      }
      break;
    case markStrike:
      // A strike, then 3 and 4, gives 3 + 4 + 10 = 17 and moves firstBall to 1. The second call
      // for the same rack then takes the open frame: 7 + 17 = 24, with firstBall at 3.
      if (n > firstBall + 2) {  // both balls after the strike are in
        totals[k] = balls[firstBall + 1] + balls[firstBall + 2] + pinsPerRack + before;
        ++k;
        firstBall = n - 2;
      }
      break;
    default:  // frame still being played
      break;
  }
  return true;
}

bool allFramesScored(const MatchScores& scores, int player) {
  return player >= 0 && player < playerSlots && scores.nextFrameToCalculate[player] > 9;
}

bool endOfMatchTest(MatchScores& scores, int playerCount, bool cheatEnabled) {
  if (playerCount < 1 || playerCount > playerSlots) {
    log::error("endOfMatchTest: player count {} is outside 1-4; the match goes on", playerCount);
    return false;
  }
  // Limit 9 asks for a cursor of 10, all totals known; limit 0 is met as soon as each player has
  // one total.
  const int limit = cheatEnabled ? 0 : 9;
  for (int q = 0; q < playerCount; ++q) {
    if (scores.nextFrameToCalculate[q] <= limit) return false;
  }
  // In a match of one player passNPlayWinner keeps the value it had.
  if (playerCount >= 2) {
    // Only real players compete; on a tie the later player is named.
    int winner = 0;
    for (int q = 1; q < playerCount; ++q) {
      if (finalScore(scores, q) >= finalScore(scores, winner)) winner = q;
    }
    scores.passNPlayWinner = winner;
  }
  return true;
}

int finalScore(const MatchScores& scores, int player) {
  if (!isPlayerSlot(player, "finalScore")) return 0;
  const auto& totals = scores.runningTotalScoreArray[player];
  // Later frames hold -1 until resolved, so the first other value from the end is the latest
  // cumulative total.
  for (int k = framesPerGame - 1; k >= 0; --k) {
    if (totals[k] != -1) return totals[k];
  }
  return 0;
}

}  // namespace pinrova::match

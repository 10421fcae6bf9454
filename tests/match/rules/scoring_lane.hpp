#pragma once
// A lane without physics: plays balls through the scoring rules in the order the match controller
// resolves a shot (banner choice, recording and its follow-ups, a new rack scoring once or twice,
// the turn passing with the tenth frame's bonus balls), and records what the controller would see.

#include <optional>
#include <vector>

#include "match/rules/match_scores.hpp"
#include "match/rules/term_choice.hpp"

namespace pinrova::match::testing {

class ScoringLane {
 public:
  explicit ScoringLane(int players, bool cheat = false) : playerCount(players), cheatEnabled(cheat) {
    resetScoreCounters(scores);
    resetScoreArrays(scores);
    resetPins();
  }

  // One ball by the player whose turn it is, knocking down `pins` of those standing.
  void throwBall(int pins, bool enteredGutter = false) {
    totalFallenPins += pins;
    terms.push_back(decideTerm(scores, currentTurn, curShot, totalFallenPins, enteredGutter));
    switch (recordBall(scores, currentTurn, curFrame, curShot, totalFallenPins)) {
      case BallCase::secondBall:
      case BallCase::strike:
        resetPins();
        break;
      case BallCase::firstBallPinsStanding:
        calculateFrameScores();
        if (allFramesScored(scores, currentTurn)) {
          resetPins();
        } else {
          curShot = 1;
        }
        break;
    }
    switchTurn();
  }

  // Plays until game over, each player taking their next ball from their own list. False when a
  // player's list runs out first, or balls are left over at game over.
  bool playMatch(const std::vector<std::vector<int>>& ballsPerPlayer) {
    std::vector<std::size_t> next(ballsPerPlayer.size(), 0);
    while (!bGameComplete) {
      const auto& own = ballsPerPlayer.at(currentTurn);
      if (next[currentTurn] >= own.size()) return false;
      throwBall(own[next[currentTurn]++]);
    }
    for (std::size_t p = 0; p < ballsPerPlayer.size(); ++p) {
      if (next[p] != ballsPerPlayer[p].size()) return false;
    }
    return true;
  }

  MatchScores scores;
  int playerCount;
  bool cheatEnabled;
  int currentTurn = 0;
  int curFrame = 0;
  int curShot = 0;
  int totalFallenPins = 0;
  bool bGameComplete = false;
  int gameOverEvents = 0;
  std::vector<std::optional<int>> terms;  // the banner chosen for each ball

 private:
  void calculateFrameScores() {
    if (!match::calculateFrameScores(scores, currentTurn, totalFallenPins)) return;
    // (the controller refreshes the scorecard here)
    if (endOfMatchTest(scores, playerCount, cheatEnabled)) {
      bGameComplete = true;
      ++gameOverEvents;
    }
  }

  void resetPins() {
    calculateFrameScores();
    if (scores.strikeSpareArray[currentTurn][curFrame] == markOpen) calculateFrameScores();
    totalFallenPins = 0;
    curShot = 0;
  }

  void switchTurn() {
    if (curShot != 0) return;
    if (curFrame < 9 || allFramesScored(scores, currentTurn)) ++currentTurn;
    if (currentTurn == playerCount) {
      currentTurn = 0;
      if (curFrame <= 8) ++curFrame;
    }
  }
};

}  // namespace pinrova::match::testing

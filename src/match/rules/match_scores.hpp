#pragma once
// Ten-pin scoring for up to four players: the per-player arrays the match controller keeps, and
// the rules that write them ball by ball. No engine types here, so every rule is tested without a
// scene; the controller does the rest (standing pins, the scorecard, game over).
//
// Scoring is incremental. After each ball the controller records it (recordBall) and asks for frame
// totals (calculateFrameScores), which resolves at most the first frame whose total is still
// unknown. The call points in the controller make sure a total is known right after the last ball
// it depends on:
//   - recordBall says secondBall or strike: the rack ends -> resetPins, which calls
//     calculateFrameScores once, and a second time when the frame just played is open
//     (strikeSpareArray[player][frame] == markOpen), because that ball can also be the second bonus
//     ball of a strike in the frame before;
//   - recordBall says firstBallPinsStanding: calculateFrameScores once, then a new rack when
//     allFramesScored (the tenth frame's last bonus ball), otherwise curShot = 1.

#include <array>
#include <string>
#include <string_view>

namespace pinrova::match {

inline constexpr int playerSlots = 4;  // every per-player array has four slots, whatever the player count
inline constexpr int framesPerGame = 10;
inline constexpr int maxBallsPerGame = 21;  // nine frames of two balls, three in the tenth
inline constexpr int boxesPerCard = 21;     // two boxes per frame, three in the tenth
inline constexpr int pinsPerRack = 10;

// Scorecard box texts; any other box shows the decimal count of its ball ("0" to "9").
inline constexpr std::string_view strikeBoxText = "X";
inline constexpr std::string_view strikeFillerBoxText = "-";  // second box of a strike, frames 1-9
inline constexpr std::string_view spareBoxText = "/";

// Frame marks stored in strikeSpareArray.
inline constexpr int markNotFinished = -1;
inline constexpr int markOpen = 0;
inline constexpr int markStrike = 1;
inline constexpr int markSpare = 2;

// The match's score state, one slot per player (slot p is player p + 1). Default construction gives
// the state of a fresh match: every ball, total and mark -1, every box empty, every counter 0.
struct MatchScores {
  MatchScores();

  std::array<std::array<int, maxBallsPerGame>, playerSlots> eachShotScoreArray;  // ball -> pins, -1 not thrown
  std::array<int, playerSlots> throwNumber{};  // balls recorded = index of the next ball
  std::array<std::array<std::string, boxesPerCard>, playerSlots> eachShotScoreString;  // box -> text, "" empty
  std::array<int, playerSlots> throwNumForString{};  // boxes filled = index of the next box
  std::array<std::array<int, framesPerGame>, playerSlots> strikeSpareArray;  // frame -> mark (above)
  std::array<std::array<int, framesPerGame>, playerSlots> runningTotalScoreArray;  // cumulative, -1 unknown
  std::array<int, playerSlots> nextFrameToCalculate{};  // first frame without a total; 10 when all known
  std::array<int, playerSlots> nextFrameToCalculateShotNum{};  // ball index of that frame's first ball
  std::array<int, playerSlots> lastTurkeyHappened{};  // ball index from which strikes in a row count again
  int passNPlayWinner = 0;  // slot of the winner, set when a match of two or more players ends

  bool operator==(const MatchScores&) const = default;
};

// Balls, boxes, totals and marks of all four slots back to "not yet" (-1 and empty texts).
void resetScoreArrays(MatchScores& scores);

// throwNumber, throwNumForString, nextFrameToCalculate, nextFrameToCalculateShotNum and
// lastTurkeyHappened to zero, passNPlayWinner to 0.
void resetScoreCounters(MatchScores& scores);

// The three ways a ball is recorded; each tells the controller what follows (see the top of this file).
enum class BallCase {
  secondBall,             // curShot == 1: the ball at the pins left standing
  strike,                 // curShot == 0 and all ten down
  firstBallPinsStanding,  // curShot == 0 and pins left standing
};

// Which case a ball is, from the controller's curShot and totalFallenPins.
BallCase ballCaseOf(int curShot, int totalFallenPins);

// Writes the ball just finished into player's arrays: its count, its box text(s) and, when it ends
// the frame, the frame's mark. `frame` is curFrame (0-9), `totalFallenPins` the pins down in the
// rack over both balls. Never writes past an array's end: input outside the rules is logged as an
// error and the writes that cannot be made are skipped; the case is still returned.
BallCase recordBall(MatchScores& scores, int player, int frame, int curShot, int totalFallenPins);

// Resolves at most one frame total for player: the first frame still without one, once the balls it
// needs are recorded. An open frame takes `totalFallenPins` (the rack that has just ended is that
// frame's). Returns false when all ten totals were already known: then the controller neither
// refreshes the scorecard nor runs the end-of-match test; true otherwise, found or not.
bool calculateFrameScores(MatchScores& scores, int player, int totalFallenPins);

// True once player's tenth-frame total is known (nextFrameToCalculate past frame 9).
bool allFramesScored(const MatchScores& scores, int player);

// The end-of-match test. True when each of the first playerCount players has a frame total past the
// limit: frame 9, or frame 0 while the developer shortcut (cheatEnabled) is on. When true and there
// are two or more players, passNPlayWinner is set to the player with the highest final score, the
// later player on a tie. False, with an error logged, for a playerCount outside 1-4.
bool endOfMatchTest(MatchScores& scores, int playerCount, bool cheatEnabled);

// Player's score so far: the latest known frame total, 0 before any. After a full game this is the
// tenth-frame total; after a match cut short by the developer shortcut it is the score actually
// reached, where the tenth-frame total would still be -1.
int finalScore(const MatchScores& scores, int player);

}  // namespace pinrova::match

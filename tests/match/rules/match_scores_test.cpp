/*
 * Checks the scoring rules both through ScoringLane, which throws balls in turn order, and through
 * direct calls on a MatchScores. Balls are recorded first and frames resolved later, once their
 * bonus balls are known, so the tests look at when a total appears as well as at its value. Whole
 * games come from tables of balls with the expected totals, box texts and winner. In these tables
 * a total of -1 means not scored yet, and players and frames count from 0.
 */
#include "match/rules/match_scores.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "match/rules/scoring_lane.hpp"
#include "platform/core/log.hpp"

namespace pinrova::match {
namespace {

using testing::ScoringLane;

std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The pattern may hold several balls: five times 10, 5, 5 gives fifteen balls.
std::vector<int> repeat(int count, std::vector<int> pattern) {
  std::vector<int> all;
  for (int i = 0; i < count; ++i) all.insert(all.end(), pattern.begin(), pattern.end());
  return all;
}

// Adds no separator of its own, so the text has to end with a space when more boxes follow.
std::string repeatText(int count, const std::string& text) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

// Box texts written as one line, separated by spaces, "_" for an empty box.
std::array<std::string, boxesPerCard> parseBoxes(const std::string& line) {
  // A line has to hold one word for each box. Once the words run out, a failed read leaves word as
  // it was and the remaining boxes would repeat the last one.
  std::array<std::string, boxesPerCard> boxes;
  std::istringstream words(line);
  std::string word;
  for (auto& box : boxes) {
    words >> word;
    box = word == "_" ? "" : word;
  }
  return boxes;
}

// Cumulative totals from the ten frame scores.
std::array<int, framesPerGame> runningTotals(std::array<int, framesPerGame> frameScores) {
  // Works from left to right in place, so the entry before k is already a total: 17, 7, 0 becomes
  // 17, 24, 24. The array is passed by value and the table row stays as written.
  for (int k = 1; k < framesPerGame; ++k) frameScores[k] += frameScores[k - 1];
  return frameScores;
}

struct GameCase {
  const char* name;
  std::vector<int> balls;
  std::array<int, framesPerGame> frameScores;  // each frame's own score; the totals add them up
  std::string boxes;
  int tenthMark;
};

// Two boxes for each of the nine frames, leaving three for the tenth. It is defined before
// gameCases because that table reads it during initialisation.
const std::string nineGutterFrames = repeatText(18, "0 ");

// Frame scores include the bonus balls: after a double and then 3 4, the frames are 10+10+3=23,
// 10+3+4=17 and 7. A strike before the tenth fills two boxes, X and -, while in the tenth each
// ball has its own box. Ten pins on the second ball are a spare, so 0 and 10 followed by 5 score
// 15.
const GameCase gameCases[] = {
    {"twenty gutter balls", repeat(20, {0}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, repeatText(20, "0 ") + "_", markOpen},
    {"twelve strikes", repeat(12, {10}), {30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
     repeatText(9, "X - ") + "X X X", markStrike},
    {"spares of five", repeat(21, {5}), {15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
     repeatText(9, "5 / ") + "5 / 5", markSpare},
    {"strike then three four", concat({{10, 3, 4}, repeat(16, {0})}), {17, 7, 0, 0, 0, 0, 0, 0, 0, 0},
     "X - 3 4 " + repeatText(16, "0 ") + "_", markOpen},
    {"double then three four", concat({{10, 10, 3, 4}, repeat(14, {0})}), {23, 17, 7, 0, 0, 0, 0, 0, 0, 0},
     "X - X - 3 4 " + repeatText(14, "0 ") + "_", markOpen},
    {"spare then three four", concat({{7, 3, 3, 4}, repeat(16, {0})}), {13, 7, 0, 0, 0, 0, 0, 0, 0, 0},
     "7 / 3 4 " + repeatText(16, "0 ") + "_", markOpen},
    {"tenth X X X", concat({repeat(18, {0}), {10, 10, 10}}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 30},
     nineGutterFrames + "X X X", markStrike},
    {"tenth X 7 3", concat({repeat(18, {0}), {10, 7, 3}}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 20},
     nineGutterFrames + "X 7 /", markStrike},
    {"tenth X 7 2", concat({repeat(18, {0}), {10, 7, 2}}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 19},
     nineGutterFrames + "X 7 2", markStrike},
    {"tenth 7 3 X", concat({repeat(18, {0}), {7, 3, 10}}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 20},
     nineGutterFrames + "7 / X", markSpare},
    {"tenth 7 3 5", concat({repeat(18, {0}), {7, 3, 5}}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 15},
     nineGutterFrames + "7 / 5", markSpare},
    {"tenth 7 2 leaves the third box empty", concat({repeat(18, {0}), {7, 2}}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 9},
     nineGutterFrames + "7 2 _", markOpen},
    {"strike in the ninth then an open tenth", concat({repeat(16, {0}), {10, 3, 4}}),
     {0, 0, 0, 0, 0, 0, 0, 0, 17, 7}, repeatText(16, "0 ") + "X - 3 4 _", markOpen},
    {"gutter then ten is a spare", concat({{0, 10, 5, 0}, repeat(16, {0})}), {15, 5, 0, 0, 0, 0, 0, 0, 0, 0},
     "0 / 5 0 " + repeatText(16, "0 ") + "_", markOpen},
    {"strike and spare by turns", concat({repeat(5, {10, 5, 5}), {10}}), {20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
     repeatText(4, "X - 5 / ") + "X - 5 / X", markSpare},
    {"turkey then an open frame", concat({{10, 10, 10, 3, 4}, repeat(12, {0})}), {30, 23, 17, 7, 0, 0, 0, 0, 0, 0},
     "X - X - X - 3 4 " + repeatText(12, "0 ") + "_", markOpen},
};

TEST(FrameScoring, gamesEndWithTheRightTotalsAndBoxesAtTheirLastBall) {
  for (const GameCase& game : gameCases) {
    SCOPED_TRACE(game.name);
    ScoringLane lane(1);
    for (std::size_t i = 0; i < game.balls.size(); ++i) {
      // Checked before every ball, so a game that ends too early fails at the ball concerned and
      // not only through its totals.
      ASSERT_FALSE(lane.bGameComplete) << "game over before ball " << i;
      lane.throwBall(game.balls[i]);
    }
    EXPECT_TRUE(lane.bGameComplete);
    EXPECT_EQ(lane.gameOverEvents, 1);
    EXPECT_EQ(lane.scores.runningTotalScoreArray[0], runningTotals(game.frameScores));
    EXPECT_EQ(lane.scores.eachShotScoreString[0], parseBoxes(game.boxes));
    EXPECT_EQ(lane.scores.strikeSpareArray[0][9], game.tenthMark);
    // Counts balls and not boxes: twelve for a perfect game, although its card has twenty-one
    // boxes.
    EXPECT_EQ(lane.scores.throwNumber[0], static_cast<int>(game.balls.size()));
    EXPECT_EQ(finalScore(lane.scores, 0), runningTotals(game.frameScores)[9]);
  }
}

TEST(FrameScoring, totalsAppearRightAfterTheLastBallTheyNeed) {
  ScoringLane lane(1);
  // A reference, so the checks below see the totals change with each throw.
  const auto& totals = lane.scores.runningTotalScoreArray[0];
  lane.throwBall(10);
  lane.throwBall(10);
  EXPECT_EQ(totals[0], -1);  // the strike waits for two more balls
  lane.throwBall(3);
  EXPECT_EQ(totals[0], 23);
  EXPECT_EQ(totals[1], -1);
  lane.throwBall(4);  // second bonus ball of frame 2 and the end of open frame 3
  // One ball settles two frames: 23+10+3+4=40, then 40+3+4=47. As one scoring call resolves a
  // single frame, the lane calls a second time after an open frame.
  EXPECT_EQ(totals[1], 40);
  EXPECT_EQ(totals[2], 47);
  lane.throwBall(6);
  lane.throwBall(4);
  EXPECT_EQ(totals[3], -1);  // the spare waits for one more ball
  lane.throwBall(2);
  EXPECT_EQ(totals[3], 59);
}

TEST(FrameScoring, oneCallResolvesAtMostOneFrame) {
  MatchScores scores;
  // The last argument is the number of pins down in the rack so far, not the ball's own count, so
  // 3 and then 7 record a 3 and a 4. Recording alone scores no frame.
  recordBall(scores, 0, 0, 0, 10);
  recordBall(scores, 0, 1, 0, 3);
  recordBall(scores, 0, 1, 1, 7);  // strike, then an open 3 4, nothing scored yet

  // The strike takes 10+3+4=17 and uses up one ball, so the next frame starts at ball index 1. The
  // open frame then adds 7 and uses two balls, which moves the index to 3.
  EXPECT_TRUE(calculateFrameScores(scores, 0, 7));
  EXPECT_EQ(scores.runningTotalScoreArray[0][0], 17);
  EXPECT_EQ(scores.runningTotalScoreArray[0][1], -1);
  EXPECT_EQ(scores.nextFrameToCalculate[0], 1);
  EXPECT_EQ(scores.nextFrameToCalculateShotNum[0], 1);

  EXPECT_TRUE(calculateFrameScores(scores, 0, 7));
  EXPECT_EQ(scores.runningTotalScoreArray[0][1], 24);
  EXPECT_EQ(scores.nextFrameToCalculateShotNum[0], 3);

  EXPECT_TRUE(calculateFrameScores(scores, 0, 7));  // frame 3 is not played yet: nothing changes
  EXPECT_EQ(scores.nextFrameToCalculate[0], 2);
}

TEST(FrameScoring, scoringAFinishedGameChangesNothingAndAsksForNoEndTest) {
  ScoringLane lane(1);
  for (int i = 0; i < 12; ++i) lane.throwBall(10);
  const MatchScores finished = lane.scores;
  // False tells the caller to skip the end of match test, so a finished game cannot raise a second
  // game over.
  EXPECT_FALSE(calculateFrameScores(lane.scores, 0, 10));
  EXPECT_EQ(lane.scores, finished);
}

TEST(FrameScoring, resetGivesAFreshMatch) {
  ScoringLane lane(2);
  for (int i = 0; i < 7; ++i) lane.throwBall(10);
  // Both resets are needed for a fresh match: one clears the counters and the other the arrays.
  // The seven strikes before them leave both in use.
  resetScoreCounters(lane.scores);
  resetScoreArrays(lane.scores);
  EXPECT_EQ(lane.scores, MatchScores());
  // The highest index of each dimension, to show that the starting values reach the last slot,
  // ball and frame.
  EXPECT_EQ(MatchScores().eachShotScoreArray[3][20], -1);
  EXPECT_EQ(MatchScores().runningTotalScoreArray[3][9], -1);
  EXPECT_EQ(MatchScores().strikeSpareArray[3][9], markNotFinished);
}

TEST(FrameScoring, inputOutsideTheRulesIsLoggedAndWritesNothingOutOfRange) {
  log::setEchoToStderr(false);
  log::Capture capture;

  MatchScores scores;
  const MatchScores untouched = scores;
  // The ball is still classified by its pins, so the caller can carry on with the shot, but
  // nothing is stored for a slot outside 0 to 3.
  EXPECT_EQ(recordBall(scores, 4, 0, 0, 10), BallCase::strike);
  EXPECT_EQ(recordBall(scores, 0, 10, 0, 3), BallCase::firstBallPinsStanding);
  EXPECT_FALSE(calculateFrameScores(scores, -1, 0));
  EXPECT_EQ(scores, untouched);
  EXPECT_TRUE(capture.contains("player slot 4"));
  EXPECT_TRUE(capture.contains("frame 10"));

  // With the count at its maximum, the next ball has no place left and must not wrap round to the
  // first box.
  scores.throwNumber[0] = maxBallsPerGame;  // a full card
  recordBall(scores, 0, 9, 0, 10);
  EXPECT_EQ(scores.eachShotScoreString[0][0], "");
  EXPECT_TRUE(capture.contains("no room"));

  MatchScores clamped;
  // A count above ten is held at ten and then treated as a normal strike.
  EXPECT_EQ(recordBall(clamped, 0, 0, 0, 11), BallCase::strike);
  EXPECT_EQ(clamped.eachShotScoreArray[0][0], 10);
  EXPECT_TRUE(capture.contains("11 pins"));

  MatchScores fewer;  // the rack count can only grow, so a second ball cannot be negative
  recordBall(fewer, 0, 0, 0, 6);
  recordBall(fewer, 0, 0, 1, 4);
  // The second ball is the difference between the two counts, here 4-6=-2, which is held at 0.
  EXPECT_EQ(fewer.eachShotScoreArray[0][1], 0);
  EXPECT_EQ(fewer.eachShotScoreString[0][1], "0");

  log::setEchoToStderr(true);
}

// --- end of the match ----------------------------------------------------------------------

const std::vector<int> perfect = repeat(12, {10});
// Ten frames of 5+5+5 make 150, and the extra ball in the tenth brings the list to twenty-one
// balls.
const std::vector<int> spares = repeat(21, {5});
const std::vector<int> gutters = repeat(20, {0});
const std::vector<int> nines = repeat(10, {9, 0});
const std::vector<int> tenthStrikeSevenTwo = concat({repeat(18, {0}), {10, 7, 2}});

// One match: finals holds the expected totals in player order, and winner is an index into the
// same order.
struct MatchCase {
  const char* name;
  std::vector<std::vector<int>> ballsPerPlayer;
  std::vector<int> finals;
  int winner;
};

const MatchCase matchCases[] = {
    {"one player", {spares}, {150}, 0},
    {"two players", {spares, perfect}, {150, 300}, 1},
    {"two players level: the later one is recorded", {spares, spares}, {150, 150}, 1},
    {"three players", {perfect, spares, gutters}, {300, 150, 0}, 0},
    {"four players", {nines, perfect, tenthStrikeSevenTwo, spares}, {90, 300, 19, 150}, 1},
    {"four players, two level at the top", {spares, gutters, perfect, perfect}, {150, 0, 300, 300}, 3},
};

TEST(EndOfMatch, endsOnceWhenTheLastPlayerFinishesTheTenthAndNamesTheWinner) {
  for (const MatchCase& match : matchCases) {
    SCOPED_TRACE(match.name);
    const int players = static_cast<int>(match.ballsPerPlayer.size());
    ScoringLane lane(players);
    ASSERT_TRUE(lane.playMatch(match.ballsPerPlayer)) << "turn order handed out the wrong balls";
    EXPECT_EQ(lane.gameOverEvents, 1);
    EXPECT_EQ(lane.scores.passNPlayWinner, match.winner);
    // Goes through all slots, so a slot without a player has to keep -1 in its tenth frame.
    for (int p = 0; p < playerSlots; ++p) {
      const int expected = p < players ? match.finals[p] : -1;
      EXPECT_EQ(lane.scores.runningTotalScoreArray[p][9], expected) << "slot " << p;
    }
  }
}

TEST(EndOfMatch, theTestCountsOnlyRealPlayers) {
  MatchScores scores;
  // An entry of 10 means that all ten frames are scored, since it is the index of the next frame
  // to resolve. Slots beyond the player count are ignored: the 3 matters with three players but
  // not with two.
  scores.nextFrameToCalculate = {10, 10, 3, 0};
  EXPECT_TRUE(endOfMatchTest(scores, 2, false));
  EXPECT_FALSE(endOfMatchTest(scores, 3, false));
  scores.nextFrameToCalculate = {10, 9, 10, 10};
  EXPECT_FALSE(endOfMatchTest(scores, 4, false));  // player 2 still has the tenth to score
  // With the shortcut it is enough that each player has scored at least one frame.
  EXPECT_TRUE(endOfMatchTest(scores, 4, true));

  log::setEchoToStderr(false);
  log::Capture capture;
  EXPECT_FALSE(endOfMatchTest(scores, 0, false));
  EXPECT_FALSE(endOfMatchTest(scores, 5, false));
  EXPECT_TRUE(capture.contains("player count 0"));
  log::setEchoToStderr(true);
}

TEST(EndOfMatch, developerShortcutEndsOnceEveryPlayerHasAFrameAndRanksTheScoresReached) {
  ScoringLane lane(3, true);
  // Frame 1: 9 0, X, 3 4. Frame 2: 9 0, X, 3 4. Frame 3: player 1's 9 0, then player 2's third strike
  // scores its first frame and ends the match.
  const std::vector<std::vector<int>> balls = {{9, 0, 9, 0, 9, 0}, {10, 10, 10}, {3, 4, 3, 4}};
  ASSERT_TRUE(lane.playMatch(balls));
  EXPECT_EQ(lane.gameOverEvents, 1);
  EXPECT_EQ(lane.scores.runningTotalScoreArray[1][9], -1);  // no tenth-frame total exists
  // Without a tenth-frame total, the final score is the last total reached: three frames of 9 give
  // 27, one strike with two more behind it gives 30, and two frames of 7 give 14.
  EXPECT_EQ(finalScore(lane.scores, 0), 27);
  EXPECT_EQ(finalScore(lane.scores, 1), 30);
  EXPECT_EQ(finalScore(lane.scores, 2), 14);
  EXPECT_EQ(lane.scores.passNPlayWinner, 1);
}

}  // namespace
}  // namespace pinrova::match

/*
 * Checks which banner decideTerm picks for a ball and how it moves the player's lastTurkeyHappened
 * mark. The table test fills a MatchScores by hand with the balls recorded so far and calls
 * decideTerm directly. The two tests after it throw balls through a ScoringLane instead and
 * compare the terms it collected, so the mark and the ball counts carry over from throw to throw
 * as in a match.
 */
#include "match/rules/term_choice.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "match/rules/scoring_lane.hpp"

namespace pinrova::match {
namespace {

struct TermCase {
  const char* name;
  std::vector<int> earlierBalls;  // the thrower's recorded ball counts
  int lastTurkey;
  int curShot;
  int totalFallenPins;
  bool gutter;
  std::optional<int> expected;
  int lastTurkeyAfter;
};

// The ball being judged is not in earlierBalls. With {10, 10} recorded, a third strike is a turkey
// and the mark goes from 0 to 3, the ball count including this one. The mark keeps those three
// from being used again, so the next strike is a plain strike, and with five tens recorded the
// mark goes from 3 to 6.
const TermCase termCases[] = {
    {"first strike of the match", {}, 0, 0, 10, false, termStrike, 0},
    {"strike after a strike", {10}, 0, 0, 10, false, termDouble, 0},
    {"third strike in a row", {10, 10}, 0, 0, 10, false, termTurkey, 3},
    {"strike right after a turkey starts again", {10, 10, 10}, 3, 0, 10, false, termStrike, 3},
    {"second strike after a turkey", {10, 10, 10, 10}, 3, 0, 10, false, termDouble, 3},
    {"third strike after a turkey", {10, 10, 10, 10, 10}, 3, 0, 10, false, termTurkey, 6},
    {"strike after an open frame", {3, 4}, 0, 0, 10, false, termStrike, 0},
    {"strike after a seven-three spare", {10, 7, 3}, 0, 0, 10, false, termStrike, 0},
    {"strike after a spare of ten pins by itself", {10, 0, 10}, 0, 0, 10, false, termDouble, 0},
    {"spare", {7}, 0, 1, 10, false, termSpare, 0},
    {"spare on the tenth frame's bonus balls", {10, 7}, 0, 1, 10, false, termSpare, 0},
    {"spare after the ball went through the gutter", {7}, 0, 1, 10, true, termSpare, 0},
    {"strike after the ball went through the gutter", {}, 0, 0, 10, true, termStrike, 0},
    {"gutter ball", {}, 0, 0, 0, true, termGutterBall, 0},
    {"gutter on a second ball", {7}, 0, 1, 7, true, termGutterBall, 0},
    {"pins left standing", {}, 0, 0, 7, false, std::nullopt, 0},
    {"second ball leaving pins", {7}, 0, 1, 9, false, std::nullopt, 0},
};

TEST(DecideTerm, choosesTheBannerFromThePreviousBalls) {
  for (const TermCase& term : termCases) {
    SCOPED_TRACE(term.name);
    MatchScores scores;
    // A player other than 0, so reading another player's row would give wrong terms.
    const int player = 2;
    for (std::size_t i = 0; i < term.earlierBalls.size(); ++i) {
      scores.eachShotScoreArray[player][i] = term.earlierBalls[i];
    }
    // Equals the number of recorded balls, so the last one is at index throwNumber - 1.
    scores.throwNumber[player] = static_cast<int>(term.earlierBalls.size());
    scores.lastTurkeyHappened[player] = term.lastTurkey;
    EXPECT_EQ(decideTerm(scores, player, term.curShot, term.totalFallenPins, term.gutter), term.expected);
    EXPECT_EQ(scores.lastTurkeyHappened[player], term.lastTurkeyAfter);
  }
}

TEST(DecideTerm, aPerfectGameAnnouncesStrikeDoubleTurkeyOverAndOver) {
  testing::ScoringLane lane(1);
  // Twelve strikes make a full game: one ball in each of nine frames and three in the tenth.
  for (int i = 0; i < 12; ++i) lane.throwBall(10);
  const std::vector<std::optional<int>> expected = {termStrike, termDouble, termTurkey, termStrike,
                                                    termDouble, termTurkey, termStrike, termDouble,
                                                    termTurkey, termStrike, termDouble, termTurkey};
  EXPECT_EQ(lane.terms, expected);
}

TEST(DecideTerm, eachPlayerCountsTheirOwnRun) {
  testing::ScoringLane lane(2);
  lane.throwBall(10);     // player 1
  lane.throwBall(3);      // player 2
  lane.throwBall(4);
  lane.throwBall(10);     // player 1 again: a double, whatever player 2 threw
  lane.throwBall(0, true);
  const std::vector<std::optional<int>> expected = {termStrike, std::nullopt, std::nullopt, termDouble,
                                                    termGutterBall};
  EXPECT_EQ(lane.terms, expected);
}

}  // namespace
}  // namespace pinrova::match

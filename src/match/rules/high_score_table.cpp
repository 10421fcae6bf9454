/*
 * Works a finished game into the fixed-size table in one downward pass, with a single carried
 * entry that swaps places with each stored entry it equals or beats.
 */
#include "match/rules/high_score_table.hpp"

#include <utility>

#include "platform/core/log.hpp"

namespace pinrova::match {

void insertHighScore(HighScoreTable& table, const std::string& name, int score) {
  if (score < 0) {
    log::error("insertHighScore: score {} is below 0; not entered", score);
    return;
  }
  HighScoreEntry carry{score, name};
  for (auto& slot : table) {
    if (slot) {
      if (carry.score >= slot->score) std::swap(carry, *slot);
    } else if (carry.score >= 1) {
      slot = std::move(carry);
      carry = HighScoreEntry{};  // a 0 fills no further empty slot
    }
  }
}

}  // namespace pinrova::match

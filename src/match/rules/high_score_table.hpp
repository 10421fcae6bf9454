#pragma once
// The five-place high-score table, 0 = best, as kept in the preference store.

#include <array>
#include <optional>
#include <string>

namespace pinrova::match {

inline constexpr int highScoreSlots = 5;

struct HighScoreEntry {
  int score = 0;
  std::string name;

  bool operator==(const HighScoreEntry&) const = default;
};

// Slot i holds what is stored under "highscoresVal" + i and "highscoresName" + i; an empty slot is
// one whose score key is absent.
using HighScoreTable = std::array<std::optional<HighScoreEntry>, highScoreSlots>;

// Inserts a finished game. Going down the slots, the new entry takes the first stored slot whose
// score it equals or beats (a newer equal score ranks above the older one) and pushes that slot's
// entry on down; the sixth entry drops out. An empty slot takes the entry only when its score is 1
// or more, so a game of 0 never fills the table. A negative score (no real game) is logged and
// left out. The name is kept exactly as given.
void insertHighScore(HighScoreTable& table, const std::string& name, int score);

}  // namespace pinrova::match

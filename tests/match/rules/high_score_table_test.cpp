/*
 * Checks how insertHighScore places a result in a short table of optional slots kept best first.
 * Each case builds a table from a plain list, inserts one score under the name New and compares
 * all slots, empty ones included. A score goes above the first entry that it equals or beats, and
 * whatever is pushed past the last slot is lost.
 */
#include "match/rules/high_score_table.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.hpp"

namespace pinrova::match {

// Readable failure messages (found by argument-dependent lookup, so outside the anonymous namespace).
void PrintTo(const HighScoreEntry& entry, std::ostream* out) { *out << entry.score << " " << entry.name; }

namespace {

// The filled slots from the top; the rest stay empty.
HighScoreTable table(const std::vector<HighScoreEntry>& entries) {
  HighScoreTable slots;
  // Slots are written without a bounds check, so a list must not be longer than the table; the
  // longest lists here have five entries.
  for (std::size_t i = 0; i < entries.size(); ++i) slots[i] = entries[i];
  return slots;
}

// Must stay above insertCases, which copies it while being initialised: objects in one source file
// are initialised in the order they are defined.
const std::vector<HighScoreEntry> full = {{300, "Ann"}, {250, "Ben"}, {200, "Cy"}, {150, "Dee"}, {100, "Eve"}};

struct InsertCase {
  const char* name;
  std::vector<HighScoreEntry> before;
  int score;
  std::vector<HighScoreEntry> after;
};

// For example, 180 in the full table passes 300, 250 and 200, stops at 150 and takes index 3; Dee
// moves to index 4 and Eve drops out.
const InsertCase insertCases[] = {
    {"first game fills the top slot", {}, 120, {{120, "New"}}},
    {"a game of 0 never enters an empty slot", {}, 0, {}},
    {"a game of 0 stays out of a short table", {{50, "Ann"}}, 0, {{50, "Ann"}}},
    {"a new best goes on top and the fifth drops out",
     full, 320, {{320, "New"}, {300, "Ann"}, {250, "Ben"}, {200, "Cy"}, {150, "Dee"}}},
    {"a middle score pushes the rest down",
     full, 180, {{300, "Ann"}, {250, "Ben"}, {200, "Cy"}, {180, "New"}, {150, "Dee"}}},
    {"last place", full, 110, {{300, "Ann"}, {250, "Ben"}, {200, "Cy"}, {150, "Dee"}, {110, "New"}}},
    {"below the fifth does not qualify", full, 90, full},
    {"equal to the best ranks above it",
     full, 300, {{300, "New"}, {300, "Ann"}, {250, "Ben"}, {200, "Cy"}, {150, "Dee"}}},
    {"equal in the middle ranks above the older score",
     full, 200, {{300, "Ann"}, {250, "Ben"}, {200, "New"}, {200, "Cy"}, {150, "Dee"}}},
    {"equal to the fifth takes its place",
     full, 100, {{300, "Ann"}, {250, "Ben"}, {200, "Cy"}, {150, "Dee"}, {100, "New"}}},
    {"a short table grows by one", {{200, "Ann"}, {100, "Ben"}}, 150, {{200, "Ann"}, {150, "New"}, {100, "Ben"}}},
    {"below a short table goes to the first empty slot",
     {{200, "Ann"}, {100, "Ben"}}, 50, {{200, "Ann"}, {100, "Ben"}, {50, "New"}}},
};

TEST(HighScoreTable, insertsTheWayTheTableIsKept) {
  for (const InsertCase& insert : insertCases) {
    SCOPED_TRACE(insert.name);
    HighScoreTable slots = table(insert.before);
    insertHighScore(slots, "New", insert.score);
    EXPECT_EQ(slots, table(insert.after));
  }
}

TEST(HighScoreTable, keepsAnyNameAsGivenAndLeavesOutANegativeScore) {
  HighScoreTable slots = table(full);
  insertHighScore(slots, "  Ünal 🎳 ", 260);
  // Asserted because the next line reads through the slot. 260 lies between 300 and 250, so the
  // new entry belongs at index 1.
  ASSERT_TRUE(slots[1]);
  EXPECT_EQ(slots[1]->name, "  Ünal 🎳 ");

  // The refusal below is expected to log, so the echo is silenced and turned on again at the end.
  // The checks in between do not return early, which would leave it off for later tests.
  log::setEchoToStderr(false);
  log::Capture capture;
  const HighScoreTable before = slots;
  insertHighScore(slots, "Cheat", -1);
  EXPECT_EQ(slots, before);
  EXPECT_TRUE(capture.contains("score -1"));
  log::setEchoToStderr(true);
}

}  // namespace
}  // namespace pinrova::match

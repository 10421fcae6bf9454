#pragma once
// The automation scripts the soak plays, built in memory: one match reached through the menus as
// a player reaches it, and the way back to the main menu from its game-over screen.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace pinrova::soak {

// The kinds of match the soak cycles through, in this order.
enum class MatchKind { OnePlayer, OnePlayerSpinDuringSwipe, VersusCpu, PassAndPlay2, PassAndPlay3, PassAndPlay4 };
inline constexpr int kMatchKinds = 6;

MatchKind kindOfMatch(int matchIndex);
std::string kindName(MatchKind kind);
int playersOf(MatchKind kind);

// Where a person's swipes start and end (screen pixels, bottom-left origin); each match gets its
// own so the results vary.
struct Swipe {
  int fromX = 560;
  int toX = 575;
};

// Main menu (settled) -> [settings: spin mode] -> mode select -> names -> match -> game over.
// The one-time notices (over the name screen, the help screen) are passed when they come up.
nlohmann::json playMatchScript(MatchKind kind, Swipe swipe);

// Game over -> its menu button -> main menu (settled).
nlohmann::json backToMenuScript();

}  // namespace pinrova::soak

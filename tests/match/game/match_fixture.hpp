#pragma once
// The game scene "1" in a headless engine with a fixed seed and in-memory preferences, stepped
// frame by frame at 60 frames per second. The fixture waits out the scene's first half second, so
// screen changes act at once when a test begins.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "match/main_script.hpp"
#include "platform/engine/engine.hpp"

namespace pinrova::testing {

class MatchFixture : public ::testing::Test {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit MatchFixture(std::uint64_t seed = 7);
  ~MatchFixture() override;

  void tick(int frames = 1);
  void runFor(double gameSeconds);
  // Ticks until `done` holds; false when it still does not after `maxGameSeconds`.
  bool runUntil(const std::function<bool()>& done, double maxGameSeconds);
  // Shows the screen and waits for the transition to reach it.
  void goToScreen(const std::string& screen);
  // A pointer press in this frame and its release in the next, in pixels from the bottom-left.
  void tap(glm::vec2 pixels);

  // Sets the mode and players as the mode buttons do, types the names and presses start on the
  // name screen. The help screen is skipped unless `withHelp`.
  void startFromNameScreen(mainScript::GAME_MODES mode, int players, bool withHelp = false);
  // Puts a finished match in place: frame totals rising to `finals` for the first playerCount
  // players, each tenth frame scored, and the winner chosen as scoring does.
  void finishMatchWith(const std::array<int, 4>& finals);

  mainScript& game() const { return *game_; }
  PreferenceStore& prefs() { return engine_.prefs(); }
  Engine& engine() { return engine_; }
  double now() { return engine_.time().time(); }
  glm::vec2 screenPixels() const;
  // Scene objects by path, hidden ones included; fails the test when missing.
  GameObject& object(std::string_view path) const;
  bool shown(std::string_view path) const;
  std::string textAt(std::string_view path) const;

 private:
  Engine engine_;
  mainScript* game_ = nullptr;
};

}  // namespace pinrova::testing

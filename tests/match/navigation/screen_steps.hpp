#pragma once
// Steps the navigation tests share: frames until something holds, and waiting for a screen
// transition to end on the screen asked for.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match/controller/controller_fixture.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova::test {

// Frames until `done` holds, at most `seconds` of frames; true when it held.
inline bool runUntil(ControllerFixture& f, const std::function<bool()>& done, double seconds = 3.0) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    if (done()) return true;
    f.frames(1);
  }
  return done();
}

// The screen on show once its transition has ended.
inline void settleOn(ControllerFixture& f, const std::string& screen) {
  ASSERT_TRUE(runUntil(f, [&] { return mainScript::curScreen == screen && mainScript::btnAnimValue == 0.0f; }))
      << "still on " << mainScript::curScreen << " at " << mainScript::btnAnimValue;
}

inline void go(ControllerFixture& f, const std::string& screen) {
  f.ms().switchScreen(screen);
  settleOn(f, screen);
}

inline bool shown(ControllerFixture& f, const std::string& screen) {
  return f.object("Canvas/" + screen).activeSelf();
}

}  // namespace pinrova::test

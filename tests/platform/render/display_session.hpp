#pragma once
// A display for tests that open windows: the one in $DISPLAY, else a private Xvfb started for
// the test binary (and stopped when it exits). Tests call requireDisplay() and skip with its
// message when there is none.

#include <string>

namespace pinrova::testing {

// True when a display is usable; otherwise `why` says what is missing.
bool ensureDisplay(std::string& why);

}  // namespace pinrova::testing

// Skips the current test, with the reason, when no display can be had.
#define PINROVA_REQUIRE_DISPLAY()                                    \
  do {                                                               \
    std::string whyNoDisplay;                                        \
    if (!::pinrova::testing::ensureDisplay(whyNoDisplay)) GTEST_SKIP() << whyNoDisplay; \
  } while (0)

/*
 * Pushes pointer and key events and checks what the input state shows once beginFrame() has taken
 * them in. Down and up edges last for one frame, while the held state and the position carry over
 * to later ones.
 */
#include <gtest/gtest.h>

#include "platform/input/input_state.hpp"

namespace pinrova {
namespace {

TEST(InputState, PressAndReleaseInOneFrameShowBothEdgesThatFrameOnly) {
  InputState input;
  input.pushPointerDown({10, 20});
  input.pushPointerMove({15, 25});
  input.pushPointerUp({30, 40});
  // A quick tap must not get lost: both edges show, and held is false because the last event was
  // the release.
  input.beginFrame();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerDownPosition(), glm::vec2(10, 20));
  EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 40));

  // No new events, so the edges have to clear by themselves.
  input.beginFrame();
  EXPECT_FALSE(input.pointerDown());
  EXPECT_FALSE(input.pointerUp());
}

TEST(InputState, HeldPointerKeepsItsStateAcrossFramesAndFollowsMoves) {
  InputState input;
  input.pushPointerDown({5, 5});
  input.beginFrame();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerHeld());

  // A move alone neither repeats the down edge nor ends the hold.
  input.pushPointerMove({50, 60});
  input.beginFrame();
  EXPECT_FALSE(input.pointerDown());
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(50, 60));

  input.pushPointerUp({55, 65});
  input.beginFrame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
}

TEST(InputState, KeysHaveTheirOwnEdgesAndDoNotDisturbEachOther) {
  InputState input;
  input.pushKeyDown(Key::Back);
  input.beginFrame();
  EXPECT_TRUE(input.keyDown(Key::Back));
  EXPECT_TRUE(input.keyHeld(Key::Back));
  EXPECT_FALSE(input.keyDown(Key::Space));

  input.pushKeyUp(Key::Back);
  // A full tap of Space falls in the same frame as the release of Back, and each key keeps its own
  // edges.
  input.pushKeyDown(Key::Space);
  input.pushKeyUp(Key::Space);
  input.beginFrame();
  EXPECT_TRUE(input.keyUp(Key::Back));
  EXPECT_FALSE(input.keyHeld(Key::Back));
  EXPECT_TRUE(input.keyDown(Key::Space));
  EXPECT_TRUE(input.keyUp(Key::Space));

  input.beginFrame();
  EXPECT_FALSE(input.keyUp(Key::Back));
  EXPECT_FALSE(input.keyUp(Key::Space));
}

}  // namespace
}  // namespace pinrova

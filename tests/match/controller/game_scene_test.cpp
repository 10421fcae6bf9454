// The game's own scene "1": the controller finds everything it names, and a real throw is
// counted, resolved and put back.

#include <gtest/gtest.h>

#include "match/controller/controller_fixture.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova::test {
namespace {

TEST(GameScene, StartsWithEveryObjectTheControllerNames) {
  ControllerFixture f({.sceneName = "1"});
  for (const log::Capture::Line& line : f.logs.lines()) {
    EXPECT_FALSE(line.level == log::Level::Error && line.text.starts_with("mainScript:")) << line.text;
  }
  mainScript& m = f.ms();
  for (int i = 0; i < 10; ++i) ASSERT_NE(m.pinsRigidbodyArray[i], nullptr) << i;
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_FALSE(m.levelParentObj->activeSelf());
}

TEST(GameScene, AThrowDownTheMiddleIsResolved) {
  ControllerFixture f({.sceneName = "1"});
  mainScript& m = f.ms();
  f.beginMatch(1);
  m.levelParentObj->setActive(true);
  f.frames(10);
  ASSERT_EQ(m.totalFallenPins, 0);  // a freshly stood rack stays up
  f.swipe({540, 100}, {560, 800}, 4, false);
  ASSERT_TRUE(m.shotStarted);
  int frames = 0;
  while (m.shotStarted && frames++ < 60 * 12) f.frames(1);
  EXPECT_FALSE(m.shotStarted);
  EXPECT_GE(m.eachShotScoreArray[0][0], 1);
  EXPECT_NEAR(glm::distance(m.thisTransform->position(), m.ballStartPos), 0.0f, 0.05f);
}

}  // namespace
}  // namespace pinrova::test

// Start-up of the game scene.

#include <gtest/gtest.h>

#include "match/controller/controller_fixture.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"

namespace pinrova::test {
namespace {

// Builds the controller through ControllerFixture and checks the state it is left in, with no
// frame stepped and no input sent. The first test covers screens, hidden objects and values
// derived from a 1080-pixel-wide screen; the second repeats the construction for several screen
// sizes and looks at the scorecard's scale and resting place.
TEST(Startup, LeavesOnlyTheMainMenuUpAndTheLaneHidden) {
  ControllerFixture f;
  mainScript& m = f.ms();
  EXPECT_EQ(mainScript::inst, &m);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  for (const std::string& screen : m.screensNameStringsArray) {
    EXPECT_EQ(f.object("Canvas/" + screen).activeSelf(), screen == "MainMenu") << screen;
  }
  for (const char* hidden : {"levelParent", "ballShadow/ballShadowGutter", "Canvas/InGame/ScorecardParent/Scorecard",
                             "Canvas/InGame/TermDisplay", "Canvas/HighScores/GameCenterBtn", "Canvas/RateGameMsg/BG"}) {
    EXPECT_FALSE(f.object(hidden).activeSelf()) << hidden;
  }
  EXPECT_EQ(mainScript::adDisplacement, 100);
  EXPECT_EQ(m.score, 1000);
  EXPECT_EQ(f.object("Canvas/MainMenu/Coins").getComponent<Text>()->text(), "1000");
  // The two sizes are in pixels. 168.75 equals 50 x 3.375, where 3.375 is the 1080 / 320 expected
  // of screenMul below.
  EXPECT_FLOAT_EQ(m.TAP_RECT_HEIGHT, 600.0f);
  EXPECT_FLOAT_EQ(m.pauseBtnSize, 168.75f);
  EXPECT_EQ(m.screenWidth, 1080);
  EXPECT_FLOAT_EQ(m.screenMul, 1080.0f / 320.0f);
  EXPECT_EQ(m.ballStartPos, glm::vec3(0.0f, 0.92f, 0.0f));
  EXPECT_EQ(m.pinPosArray[9], f.object("pin9").transform().position());
  EXPECT_FLOAT_EQ(m.curTurnDisplayTargetPosX, 300.0f);
  EXPECT_FLOAT_EQ(m.curTurnDisplayRectTransform->anchoredPosition().x, 0.0f);
  EXPECT_TRUE(mainScript::version.starts_with("v"));
  ASSERT_NE(m.thisAudioSource, nullptr);
  ASSERT_NE(m.ballRollingAudioSource, nullptr);
  EXPECT_FALSE(f.logs.contains("mainScript:"));  // every object of the contract was found
}

struct ScreenCase {
  int width, height;
  float scale, restY;
};

class ScorecardOnNarrowScreens : public ::testing::TestWithParam<ScreenCase> {};

// The size must reach the fixture's constructor, because the scale is already settled when it
// returns. 768 / 1024 and 1536 / 2048 are both 0.75 and give 0.8; 1200 / 1920 is 0.625 and keeps
// full size.
TEST_P(ScorecardOnNarrowScreens, ShrinksOnlyAt4By3) {
  const ScreenCase& c = GetParam();
  ControllerFixture f({.screenWidth = c.width, .screenHeight = c.height});
  RectTransform& parent = *f.ms().scorecardParentRectTransform;
  EXPECT_FLOAT_EQ(parent.localScale().x, c.scale);
  EXPECT_FLOAT_EQ(parent.localScale().y, c.scale);
  EXPECT_FLOAT_EQ(parent.localScale().z, 1.0f);
  // The resting height shrinks with the card: -700 x 0.8 = -560.
  EXPECT_FLOAT_EQ(f.ms().scorecardTargetPosY, c.restY);
  EXPECT_FLOAT_EQ(parent.anchoredPosition().y, 0.0f);  // closed
}

INSTANTIATE_TEST_SUITE_P(Startup, ScorecardOnNarrowScreens,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0f, -700.0f}, ScreenCase{768, 1024, 0.8f, -560.0f},
                                           ScreenCase{1536, 2048, 0.8f, -560.0f}, ScreenCase{1200, 1920, 1.0f, -700.0f}));

}  // namespace
}  // namespace pinrova::test

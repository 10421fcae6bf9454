// The ball skin on the controller and the ball carousel of the "BallSelect" screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include <fmt/format.h>

#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "shop/store/store_fixture.hpp"

namespace pinrova::test {
namespace {

class BallSkin : public ::testing::Test {
 protected:
  std::string texture(const std::string& path) { return shop.part<MeshRenderer>(path).material().mainTextureName(); }
  std::string buttonLabel(int i) {
    return shop.object(fmt::format("{}/Ball{}/SelectBtn/Text", kBallCards, i)).getComponent<Text>()->text();
  }
  std::string buttonSprite(int i) { return shop.part<Image>(fmt::format("{}/Ball{}/SelectBtn", kBallCards, i)).sprite; }

  StoreFixture shop;
};

TEST_F(BallSkin, ASelectButtonDressesTheBallInPlayAndThePreviewAndMarksOnlyItsButton) {
  shop.ms().setBallForPlayer(2);
  EXPECT_EQ(texture("ball/ballMesh/TextureBallSkin"), "BallTextures/2");
  EXPECT_EQ(texture("shopPreviewBall"), "BallTextures/2");
  EXPECT_EQ(shop.storedInt("SelectedTextureIndex"), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttonLabel(i), i == 2 ? "Selected" : "Select") << "button " << i;
    EXPECT_EQ(buttonSprite(i), i == 2 ? "Shop/selected" : "Shop/select") << "button " << i;
  }
}

TEST_F(BallSkin, AnIndexOutsideTheSkinsChangesNothingButIsKept) {
  shop.ms().setBallForPlayer(1);
  // 4 is the first index past the end, since 3 is accepted by the tests below, and -1 lies before
  // the start. A bad index reaches only the selectedIndex in memory; the stored one stays at 1, so
  // the two differ until a valid index is set.
  for (int bad : {4, 99, -1}) {
    shop.ms().setBallForPlayer(bad);
    EXPECT_EQ(shop.ms().selectedIndex, bad);
    EXPECT_EQ(texture("ball/ballMesh/TextureBallSkin"), "BallTextures/1");
    EXPECT_EQ(shop.storedInt("SelectedTextureIndex"), 1);
    EXPECT_EQ(buttonLabel(1), "Selected");
  }
}

TEST_F(BallSkin, APreviewTouchesOnlyThePreviewBallUntilTheSkinIsPutBack) {
  shop.ms().setBallForPlayer(1);
  shop.ms().setBallForshop(3);
  EXPECT_EQ(texture("shopPreviewBall"), "BallTextures/3");
  EXPECT_EQ(texture("ball/ballMesh/TextureBallSkin"), "BallTextures/1");
  EXPECT_EQ(shop.storedInt("SelectedTextureIndex"), 1);
  EXPECT_EQ(buttonLabel(1), "Selected");
  shop.ms().setBallForshop(17);  // out of the list: ignored
  EXPECT_EQ(texture("shopPreviewBall"), "BallTextures/3");
  // The preview calls leave selectedIndex at 1, so setting it again is enough to put the preview
  // ball back.
  shop.ms().setBallForPlayer(shop.ms().selectedIndex);  // as every match start and ball reset does
  EXPECT_EQ(texture("shopPreviewBall"), "BallTextures/1");
}

TEST(BallSkinStart, TheStoredSkinIsWornFromTheFirstFrame) {
  const auto folder = std::filesystem::temp_directory_path() / fmt::format("pinrova_skin_{}", ::getpid());
  std::filesystem::remove_all(folder);
  {
    // The inner scope ends the first shop before the second one opens the same folder, so the skin
    // can reach the second only through what was saved.
    StoreFixture first({.dataFolder = folder});
    first.ms().setBallForPlayer(3);
  }
  StoreFixture second({.dataFolder = folder});
  EXPECT_EQ(second.ms().selectedIndex, 3);
  EXPECT_EQ(second.part<MeshRenderer>("ball/ballMesh/TextureBallSkin").material().mainTextureName(), "BallTextures/3");
  std::filesystem::remove_all(folder);
}

class Carousel : public ::testing::Test {
 protected:
  void SetUp() override {
    // curScreen is static and is set here directly instead of going through switchScreen(). The
    // screen name, the flag and the parent object are all set before the first frame runs, so that
    // frame already finds the carousel open.
    mainScript::curScreen = "BallSelect";  // the per-frame step runs on this screen
    shop.ms().bBallSelectionActive = true;
    shop.object("ballSelectionParent").setActive(true);
    shop.frames(1);
  }
  // A press at x = 200 px, then a move by `pixels` held over a frame (screenMul is 1080 / 320).
  void drag(float pixels) {
    Engine& engine = shop.game().engine();
    engine.input().pushPointerDown({200, 900});
    shop.frames(1);
    engine.input().pushPointerMove({200 + pixels, 900});
    shop.frames(1);
  }
  void release() {
    // The lift is at x = 0, far from where the drag ended, yet it adds no step: the wrap test
    // counts places after release() and finds one per drag.
    shop.game().engine().input().pushPointerUp({0, 900});
    shop.frames(1);
  }
  int place() { return shop.ms().curSelectedBall[0]; }

  StoreFixture shop;
};

TEST_F(Carousel, ADragStepsOncePastFortyUnitsAndNotAtExactlyForty) {
  const float unit = 1080.0f / 320.0f;
  // 40 units are 40 * 3.375 = 135 px, exact in float, so this tests the limit itself: the step
  // needs more than 40. At 41 units the place goes up by one and the target down by 360 / 8 = 45
  // degrees.
  drag(40.0f * unit);
  EXPECT_EQ(place(), 0);
  EXPECT_FLOAT_EQ(shop.ms().ballSelRotationTarget, 0.0f);
  release();

  drag(41.0f * unit);
  EXPECT_EQ(place(), 1);
  EXPECT_FLOAT_EQ(shop.ms().ballSelRotationTarget, -45.0f);
  EXPECT_FALSE(shop.shown("ballSelectionParent/ballSelected"));
  release();
}

TEST_F(Carousel, ALongDragStepsAgainEachFortyUnitsPastTheLastStep) {
  const float unit = 1080.0f / 320.0f;
  Engine& engine = shop.game().engine();
  engine.input().pushPointerDown({100, 900});
  shop.frames(1);
  // The distance is counted from the last step: 45 steps, 80 is only 35 further, 90 is 45 further
  // and steps, 131 is 41 further and steps. Each position is held for a frame of its own so that
  // the per-frame step sees it.
  for (float at : {45.0f, 80.0f, 90.0f, 131.0f}) {
    engine.input().pushPointerMove({100 + at * unit, 900});
    shop.frames(1);
  }
  EXPECT_EQ(place(), 3);  // at 45, 90 and 131 units
  release();
}

TEST_F(Carousel, SteppingWrapsRoundTheEightPlacesWithoutWrappingTheTarget) {
  const float unit = 1080.0f / 320.0f;
  // A drag to the left goes from place 0 to 7, but the target moves by +45 from 0; it is not
  // worked out anew from the place, which would give -45 * 7 = -315.
  drag(-50.0f * unit);
  release();
  EXPECT_EQ(place(), 7);
  EXPECT_FLOAT_EQ(shop.ms().ballSelRotationTarget, 45.0f);
  shop.ms().curSelectedBall[0] = 7;
  drag(50.0f * unit);
  release();
  EXPECT_EQ(place(), 0);
  EXPECT_FLOAT_EQ(shop.ms().ballSelRotationTarget, 0.0f);
}

TEST_F(Carousel, TheFirstStepTurnsRandomOffAndHidesTheHelpHandForGood) {
  shop.ms().randomBallEnabled[0] = 1;
  drag(60.0f * 1080.0f / 320.0f);
  release();
  EXPECT_EQ(shop.ms().randomBallEnabled[0], 0);
  EXPECT_FALSE(shop.part<Toggle>("Canvas/BallSelect/RandomToggle").isOn());
  EXPECT_FALSE(shop.ms().showBallSelectHelp);
  EXPECT_FALSE(shop.shown("Canvas/BallSelect/HelpHand"));
  shop.object("Canvas/BallSelect/HelpHand").setActive(true);
  drag(60.0f * 1080.0f / 320.0f);
  release();
  EXPECT_TRUE(shop.shown("Canvas/BallSelect/HelpHand"));  // later steps leave it alone
}

TEST_F(Carousel, TheTurntableSettlesTheShortWayRoundAndTheMarkerReturnsAtRest) {
  // -405 is one full turn and 45 degrees more, so the rest angle is -405 + 720 = 315 when read
  // back in 0..360. Two frames are too few to get there, so the marker is still hidden.
  shop.ms().ballSelRotationTarget = -405.0f;  // nine steps to the right
  shop.frames(2);
  EXPECT_FALSE(shop.shown("ballSelectionParent/ballSelected"));
  shop.seconds(3.0);
  const float y = shop.object("ballSelectionParent/ballSelection").transform().localEulerAngles().y;
  EXPECT_NEAR(y, 315.0f, 0.5f);
  EXPECT_TRUE(shop.shown("ballSelectionParent/ballSelected"));
}

TEST_F(Carousel, SwitchingSetsShowsOneSetOfBallsTitlesItAndFlipsTheArrows) {
  mainScript& m = shop.ms();
  m.onClickBallSelectArrow(1);
  EXPECT_EQ(m.ballSelectionGroup[0], 1);
  // Each place holds a ball for both sets, and only which group is active differs. The group
  // number counts from 0 and the title from 1, so group 1 reads "Set 2".
  for (int place = 0; place < 8; ++place) {
    EXPECT_FALSE(shop.shown(fmt::format("ballSelectionParent/ballSelection/ball{}/group0", place)));
    EXPECT_TRUE(shop.shown(fmt::format("ballSelectionParent/ballSelection/ball{}/group1", place)));
  }
  EXPECT_EQ(shop.part<Text>("Canvas/BallSelect/SetTitle").text(), "Set 2");
  EXPECT_EQ(shop.part<Text>("Canvas/BallSelect/OkBtn/Text").text(), "OK");
  EXPECT_TRUE(shop.shown("Canvas/BallSelect/ArrowsParent/LeftArrow"));
  EXPECT_FALSE(shop.shown("Canvas/BallSelect/ArrowsParent/RightArrow"));
  EXPECT_FALSE(shop.shown("ballSelectionParent/ballsLocked"));

  m.onClickBallSelectArrow(0);
  EXPECT_EQ(m.ballSelectionGroup[0], 0);
  EXPECT_TRUE(shop.shown("ballSelectionParent/ballSelection/ball3/group0"));
  EXPECT_EQ(shop.part<Text>("Canvas/BallSelect/SetTitle").text(), "Set 1");
  EXPECT_FALSE(shop.shown("Canvas/BallSelect/ArrowsParent/LeftArrow"));
  EXPECT_TRUE(shop.shown("Canvas/BallSelect/ArrowsParent/RightArrow"));
}

TEST_F(Carousel, EachSetWearsItsOwnEightCarouselTextures) {
  EXPECT_EQ(shop.part<MeshRenderer>("ballSelectionParent/ballSelection/ball5/group0").material().mainTextureName(),
            "BallTextures/5");
  // The second set continues the numbering: 8 places * set 1 + place 5 = 13.
  EXPECT_EQ(shop.part<MeshRenderer>("ballSelectionParent/ballSelection/ball5/group1").material().mainTextureName(),
            "BallTextures/13");
}

TEST_F(Carousel, OkStoresThePlayersPlaceSetAndToggleAndKeepsTheSkin) {
  mainScript& m = shop.ms();
  m.setBallForPlayer(2);
  // Has to come before the toggle and OK calls, since the choices are kept per player and the
  // stored keys end in the player's number.
  m.currentTurn = 1;
  m.curSelectedBall[1] = 6;
  m.ballSelectionGroup[1] = 1;
  m.onRandomBallToggle(true);
  const float target = m.ballSelRotationTarget;
  m.onClickBallSelectOk();
  EXPECT_EQ(shop.storedInt("curSelectedBall1"), 6);
  EXPECT_EQ(shop.storedInt("ballSelectionGroup1"), 1);
  EXPECT_EQ(shop.storedInt("randomBallEnabled1"), 1);
  EXPECT_EQ(shop.storedInt("curSelectedBall0"), -12345);  // other players untouched
  EXPECT_EQ(shop.storedInt("SelectedTextureIndex"), 2);
  // OK swings the table half a turn away; fabs leaves the direction open.
  EXPECT_FLOAT_EQ(std::fabs(m.ballSelRotationTarget - target), 180.0f);
}

TEST_F(Carousel, HidingClearsTheFlagAndTheCarousel) {
  shop.ms().hideBallSelection();
  EXPECT_FALSE(shop.ms().bBallSelectionActive);
  EXPECT_FALSE(shop.shown("ballSelectionParent"));
}

TEST(CarouselOpening, DuringTheComputersTurnOnlyAMessageShows) {
  StoreFixture shop;
  mainScript& m = shop.ms();
  m.switchScreen("InGame");
  // switchScreen() gets time to finish before the click. The wait after the click does the same
  // for a screen change that should not come, or the check on curScreen could pass too early.
  shop.seconds(1.0);
  m.aiPlaying = true;
  m.onClickSelectBall();
  shop.seconds(1.0);
  EXPECT_FALSE(m.bBallSelectionActive);
  EXPECT_NE(mainScript::curScreen, "BallSelect");
  EXPECT_TRUE(shop.game().logs.contains("message: Ball can not be selected when CPU is playing.", log::Level::Info));
}

TEST(CarouselOpening, ItComesUpWithThePlayersSetTurningTheShortWayToThePlayersPlace) {
  StoreFixture shop;
  mainScript& m = shop.ms();
  m.switchScreen("InGame");
  shop.seconds(1.0);
  m.ballSelectionGroup[0] = 1;
  m.curSelectedBall[0] = 3;
  m.ballSelRotationTarget = 180.0f;  // where the last closing swing left it
  m.onClickSelectBall();
  // The flag, the set and the target are right as soon as the click returns, while curScreen is
  // checked only after a second, once the screen change has run.
  EXPECT_TRUE(m.bBallSelectionActive);
  EXPECT_TRUE(shop.shown("ballSelectionParent"));
  EXPECT_TRUE(shop.shown("ballSelectionParent/ballSelection/ball0/group1"));
  EXPECT_FALSE(shop.shown("ballSelectionParent/ballSelection/ball0/group0"));
  EXPECT_FLOAT_EQ(m.ballSelRotationTarget, 225.0f);  // -135 (place 3 in front), 45 degrees away
  shop.seconds(1.0);
  EXPECT_EQ(mainScript::curScreen, "BallSelect");
}

}  // namespace
}  // namespace pinrova::test

// The shop's moving parts in a running scene: the swipe row, the coin flies, the ball trail, the
// alley themes and the second balance display.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/rect_transform.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/scrollbar.hpp"
#include "platform/ui/text.hpp"
#include "shop/store/ball_trail.hpp"
#include "shop/store/coin_fly.hpp"
#include "shop/store/shopmanager.hpp"
#include "shop/store/store_fixture.hpp"
#include "shop/store/theme_manager.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

class SwipeRow : public ::testing::Test {
 protected:
  // The row lies inside the shop panel, which closes itself at start, so the shop is opened and
  // given one frame before each test.
  void SetUp() override {
    shop.part<shopmanager>(kShop).shopopen();
    shop.frames(1);
  }
  Scrollbar& bar() { return shop.part<Scrollbar>("Canvas/Shop/Row/Scrollbar"); }
  glm::vec4 dot(int i) { return shop.part<Image>(fmt::format("Canvas/Shop/Row/Dots/Dot{}", i)).color; }
  float itemScale(int i) { return shop.object(fmt::format("Canvas/Shop/Row/Content/Item{}", i)).transform().localScale().x; }
  void hold() {
    // Press and release use the same point, so the pointer itself drags nothing; the tests move
    // the bar with setValue between the two. The frame after each push lets the scripts see the
    // new pointer state.
    shop.game().engine().input().pushPointerDown({10, 10});
    shop.frames(1);
  }
  void letGo() {
    shop.game().engine().input().pushPointerUp({10, 10});
    shop.frames(1);
  }

  StoreFixture shop;
  // These must equal highlightColor and defaultColor of the fixture's swipe_menu.
  const glm::vec4 highlight{1, 0.8f, 0.2f, 1}, plain{1, 1, 1, 0.3f};
};

TEST_F(SwipeRow, AReleaseGlidesToTheNearestItemAndHighlightsItsDot) {
  shop.frames(2);
  EXPECT_EQ(dot(0), highlight);  // the row starts on its first item
  hold();
  // Item 2 sits at 0.5 and its window reaches 0.125 to either side, from 0.375 to 0.625, so 0.6
  // belongs to it.
  bar().setValue(0.6f);
  shop.frames(2);
  EXPECT_EQ(dot(0), highlight);  // dots keep their colours while held
  EXPECT_EQ(dot(2), plain);
  letGo();
  // Easing needs 44 frames to bring the gap of 0.1 under 0.001, so 60 leave some room.
  shop.frames(60);
  EXPECT_NEAR(bar().value(), 0.5f, 0.001f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dot(i), i == 2 ? highlight : plain) << "dot " << i;
  // The item scales settle more slowly than the bar, so they get many more frames before they are
  // read.
  shop.frames(300);
  EXPECT_NEAR(itemScale(2), 0.957f, 0.002f);  // item 2 of five, at rest
  EXPECT_NEAR(itemScale(0), 0.7f, 0.002f);
}

TEST_F(SwipeRow, AReleaseExactlyBetweenTwoItemsLeavesTheBarAndShrinksEveryItem) {
  hold();
  // A float holds 0.625 exactly, so the release lies right on the edge between the windows of
  // items 2 and 3, with no rounding into either.
  bar().setValue(0.625f);
  shop.frames(1);
  letGo();
  shop.frames(300);
  EXPECT_FLOAT_EQ(bar().value(), 0.625f);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(itemScale(i), 0.7f, 0.002f) << "item " << i;
}

TEST(CoinFly, TheShopsCoinFliesOnceThreeSecondsAfterItIsFirstShown) {
  StoreFixture shop;
  shop.part<shopmanager>(kShop).shopopen();
  shop.frames(1);
  coins& fly = shop.part<coins>("Canvas/Shop/FlyingCoin");
  EXPECT_EQ(coins::inst, &fly);
  // The checks at about 2.9 and 3.2 seconds bracket the three-second delay. By about 4.4 seconds
  // the flight must be over.
  shop.seconds(2.9);
  EXPECT_FALSE(fly.isAnimating);
  shop.seconds(0.3);
  EXPECT_TRUE(fly.isAnimating);
  shop.seconds(1.2);
  EXPECT_FALSE(fly.isAnimating);
  const auto* coinRect = shop.object("Canvas/Shop/FlyingCoin").rectTransform();
  const auto* endRect = shop.object("Canvas/Shop/FlyEnd").rectTransform();
  shop.frames(1);
  EXPECT_NEAR(glm::distance(coinRect->canvasRect().center(), endRect->canvasRect().center()), 0.0f, 1.0f);

  // Hidden and shown again: no second flight.
  shop.part<shopmanager>(kShop).shopclose();
  shop.frames(1);
  shop.part<shopmanager>(kShop).shopopen();
  // Four seconds outlast the delay, so if showing the shop again restarted the wait, it would have
  // run out by now.
  shop.seconds(4.0);
  EXPECT_FALSE(fly.isAnimating);
  EXPECT_EQ(fly.elapsedTime, 0.0f);
}

TEST(CoinFly, AStartedFlyMovesLinearlyFromStartToEnd) {
  StoreFixture shop;
  shop.part<shopmanager>(kShop).shopopen();
  shop.frames(1);
  coins& fly = shop.part<coins>("Canvas/Shop/FlyingCoin");
  // A duration of one second makes half a second the middle of the way. The fly is started by hand
  // well before the automatic one is due, so the two do not mix.
  fly.duration = 1.0f;
  fly.StartAnimation();
  shop.seconds(0.5);
  shop.frames(1);  // the next layout shows where it was put
  const glm::vec2 at = shop.object("Canvas/Shop/FlyingCoin").rectTransform()->canvasRect().center();
  const glm::vec2 from = shop.object("Canvas/Shop/FlyStart").rectTransform()->canvasRect().center();
  const glm::vec2 to = shop.object("Canvas/Shop/FlyEnd").rectTransform()->canvasRect().center();
  // The share of the way covered is the distance from the start over the full distance. The
  // tolerance of 0.05 leaves room for the extra layout frame.
  const float t = glm::distance(at, from) / glm::distance(to, from);
  EXPECT_NEAR(t, 0.5f, 0.05f);
}

// A trail template with a particle system laid by distance, attached to the ball.
json trailDocument() {
  json document = shopSceneDocument();
  // With an emission rate of 0 the particles can come only from BallTrail. No speed and no radius
  // keep each one where it was laid, and a life of 5 seconds outlasts the test, so their positions
  // can be read as the ball's path.
  document["templates"]["TrailA"] = {
      {"name", "TrailA"},
      {"components", json::array({{{"type", "ParticleSystem"}, {"emissionRate", 0}, {"maxParticles", 500},
                                   {"startLifetime", {5, 5}}, {"startSpeed", {0, 0}}, {"shapeRadius", 0}},
                                  {{"type", "BallTrail"}, {"particlesPerUnit", 2}, {"maxStepUnits", 6}}})}};
  return document;
}

TEST(BallTrail, ARollingBallLaysParticlesAlongItsPathAndARestingOneNone) {
  // TrailA is template 0, which a new install attaches by itself, so no trail has to be selected
  // first.
  StoreFixture shop({.scene = trailDocument()});
  GameObject& trail = shop.object("ball/TrailA");
  BallTrail& layer = *trail.getComponent<BallTrail>();
  ParticleSystem& particles = *trail.getComponent<ParticleSystem>();
  Transform& ball = shop.object("ball").transform();
  shop.frames(5);
  EXPECT_EQ(layer.emittedCount, 0);

  glm::vec3 at = ball.position();
  for (int frame = 0; frame < 10; ++frame) {
    at.z += 1.0f;  // 1 unit a frame: two particles each
    ball.setPosition(at);
    shop.frames(1);
  }
  // Ten units at two particles per unit make 20; the margin of 2 allows for what is left over at
  // either end.
  EXPECT_NEAR(layer.emittedCount, 20, 2);
  // They lie spread along the path, not heaped at the ball.
  float nearest = 1e9f, farthest = 0;
  for (const Particle& p : particles.particles()) {
    const float behind = at.z - p.position.z;
    nearest = std::min(nearest, behind);
    farthest = std::max(farthest, behind);
  }
  // Particles heaped at the ball would all be near 0 behind it. Ten units of rolling must leave
  // the newest within 1 unit and the oldest more than 8 back.
  EXPECT_LT(nearest, 1.0f);
  EXPECT_GT(farthest, 8.0f);

  // Put back on the approach in one jump: no line across the lane.
  const int before = layer.emittedCount;
  // A jump of 40 units in one frame is far over maxStepUnits, which is 6, so it counts as a move
  // and not as rolling.
  ball.setPosition(at - glm::vec3(0, 0, 40));
  shop.frames(2);
  EXPECT_EQ(layer.emittedCount, before);
}

TEST(Themes, ChoosingAThemeRelightsTheAlleyMarksItAndIsRememberedAtTheNextStart) {
  const auto folder = std::filesystem::temp_directory_path() / fmt::format("pinrova_theme_{}", ::getpid());
  std::filesystem::remove_all(folder);
  {
    // The inner scope ends this game before the next one opens the folder, so the choice can reach
    // it only through the stored preferences.
    StoreFixture shop({.dataFolder = folder});
    ThemeManager& themes = shop.part<ThemeManager>(kShop);
    EXPECT_EQ(themes.themeno, 1);  // a new install wears the first theme, marked as such
    EXPECT_EQ(shop.part<Image>("Canvas/Shop/Themes/Theme1").sprite, "Shop/themeOn");
    EXPECT_EQ(shop.part<Image>("Canvas/Shop/Themes/Theme2").sprite, "Shop/themeOff");
    themes.SelectThemebtn(2);
    EXPECT_EQ(themes.themeno, 2);
    EXPECT_EQ(shop.part<MeshRenderer>("lane").material().color, glm::vec4(0.5f, 0.4f, 1, 1));
    EXPECT_EQ(shop.part<Light>("keyLight").color, glm::vec3(0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(shop.part<Light>("keyLight").intensity, 2.5f);
    EXPECT_EQ(shop.part<Image>("Canvas/Shop/Themes/Theme2").sprite, "Shop/themeOn");
    EXPECT_EQ(shop.part<Image>("Canvas/Shop/Themes/Theme1").sprite, "Shop/themeOff");
    themes.SelectThemebtn(9);  // no such theme: logged, nothing changes
    EXPECT_EQ(themes.themeno, 2);
  }
  StoreFixture again({.dataFolder = folder});
  // No theme is selected in this run: the number, the tint and the mark must all come back from
  // the stored choice during start.
  EXPECT_EQ(again.part<ThemeManager>(kShop).themeno, 2);
  EXPECT_EQ(again.part<MeshRenderer>("lane").material().color, glm::vec4(0.5f, 0.4f, 1, 1));
  EXPECT_EQ(again.part<Image>("Canvas/Shop/Themes/Theme2").sprite, "Shop/themeOn");
  std::filesystem::remove_all(folder);
}

TEST(Themes, AStoredThemeThatIsNotOneLeavesTheAlleysOwnLook) {
  const auto folder = std::filesystem::temp_directory_path() / fmt::format("pinrova_badtheme_{}", ::getpid());
  std::filesystem::remove_all(folder);
  {
    StoreFixture shop({.dataFolder = folder});
    // Writes the key directly, because SelectThemebtn ignores numbers that are not themes and
    // would not store 99.
    shop.game().engine().services().prefs->setInt("SelectedTheme", 99);
  }
  StoreFixture again({.dataFolder = folder});
  // Zero means that no theme was applied, which differs from a new install, where theme 1 is worn.
  // The colour alone could not tell the two apart, since theme 1's tint is white as well.
  EXPECT_EQ(again.part<ThemeManager>(kShop).themeno, 0);
  EXPECT_EQ(again.part<MeshRenderer>("lane").material().color, glm::vec4(1.0f));
  EXPECT_TRUE(again.game().logs.contains("stored theme 99"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pinrova::test

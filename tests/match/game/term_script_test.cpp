// The announcement banner's springy bounce, hold and shrink on deferred calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "match/term_script.hpp"
#include "match_fixture.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"

namespace pinrova::testing {
namespace {

// Starts a one-player match and waits for "InGame", since the banner is part of that screen.
class TermBanner : public MatchFixture {
 protected:
  void SetUp() override {
    startFromNameScreen(mainScript::NORMAL, 1);
    ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
    banner = &object("Canvas/InGame/TermDisplay");
    script = banner->getComponent<termScript>();
    ASSERT_NE(script, nullptr);
  }
  void show(int term) {
    // Has to be set before the banner is activated, because activation itself picks the picture,
    // size and particles: the tests check them right after show, without a tick.
    termScript::termToShow = term;
    banner->setActive(true);
  }

  GameObject* banner = nullptr;
  termScript* script = nullptr;
};

// Records each change of bounceActualSize as one step, so the peak's index 3 makes it the fourth
// step. The window from 1.3 to 1.9 s lies inside the hold, clear of the bounce and the shrink.
TEST_F(TermBanner, OvershootsOnTheFourthStepHoldsAndIsGoneAfterAboutTwoSeconds) {
  show(0);
  const double shownAt = now();
  std::vector<float> sizes;  // the size after each step (at most one step per frame at 60 fps)
  double goneAfter = -1.0;
  while (now() - shownAt < 3.0 && goneAfter < 0.0) {
    const float before = script->bounceActualSize;
    tick();
    if (script->bounceActualSize != before) sizes.push_back(script->bounceActualSize);
    if (now() - shownAt > 1.3 && now() - shownAt < 1.9) {
      EXPECT_NEAR(banner->transform().localScale().x, 1.0f, 0.001f) << "held at full size";
    }
    if (!banner->activeSelf()) goneAfter = now() - shownAt;
  }
  ASSERT_GE(sizes.size(), 5u);
  const auto peak = std::max_element(sizes.begin(), sizes.end());
  EXPECT_NEAR(*peak, 1.333f, 0.001f);
  EXPECT_EQ(peak - sizes.begin() + 1, 4);
  // The tolerance is a little over two frames of 1/60 s, as the end can only be seen on a frame
  // boundary.
  EXPECT_NEAR(goneAfter, 2.125, 0.04);
  EXPECT_EQ(script->bounceActualSize, 0.0f);
  EXPECT_FALSE(script->isInvoking());
}

// Term 4 is the one shown without particles. The size checks skip terms for which the script's
// lists hold no entry.
TEST_F(TermBanner, ShowsItsPictureAtItsSizeWithParticlesButForTheGutterBall) {
  GameObject& particle = object("Canvas/InGame/TermDisplay/Particle");
  for (int term = 0; term <= 4; ++term) {
    SCOPED_TRACE(term);
    show(term);
    EXPECT_EQ(particle.activeSelf(), term != 4);
    if (term < static_cast<int>(script->termsTextures.size())) {
      EXPECT_EQ(banner->getComponent<Image>()->sprite, script->termsTextures[term]);
    }
    if (term < static_cast<int>(script->termsSizes.size())) {
      EXPECT_EQ(banner->rectTransform()->sizeDelta(), script->termsSizes[term]);
    }
    // Hidden mid-animation, so the next term starts from a fresh activation with no deferred call
    // left over.
    banner->setActive(false);
    EXPECT_FALSE(script->isInvoking()) << "hiding cancels the animation";
  }
}

}  // namespace
}  // namespace pinrova::testing

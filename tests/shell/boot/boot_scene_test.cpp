// A launch through the game's own boot and notice scenes: the logo's timeline, the background
// load behind the bar, the choice of the next scene, and the notice's typed text and continue.

#include <gtest/gtest.h>

#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/boot/boot_fixture.hpp"
#include "shell/boot/logo.hpp"
#include "shell/boot/typewriter_effect.hpp"

namespace pinrova::test {
namespace {

// What one launch through the boot scene looked like, frame by frame.
struct BootRun {
  double loadingStartedAt = -1;  // seconds since the boot scene's first frame
  double barFullAt = -1;
  double nextSceneAt = -1;
  std::string nextScene;
  float logoScaleAt3s = 0, blackAlphaAt3s = 0;
  float blackAlphaWhenLeaving = 0;
  bool barFilledBeforeTheLoadHeld = false;
};

BootRun runBoot(BootFixture& f) {
  BootRun run;
  f.startScene("boot");
  f.frames(1);
  logo& script = f.component<logo>("Boot");
  Image& bar = f.component<Image>("Canvas/Parent/LoadingGroup/LoadingBack/LoadingProgress");
  CanvasGroup& black = f.component<CanvasGroup>("Canvas/Parent/BlackFade");
  Transform& picture = f.object("Canvas/Parent/Logo").transform();
  for (int frame = 1; frame < 20 * 60 && f.sceneName() == "boot"; ++frame) {
    const double t = frame * BootFixture::kFrameSeconds;
    if (frame == 3 * 60) {
      run.logoScaleAt3s = picture.localScale().x;
      run.blackAlphaAt3s = black.alpha();
    }
    if (script.loading && run.loadingStartedAt < 0) run.loadingStartedAt = t;
    if (bar.fillAmount() >= 0.998f && run.barFullAt < 0) {
      run.barFullAt = t;
      run.barFilledBeforeTheLoadHeld = script.asyncLoading && script.asyncLoading->progress < 0.9f;
    }
    run.blackAlphaWhenLeaving = black.alpha();
    f.frames(1);
    if (f.sceneName() != "boot") {
      run.nextSceneAt = t;
      run.nextScene = f.sceneName();
    }
  }
  return run;
}

TEST(Boot, AFirstLaunchShowsTheLogoForSixSecondsThenLoadsTheNotice) {
  BootFixture f;
  const BootRun run = runBoot(f);
  EXPECT_TRUE(f.logs.contains("DetailFalse", log::Level::Info));
  EXPECT_FALSE(logo::isdetailshow);

  // Faded in from black and grown from 0.75 to full size, still growing slowly.
  EXPECT_NEAR(run.blackAlphaAt3s, 0.0f, 1e-3f);
  EXPECT_GT(run.logoScaleAt3s, 1.0f);
  EXPECT_LT(run.logoScaleAt3s, 1.06f);

  // The stand-in game scene loads at once, yet nothing loads before 6 s.
  EXPECT_NEAR(run.loadingStartedAt, 6.0, 0.05);
  ASSERT_GT(run.barFullAt, run.loadingStartedAt);
  EXPECT_FALSE(run.barFilledBeforeTheLoadHeld);
  EXPECT_LT(run.barFullAt, run.loadingStartedAt + 4.0);
  // The logo is back behind black when the next scene takes over, 0.7 s after the bar filled.
  EXPECT_EQ(run.nextScene, "Detail");
  EXPECT_NEAR(run.nextSceneAt - run.barFullAt, 0.75, 0.1);
  EXPECT_GT(run.blackAlphaWhenLeaving, 0.95f);
  EXPECT_FALSE(f.prefs().hasKey("Detail"));
}

TEST(Boot, OnceTheNoticeWasLeftTheGameSceneLoadsDirectly) {
  BootFixture f;
  f.prefs().setInt("Detail", 1);
  const BootRun run = runBoot(f);
  EXPECT_TRUE(logo::isdetailshow);
  EXPECT_TRUE(f.logs.contains("DetailTrue", log::Level::Info));
  EXPECT_EQ(run.nextScene, "1");
}

TEST(Boot, OnlyADetailOfExactlyOneCountsAsSeen) {
  for (int stored : {0, 2, -1}) {
    BootFixture f;
    f.prefs().setInt("Detail", stored);
    EXPECT_EQ(runBoot(f).nextScene, "Detail") << stored;
  }
}

TEST(Notice, TypesItsTextThenContinueRemembersItAndOpensTheGame) {
  BootFixture f;
  f.startScene("Detail");
  f.frames(1);
  const TypewriterEffect& typewriter = f.component<TypewriterEffect>("Notice");
  const Text& message = f.component<Text>("Canvas/Card/Message");
  GameObject& button = f.object("Canvas/ContinueBtn");
  ASSERT_GT(typewriter.fullText.size(), 40u);
  EXPECT_EQ(message.text(), typewriter.fullText.substr(0, 1));

  f.seconds(1.0);
  EXPECT_TRUE(typewriter.fullText.starts_with(message.text()));
  EXPECT_GT(message.text().size(), 20u);
  EXPECT_LT(message.text().size(), typewriter.fullText.size());
  EXPECT_FALSE(button.activeSelf());

  // Every wait ends on a frame, so typing takes at least its nominal time and a frame more per character.
  const double nominal = typewriter.typingSpeed * static_cast<double>(typewriter.fullText.size()) + typewriter.time;
  double typed = 1.0;
  for (; !button.activeSelf() && typed < 2 * nominal; typed += BootFixture::kFrameSeconds) f.frames(1);
  EXPECT_GE(typed, nominal);
  EXPECT_LT(typed, nominal + BootFixture::kFrameSeconds * static_cast<double>(typewriter.fullText.size() + 2));
  EXPECT_EQ(message.text(), typewriter.fullText);
  EXPECT_TRUE(button.activeSelf());

  f.component<Button>("Canvas/ContinueBtn").click();
  EXPECT_EQ(f.prefs().getInt("Detail"), 1);
  EXPECT_TRUE(f.logs.contains("no ad manager running", log::Level::Info));
  f.frames(1);
  EXPECT_EQ(f.sceneName(), "1");
}

}  // namespace
}  // namespace pinrova::test

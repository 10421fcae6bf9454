// The rate prompt: when it may open, how it opens and closes, and what agreeing leaves behind.

#include <gtest/gtest.h>

#include "match/main_script.hpp"
#include "platform/core/settings.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/text.hpp"
#include "shell/boot/boot_fixture.hpp"
#include "shell/boot/rate_game_msg_script.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

// Nests Canvas, RateGameMsg, BG, Box and Message, the paths the fixture's helpers look up. The
// default delay of -1 is for tests that call askToRate() themselves.
json promptScene(float askDelaySeconds = -1.0f) {
  json box = {{"name", "Box"}, {"rect", json::object()},
              {"children", json::array({{{"name", "Message"}, {"rect", json::object()},
                                         {"components", json::array({{{"type", "Text"}, {"text", "scene text"}}})}}})}};
  json bg = {{"name", "BG"}, {"rect", json::object()},
             {"components", json::array({{{"type", "Image"}}, {{"type", "CanvasGroup"}}})},
             {"children", json::array({box})}};
  // The script sits on the parent of BG, so it stays on an active object while BG is switched on
  // and off.
  json prompt = {{"name", "RateGameMsg"}, {"rect", json::object()},
                 {"components", json::array({{{"type", "rateGameMsgScript"}, {"askToRateDelaySeconds", askDelaySeconds}}})},
                 {"children", json::array({bg})}};
  return {{"objects", json::array({{{"name", "Canvas"}, {"rect", json::object()},
                                    {"components", json::array({{{"type", "Canvas"}}})},
                                    {"children", json::array({prompt})}}})}};
}

// A boot fixture with the prompt scene already running for one frame. Its helpers look the objects
// up again at each call and keep no pointers into the scene.
struct PromptFixture : BootFixture {
  explicit PromptFixture(int startupCounter, float askDelaySeconds = -1.0f) {
    // The version becomes part of the preference key, as in "userRatedv1.4". It is set for each
    // fixture because a test below changes it and statics outlive a scene.
    mainScript::version = "v1.4";
    startDocument(promptScene(askDelaySeconds));
    // Has to follow the base constructor, which resets the counter to 0.
    mainScript::startupCounter = startupCounter;
    prompt().disableMessage();
    frames(1);
  }
  rateGameMsgScript& prompt() { return component<rateGameMsgScript>("Canvas/RateGameMsg"); }
  bool open() { return object("Canvas/RateGameMsg/BG").activeSelf(); }
  float boxScale() { return object("Canvas/RateGameMsg/BG/Box").transform().localScale().x; }
  float alpha() { return component<CanvasGroup>("Canvas/RateGameMsg/BG").alpha(); }
};

TEST(RatePrompt, AsksFromTheThirdStartWhileThisVersionIsUnratedAndNotYetAsked) {
  struct Case {
    int startupCounter;
    bool alreadyAsked, rated, asks;
  };
  // Counts 2 and 3 mark the threshold, and 40 shows that it is a minimum rather than an exact
  // match. In the last two rows a single flag is enough to prevent the question.
  for (const Case& c : {Case{1, false, false, false}, Case{2, false, false, false}, Case{3, false, false, true},
                        Case{40, false, false, true}, Case{3, true, false, false}, Case{3, false, true, false}}) {
    EXPECT_EQ(shouldAskToRate(c.startupCounter, c.alreadyAsked, c.rated), c.asks)
        << c.startupCounter << " " << c.alreadyAsked << " " << c.rated;
  }
}

TEST(RatePrompt, TheSecondStartDoesNotAsk) {
  PromptFixture f(2);
  f.prompt().askToRate();
  f.seconds(0.5);
  EXPECT_FALSE(f.open());
  // A refused request does not use up the one question allowed per run.
  EXPECT_FALSE(f.prompt().alreadyAskedToRate);
}

TEST(RatePrompt, TheThirdStartPopsItUpOnceWithTheGamesName) {
  PromptFixture f(3);
  f.prompt().askToRate();
  EXPECT_TRUE(f.open());
  // The prompt is active at once but starts invisible at scale 0; only the following frames grow
  // it.
  EXPECT_FLOAT_EQ(f.boxScale(), 0.0f);
  EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
  EXPECT_EQ(f.component<Text>("Canvas/RateGameMsg/BG/Box/Message").text(), "LOVE Pinrova?\nPlease rate it in the App Store!");
  // Three frames are 0.05 s, which catches the animation part way, with the box's scale and the
  // group's alpha at the same value.
  f.frames(3);
  EXPECT_GT(f.boxScale(), 0.0f);
  EXPECT_LT(f.boxScale(), 1.0f);
  EXPECT_FLOAT_EQ(f.alpha(), f.boxScale());
  f.seconds(1.0);
  EXPECT_NEAR(f.boxScale(), 1.0f, 1e-3f);

  // Declining closes it; asking again in the same run does nothing, and nothing was stored.
  f.prompt().hideMessage();
  // BG stays active while the closing animation plays, so open() is still true after 0.2 s and
  // false by 1.0 s.
  f.seconds(0.2);
  EXPECT_TRUE(f.open());  // still closing
  f.seconds(0.8);
  EXPECT_FALSE(f.open());
  // The count of 3 would still allow it; the flag set by the first question is what stops this
  // one.
  f.prompt().askToRate();
  f.frames(2);
  EXPECT_FALSE(f.open());
  EXPECT_FALSE(f.prefs().hasKey("userRatedv1.4"));
}

TEST(RatePrompt, AgreeingRemembersTheVersionAndOpensTheStorePage) {
  PromptFixture f(5);
  f.prompt().askToRate();
  f.seconds(0.5);
  f.prompt().callbackRateGame();
  EXPECT_EQ(f.prefs().getInt("userRatedv1.4"), 1);
  ASSERT_EQ(f.app().openedUrls().size(), 1u);
  // The address is the setting followed by the package name. The next check spells out the result,
  // so a changed setting fails there even though this one still passes.
  EXPECT_EQ(f.app().openedUrls()[0], f.engine().settings().getString("storePageURL") + "com.pinrova.bowling");
  EXPECT_EQ(f.app().openedUrls()[0], "https://play.google.com/store/apps/details?id=com.pinrova.bowling");
  f.seconds(1.0);
  EXPECT_FALSE(f.open());
}

TEST(RatePrompt, ARatedVersionIsNeverAskedAgainButAnUpdateIs) {
  PromptFixture f(9);
  // Nine starts are well past the threshold and nothing was asked in this run, so only the stored
  // key can stop the prompt.
  f.prefs().setInt("userRatedv1.4", 1);
  f.prompt().askToRate();
  EXPECT_FALSE(f.open());
  // The new version has no stored key, and the refused request above left the prompt unasked, so
  // the same run can still ask.
  mainScript::version = "v1.5";
  f.prompt().askToRate();
  EXPECT_TRUE(f.open());
}

TEST(RatePrompt, TheSceneCanAskByItselfAfterADelay) {
  PromptFixture f(3, 1.5f);
  // With the fixture's own frame this is about 1.32 s, before the 1.5 s delay; the next 0.4 s
  // reach about 1.72 s.
  f.seconds(1.3);
  EXPECT_FALSE(f.open());
  f.seconds(0.4);
  EXPECT_TRUE(f.open());
  EXPECT_TRUE(f.prompt().alreadyAskedToRate);
}

}  // namespace
}  // namespace pinrova::test

// The widgets that move with the menu transitions and on their own clocks: uiAnimator,
// uiAnimForObjects, uiPingPongAnim, blinkingText, tooltipScript.

#include <gtest/gtest.h>

#include "match/main_script.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/canvas_group.hpp"
#include "shell/widgets/blinking_text.hpp"
#include "shell/widgets/tooltip_script.hpp"
#include "shell/widgets/ui_animator.hpp"
#include "shell/widgets/ui_ping_pong_anim.hpp"
#include "shell/widgets/widget_fixture.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

// Takes the flags by value so it can add the type without changing the caller's object. The
// position given is the resting one, and a CanvasGroup is always attached so that animAlpha has
// something to fade.
json animated(const std::string& name, float x, float y, json flags) {
  flags["type"] = "uiAnimator";
  return element(name, rectAt(x, y), json::array({flags, {{"type", "CanvasGroup"}}}));
}

// The position is measured from the element's anchor, so an element sitting on its anchor reads
// zero.
glm::vec2 at(WidgetFixture& f, const std::string& path) { return f.object(path).rectTransform()->anchoredPosition(); }

TEST(UiAnimator, StartsAtItsAnchorAndSlidesToRestWithTheTransition) {
  WidgetFixture f(json::array({animated("Side", 400, 0, {{"animX", true}, {"animAlpha", true}}),
                               animated("Drop", 0, -300, {{"animY", true}, {"animScaleX", true}, {"animScaleY", true}})}));
  f.frames(1);  // first frame at v = 1: everything out, a tenth of the rest offset past the anchor
  EXPECT_NEAR(at(f, "Canvas/Side").x, -40.0f, 1e-3);
  EXPECT_FLOAT_EQ(f.part<CanvasGroup>("Canvas/Side").alpha(), 0.0f);
  EXPECT_FLOAT_EQ(f.object("Canvas/Drop").transform().localScale().x, 0.0f);
  // The resting position is remembered apart from the current one. The element now stands at −40,
  // yet its target is still the 400 from the scene.
  EXPECT_FLOAT_EQ(f.part<uiAnimator>("Canvas/Side").targetPosX(), 400.0f);

  struct Case {
    float v, x, y, alpha, scale;
  };
  // While animating, an element at v sits at rest × (1 − 1.1 v): past its anchor at v = 1.
  for (const Case& c : {Case{0.0f, 400.0f, -300.0f, 1.0f, 1.0f}, Case{0.5f, 180.0f, -135.0f, 0.5f, 0.5f},
                        Case{1.0f, -40.0f, 30.0f, 0.0f, 0.0f}}) {
    // The value is a static shared by every animator, so one assignment drives both elements on
    // the next frame.
    mainScript::btnAnimValue = c.v;
    f.frames(1);
    // At v = 0.5 the factor is 1 − 0.55 = 0.45, which gives 400 × 0.45 = 180 across and −300 ×
    // 0.45 = −135 down. Alpha and scale follow the plain 1 − v and do not overshoot.
    EXPECT_NEAR(at(f, "Canvas/Side").x, c.x, 1e-3) << c.v;
    EXPECT_NEAR(at(f, "Canvas/Drop").y, c.y, 1e-3) << c.v;
    EXPECT_NEAR(f.part<CanvasGroup>("Canvas/Side").alpha(), c.alpha, 1e-6) << c.v;
    EXPECT_NEAR(f.object("Canvas/Drop").transform().localScale().y, c.scale, 1e-6) << c.v;
  }
}

TEST(UiAnimator, StandsStillBetweenTransitionsExceptForTheBannerOffset) {
  WidgetFixture f(json::array({animated("Back", 0, 150, {{"animY", true}, {"affectedByBannerAd", true}}),
                               animated("Title", 0, -500, {{"isGameName", true}})}));
  mainScript::btnAnimValue = 0.0f;
  mainScript::gameNamePos = 0.0f;
  // One frame with the transition still running brings both elements to rest, so the later checks
  // start from known positions.
  f.frames(1);
  mainScript::bAnimateGui = false;
  mainScript::adDisplacement = 100;
  mainScript::btnAnimValue = 0.5f;  // ignored while no transition runs...
  mainScript::gameNamePos = 1.0f;
  f.frames(1);
  EXPECT_FLOAT_EQ(at(f, "Canvas/Title").y, -500.0f);
  // ...except by the banner-affected element, which also sits 100 units higher in the menus.
  EXPECT_FLOAT_EQ(at(f, "Canvas/Back").y, 150.0f * (1.0f - 1.1f * 0.5f) + 100.0f);
  // With both the transition value and the displacement back at zero, the element must return to
  // exactly 150, so the 100 units are not added up from frame to frame.
  mainScript::btnAnimValue = 0.0f;
  mainScript::adDisplacement = 0;
  f.frames(1);
  EXPECT_FLOAT_EQ(at(f, "Canvas/Back").y, 150.0f);

  mainScript::bAnimateGui = true;  // the title follows its own value while a transition runs
  f.frames(1);
  // The title uses gameNamePos, still 1 from above, in the same formula: −500 × (1 − 1.1) = 50.
  // btnAnimValue is 0 here and would have left it at −500.
  EXPECT_FLOAT_EQ(at(f, "Canvas/Title").y, 50.0f);
}

TEST(UiAnimator, AnIdleScreenNeedsNoNewLayoutEveryFrame) {
  WidgetFixture f(json::array({animated("Back", 0, 150, {{"animY", true}, {"affectedByBannerAd", true}}),
                               element("Tip", rectAt(0, 0), json::array({{{"type", "tooltipScript"}}}))}));
  mainScript::btnAnimValue = 0.0f;
  // These frames let the elements settle, and the two after the transition ends absorb any layout
  // that the change itself causes. Counting starts only after that.
  f.frames(3);
  mainScript::bAnimateGui = false;
  f.frames(2);
  const std::uint64_t passes = f.engine().ui().layoutPassCount();
  f.frames(30);
  // Both scripts keep running during the 30 frames. The count stays equal only if writing an
  // unchanged position or scale does not ask for a new layout.
  EXPECT_EQ(f.engine().ui().layoutPassCount(), passes);
}

TEST(UiAnimator, AFadeWithoutACanvasGroupIsReportedAndTheSlideStillWorks) {
  WidgetFixture f(json::array({element("Plain", rectAt(200, 0), json::array({{{"type", "uiAnimator"}, {"animX", true}, {"animAlpha", true}}}))}));
  // The fixture starts this at 1, so it is set to 0 to put the element at its resting 200. The
  // missing group must cost the fade alone and leave the slide working.
  mainScript::btnAnimValue = 0.0f;
  f.frames(2);
  EXPECT_TRUE(f.logs.contains("animAlpha needs a CanvasGroup"));
  EXPECT_FLOAT_EQ(at(f, "Canvas/Plain").x, 200.0f);
}

TEST(UiPingPongAnim, SwingsHalfItsDistanceEitherSideOnATriangleWave) {
  struct Case {
    double t;
    float offset;
  };
  // Defaults: distance 10 at 30 units per second, a period of 2/3 s.
  for (const Case& c : {Case{0.0, -5.0f}, Case{1.0 / 6.0, 0.0f}, Case{1.0 / 3.0, 5.0f}, Case{0.5, 0.0f},
                        Case{2.0 / 3.0, -5.0f}, Case{100.0 + 1.0 / 3.0, 5.0f}}) {
    // A full swing covers the distance twice, 2 × 10 / 30 = 2/3 s. After 1/6 s the offset has
    // moved 5 units, from −5 to 0. The last case is 150 whole periods later than t = 1/3, so it
    // must give the same 5.
    EXPECT_NEAR(uiPingPongAnim::offsetAt(c.t, 30.0f, 10.0f), c.offset, 1e-3) << c.t;
  }
  EXPECT_FLOAT_EQ(uiPingPongAnim::offsetAt(5.0, 30.0f, 0.0f), 0.0f);  // no distance, no swing (and no division by 0)
}

TEST(UiPingPongAnim, KeepsSwingingWhileTheGameIsPaused) {
  WidgetFixture f(json::array({element("Hand", rectAt(100, 0), json::array({{{"type", "uiPingPongAnim"}, {"isFlipped", true}}}))}));
  f.engine().time().setTimeScale(0.0);
  float lowest = 1e9f, highest = -1e9f;
  // Sixty frames are one second, or one and a half swings, so both ends are passed. The hand moves
  // half a unit per frame and may miss an end by nearly that much, hence the tolerance of 0.6
  // around 100 ± 5.
  for (int i = 0; i < 60; ++i) {
    f.frames(1);
    lowest = std::min(lowest, at(f, "Canvas/Hand").x);
    highest = std::max(highest, at(f, "Canvas/Hand").x);
  }
  EXPECT_NEAR(lowest, 95.0f, 0.6f);
  EXPECT_NEAR(highest, 105.0f, 0.6f);
}

TEST(BlinkingText, PulsesBetweenHalfAndFullOnGameTimeAndStopsWhenPaused) {
  // Alpha climbs from 0.5 to 1 in a quarter of a second and falls back in the next, so t = 0.125
  // gives 0.75. At 10.25 s, twenty whole pulses have passed and the text is at its peak again.
  for (const auto& [t, alpha] : {std::pair{0.0, 0.5f}, {0.25, 1.0f}, {0.125, 0.75f}, {0.5, 0.5f}, {10.25, 1.0f}}) {
    EXPECT_NEAR(blinkingText::alphaAt(t), alpha, 1e-5) << t;
  }
  WidgetFixture f(json::array({element("Blink", rectAt(0, 0), json::array({{{"type", "CanvasGroup"}}, {{"type", "blinkingText"}}}))}));
  f.frames(5);
  f.engine().time().setTimeScale(0.0);
  // One frame runs at time scale zero before the sample is taken, so the value compared is one
  // written under the pause.
  f.frames(1);
  const float frozen = f.part<CanvasGroup>("Canvas/Blink").alpha();
  f.frames(10);
  EXPECT_FLOAT_EQ(f.part<CanvasGroup>("Canvas/Blink").alpha(), frozen);
}

TEST(TooltipScript, OpensAndFoldsOnRealTimeAndATogglePressedTwiceFoldsItAgain) {
  WidgetFixture f(json::array({element("Tip", rectAt(0, 0), json::array({{{"type", "tooltipScript"}, {"animAlpha", true}},
                                                                          {{"type", "CanvasGroup"}}}))}));
  f.frames(1);
  tooltipScript& tip = f.part<tooltipScript>("Canvas/Tip");
  EXPECT_FLOAT_EQ(f.object("Canvas/Tip").transform().localScale().x, 0.0f);

  f.engine().time().setTimeScale(0.0);  // a paused settings screen
  tip.toggleTooltip();
  // Half a second of real time is enough to open fully. Scale and alpha are then compared with
  // animValue itself, so they must follow it and not merely end near 1.
  f.frames(30);
  EXPECT_NEAR(tip.animValue, 1.0f, 1e-3);
  EXPECT_NEAR(f.object("Canvas/Tip").transform().localScale().y, tip.animValue, 1e-6);
  EXPECT_NEAR(f.part<CanvasGroup>("Canvas/Tip").alpha(), tip.animValue, 1e-6);

  tip.toggleTooltip();
  // Two frames leave the fold unfinished, so the next presses arrive while the value is still
  // moving.
  f.frames(2);
  const float midway = tip.animValue;
  tip.toggleTooltip();  // the target flips from wherever the value has got to
  EXPECT_FLOAT_EQ(tip.animTarget, 1.0f);
  tip.toggleTooltip();
  EXPECT_FLOAT_EQ(tip.animTarget, 0.0f);
  f.frames(30);
  EXPECT_LT(tip.animValue, midway);
  EXPECT_NEAR(tip.animValue, 0.0f, 1e-3);

  tip.toggleTooltip();
  // No frame runs between the two calls. Hiding must set the target to 0 at once, even when the
  // tooltip was told to open a moment earlier.
  tip.hideTooltip();
  EXPECT_FLOAT_EQ(tip.animTarget, 0.0f);
}

}  // namespace
}  // namespace pinrova::test

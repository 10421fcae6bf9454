// The widgets that show another script's field by name, the message box, the frame-rate display,
// the particles that run while paused and the throwing strip's hint.

#include <gtest/gtest.h>

#include "match/main_script.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "shell/widgets/fps.hpp"
#include "shell/widgets/message_box_script.hpp"
#include "shell/widgets/throw_hint.hpp"
#include "shell/widgets/widget_fixture.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

// The named fields a binding may read: an instance int and bool, a static string.
class statsSource : public Behaviour {
 public:
  // Twelve is neither zero nor the "?" the labels start with, so seeing "12" proves the instance's
  // value was read. The static string below has no instance and outlives a scene, so a value set
  // by one test is still there for the next fixture.
  int gamesPlayed = 12;
  bool soundOn = false;
  static inline std::string average = "- -";
};

// The strings given here are the names the scene JSON uses for the component and its fields, so
// they must match targetScript and targetVariable in the helpers below. The static member goes
// through staticField, the instance members through field.
void registerStatsSource() {
  ClassRegistry::instance()
      .add<statsSource>("statsSource")
      .field("gamesPlayed", &statsSource::gamesPlayed)
      .field("soundOn", &statsSource::soundOn)
      .staticField("average", &statsSource::average);
}

// The label starts as "?", which no source field holds, so a test can tell a label that was
// written from one the binding left alone.
json boundText(const std::string& name, const std::string& variable) {
  return element(name, rectAt(0, 0), json::array({{{"type", "Text"}, {"text", "?"}},
                                                  {{"type", "setTextFromVariable"}, {"targetSceneObject", "Source"},
                                                   {"targetScript", "statsSource"}, {"targetVariable", variable}}}));
}

// The scene says isOn true while soundOn starts false, so a toggle that ends up off must have
// taken its state from the field. The graphic is given by its full path, so this element works
// only as a child of Canvas/Panel.
json boundToggle() {
  json background = element("Background", rectAt(0, 0), json::array({{{"type", "Image"}}}),
                            json::array({element("Checkmark", rectAt(0, 0), json::array({{{"type", "Image"}}}))}));
  return element("Sound", rectAt(0, 0),
                 json::array({{{"type", "Toggle"}, {"isOn", true}, {"graphic", "Canvas/Panel/Sound/Background/Checkmark"}},
                              {{"type", "toggleOnEnabled"}, {"targetSceneObject", "Source"}, {"targetScript", "statsSource"},
                               {"targetVariable", "soundOn"}}}),
                 json::array({background}));
}

// Returned as an array because it is passed as the fixture's extra roots. The object stands beside
// the canvas, so hiding Panel does not touch the source.
json sourceObject() { return json::array({{{"name", "Source"}, {"components", json::array({{{"type", "statsSource"}}})}}}); }

// The constructor runs before the test body, so the type is known to the registry before
// WidgetFixture loads a scene that names it. It runs again for each test of this suite.
class BindingWidgets : public ::testing::Test {
 protected:
  BindingWidgets() { registerStatsSource(); }
};

TEST_F(BindingWidgets, TextsShowTheirFieldEachTimeTheyAreShownAndNotInBetween) {
  // Set here because this test later changes the static to "150", which would still hold if the
  // test were repeated in the same process.
  statsSource::average = "- -";
  WidgetFixture f(json::array({element("Panel", rectAt(0, 0), json::array(),
                                       json::array({boundText("Games", "gamesPlayed"), boundText("Average", "average")}))}),
                  sourceObject());
  f.frames(1);
  EXPECT_EQ(f.part<Text>("Canvas/Panel/Games").text(), "12");
  EXPECT_EQ(f.part<Text>("Canvas/Panel/Average").text(), "- -");

  f.part<statsSource>("Source").gamesPlayed = 0;
  statsSource::average = "150";
  f.frames(3);
  EXPECT_EQ(f.part<Text>("Canvas/Panel/Games").text(), "12");  // still shown: not refreshed
  // Hiding and showing the parent is what triggers the refresh. No frame runs before the checks,
  // so the new values must be in place by the time setActive(true) returns.
  f.object("Canvas/Panel").setActive(false);
  f.object("Canvas/Panel").setActive(true);
  EXPECT_EQ(f.part<Text>("Canvas/Panel/Games").text(), "0");
  EXPECT_EQ(f.part<Text>("Canvas/Panel/Average").text(), "150");
}

// The binding names a field the registry does not have. The label must keep its "?" rather than
// turn blank, and the log must name both the script and the missing field.
TEST_F(BindingWidgets, AnUnknownFieldIsReportedAndTheTextIsLeftAlone) {
  WidgetFixture f(json::array({element("Panel", rectAt(0, 0), json::array(), json::array({boundText("Bad", "noSuchField")}))}),
                  sourceObject());
  f.frames(1);
  EXPECT_EQ(f.part<Text>("Canvas/Panel/Bad").text(), "?");
  EXPECT_TRUE(f.logs.contains("statsSource has no field 'noSuchField'"));
}

TEST_F(BindingWidgets, TogglesShowTheirBoolAndShowTheOffLookExactlyWhileOff) {
  WidgetFixture f(json::array({element("Panel", rectAt(0, 0), json::array(), json::array({boundToggle()}))}), sourceObject());
  f.frames(1);
  Toggle& toggle = f.part<Toggle>("Canvas/Panel/Sound");
  // The off look is the Background image itself. It is enabled while the toggle is off and
  // disabled while it is on.
  Image& offLook = f.part<Image>("Canvas/Panel/Sound/Background");
  EXPECT_FALSE(toggle.isOn());  // the field, not the scene's initial state
  EXPECT_TRUE(offLook.enabled());

  toggle.setIsOn(true);  // a tap
  EXPECT_FALSE(offLook.enabled());

  // The field is set explicitly, so the checks below hold whether or not the tap above wrote its
  // new state back to the source.
  f.part<statsSource>("Source").soundOn = false;
  f.object("Canvas/Panel").setActive(false);
  f.object("Canvas/Panel").setActive(true);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_TRUE(offLook.enabled());
}

// Builds the tree that the box script finds its parts in. The sizes matter to the growth test: BG
// is 500 high and its text 200, which leaves 300 for margins and buttons.
json messageBox() {
  // The label is a child named Text, so tests reach it as Btn1/Text. The float is the button's
  // horizontal offset from the centre of the row.
  auto button = [](const std::string& name, float x) {
    return element(name, rectAt(x, 0, 300, 120), json::array({{{"type", "Image"}}, {{"type", "Button"}}}),
                   json::array({element("Text", rectAt(0, 0), json::array({{{"type", "Text"}}}))}));
  };
  json text = element("Text", rectAt(0, 50, 800, 200),
                      json::array({{{"type", "Text"}, {"fontSize", 50}}, {{"type", "LayoutElement"}, {"preferredHeight", 200}},
                                   {{"type", "messageBoxScript"}}}));
  json buttons = element("Buttons", rectAt(0, -200, 800, 120), json::array(),
                         json::array({button("Btn1", -200), button("Btn2", 200), button("OkBtn", 0)}));
  json bg = element("BG", rectAt(0, 0, 900, 500), json::array({{{"type", "Image"}}}), json::array({text, buttons}));
  // The root's name is the same as the screen name the fixture stores in mainScript::curScreen,
  // which the box needs in order to arrange itself.
  return element("MessageBox", rectAt(0, 0, 1080, 1920), json::array(), json::array({bg}));
}

TEST(MessageBoxScript, ShowsTheButtonsOfItsTypeWithTheirLabels) {
  WidgetFixture f(json::array({messageBox()}));
  // The scene loads with the box shown, so it is hidden first. The statics below are then set
  // while it is hidden and take effect when it is shown again.
  f.object("Canvas/MessageBox").setActive(false);
  const std::string buttons = "Canvas/MessageBox/BG/Buttons/";

  messageBoxScript::msgText = "Are you sure?";
  messageBoxScript::messageType = messageBoxScript::CANCEL_YES;
  // Labels go by position: the first to Btn1, the second to Btn2.
  messageBoxScript::msgBtnsText = {"Cancel", "Yes"};
  f.object("Canvas/MessageBox").setActive(true);
  EXPECT_TRUE(f.object(buttons + "Btn1").activeSelf());
  EXPECT_TRUE(f.object(buttons + "Btn2").activeSelf());
  EXPECT_FALSE(f.object(buttons + "OkBtn").activeSelf());
  EXPECT_EQ(f.part<Text>(buttons + "Btn1/Text").text(), "Cancel");
  EXPECT_EQ(f.part<Text>(buttons + "Btn2/Text").text(), "Yes");
  EXPECT_EQ(f.part<Text>("Canvas/MessageBox/BG/Text").text(), "Are you sure?");

  // The type is changed between hiding and showing, since showing the box is the moment that picks
  // its buttons. CANCEL_YES showed the pair; OK must now hide both and bring back the single
  // button.
  f.object("Canvas/MessageBox").setActive(false);
  messageBoxScript::messageType = messageBoxScript::OK;  // the labels of the last box stay behind, unused
  f.object("Canvas/MessageBox").setActive(true);
  EXPECT_FALSE(f.object(buttons + "Btn1").activeSelf());
  EXPECT_FALSE(f.object(buttons + "Btn2").activeSelf());
  EXPECT_TRUE(f.object(buttons + "OkBtn").activeSelf());
}

TEST(MessageBoxScript, ALongMessageGrowsTheBoxOneFrameAfterItIsShown) {
  WidgetFixture f(json::array({messageBox()}));
  f.frames(1);
  f.object("Canvas/MessageBox").setActive(false);
  // Each replace swaps one x for a space, so the length stays 600 and the text becomes words of
  // 100, 199, 149 and 149 letters. The spaces give the text places to wrap, and the length makes
  // it need more than the 200 units the scene allows.
  messageBoxScript::msgText = std::string(600, 'x').replace(100, 1, " ").replace(300, 1, " ").replace(450, 1, " ");
  f.object("Canvas/MessageBox").setActive(true);
  RectTransform& box = *f.object("Canvas/MessageBox/BG").rectTransform();
  EXPECT_FLOAT_EQ(box.sizeDelta().y, 500.0f);  // not yet
  f.frames(1);
  // The expected height is read from the text itself, so the test does not depend on exact font
  // measurements. The check against 200 makes sure the message really is too tall, otherwise the
  // box would have no reason to grow.
  const float textHeight = f.part<Text>("Canvas/MessageBox/BG/Text").preferredHeight();
  EXPECT_GT(textHeight, 200.0f);
  EXPECT_FLOAT_EQ(f.part<LayoutElement>("Canvas/MessageBox/BG/Text").preferredHeight(), textHeight);
  // The 300 is the scene's box height less its text height, 500 − 200. A text 420 high would
  // therefore give a box 720 high.
  EXPECT_FLOAT_EQ(box.sizeDelta().y, textHeight + 300.0f);  // the box keeps its margins round the text

  f.object("Canvas/MessageBox").setActive(false);
  // The box is still enlarged from the long message, so this also shows that the size is worked
  // out afresh instead of only ever growing.
  messageBoxScript::msgText = "Short.";
  f.object("Canvas/MessageBox").setActive(true);
  f.frames(1);
  EXPECT_FLOAT_EQ(box.sizeDelta().y, 500.0f);  // never smaller than the scene made it
}

TEST(Fps, ShowsTheMeanRateEveryIntervalAndStopsWhilePaused) {
  fps::prefixForDebug = "dbg";
  WidgetFixture f(json::array({element("Fps", rectAt(0, 0), json::array({{{"type", "Text"}}, {{"type", "fps"}}}))}));
  // Forty frames are two thirds of a second at 60 per second, which is long enough for the display
  // to have been written at least once. The text is the prefix, two spaces and the rate with two
  // decimals.
  f.frames(40);
  EXPECT_EQ(f.part<Text>("Canvas/Fps").text(), "dbg  60.00");
  // At time scale zero the scaled frame time is zero, and a rate found by dividing by it would be
  // infinite or not a number. The finite accum and the unchanged text show that no such frame was
  // counted.
  f.engine().time().setTimeScale(0.0);
  f.frames(60);
  const fps& counter = f.part<fps>("Canvas/Fps");
  EXPECT_TRUE(std::isfinite(counter.accum));
  EXPECT_EQ(f.part<Text>("Canvas/Fps").text(), "dbg  60.00");
  // The prefix is a static, so it is cleared to keep "dbg" out of later tests.
  fps::prefixForDebug.clear();
}

TEST(ParticleOnPause, KeepsTheEffectRunningAtTimeScaleZero) {
  WidgetFixture f(json::array(), json::array({{{"name", "Sparks"},
                                               {"components", json::array({{{"type", "ParticleSystem"}, {"emissionRate", 60}},
                                                                           {{"type", "particleOnPause"}}})}}}));
  f.engine().time().setTimeScale(0.0);
  // Thirty frames are half a second of real time, so 60 particles per second gives about 30.
  // Asking for more than 20 leaves room for start-up and rounding, while a system frozen by the
  // pause would have none.
  f.frames(30);
  EXPECT_GT(f.part<ParticleSystem>("Sparks").particleCount(), 20);
}

TEST(ThrowHint, WaitsForTheFirstBallOfTheMatchOnly) {
  mainScript match;
  EXPECT_TRUE(throwHint::firstBallPending(match));
  struct Case {
    const char* what;
    void (*change)(mainScript&);
  };
  // Each case changes a single field of a fresh controller, so every condition must be enough to
  // hide the hint without help from the others. The lambdas capture nothing, which lets them
  // convert to the plain function pointer in Case.
  for (const Case& c : {Case{"rolling", [](mainScript& m) { m.shotStarted = true; }},
                        Case{"second ball", [](mainScript& m) { m.curShot = 1; }},
                        Case{"second frame", [](mainScript& m) { m.curFrame = 1; }},
                        Case{"next player", [](mainScript& m) { m.currentTurn = 1; }},
                        Case{"computer", [](mainScript& m) { m.aiPlaying = true; }},
                        Case{"over", [](mainScript& m) { m.bGameComplete = true; }}}) {
    mainScript changed;
    c.change(changed);
    EXPECT_FALSE(throwHint::firstBallPending(changed)) << c.what;
  }
}

TEST(ThrowHint, FadesOutToNothingAndBackIn) {
  float alpha = 1.0f, velocity = 0.0f;
  int frames = 0;
  // The loop ends early only when alpha reaches zero, so a fade that merely creeps towards zero
  // would run to the 600-frame limit and fail the checks below. 180 frames are three seconds.
  for (; alpha > 0.0f && frames < 600; ++frames) alpha = throwHint::fadeStep(alpha, velocity, false, 0.25f, 1.0f / 60.0f);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_LT(frames, 180) << "still drawn after three seconds";
  // A hint that has already faded out must stay at exactly zero when stepped again.
  EXPECT_EQ(throwHint::fadeStep(0.0f, velocity, false, 0.25f, 1.0f / 60.0f), 0.0f);
  // Two seconds of fading in, starting from the zero reached above. Coming back is held to a
  // looser rule, above 0.99 and not exactly 1.
  for (int i = 0; i < 120; ++i) alpha = throwHint::fadeStep(alpha, velocity, true, 0.25f, 1.0f / 60.0f);
  EXPECT_GT(alpha, 0.99f);
}

}  // namespace
}  // namespace pinrova::test

// The typewriter's timing, character by character, and the region notice panel.

#include <gtest/gtest.h>

#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"
#include "shell/boot/boot_fixture.hpp"
#include "shell/boot/containt.hpp"
#include "shell/boot/typewriter_effect.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

// One interface object as scene JSON. Passing `active` as false gives an object that starts
// hidden, so a test can watch a script show it.
json ui(const std::string& name, json components = json::array(), json children = json::array(), bool active = true) {
  return {{"name", name}, {"rect", json::object()}, {"active", active}, {"components", components}, {"children", children}};
}

json canvasScene(json children) {
  return {{"objects", json::array({ui("Canvas", json::array({{{"type", "Canvas"}}}), children)})}};
}

// A label that types `fullText` at 0.1 s a step, then waits 0.5 s before it shows the hidden
// "Next". The placeholder text lets a test see that the typewriter replaced it.
json typewriterScene(const std::string& fullText, bool withText = true) {
  json typewriter = {{"type", "TypewriterEffect"}, {"typingSpeed", 0.1}, {"fullText", fullText},
                     {"Nextbtn", "Canvas/Next"}, {"time", 0.5}};
  // Without this key the typewriter has no label to write to, although the Text sits on the same
  // object.
  if (withText) typewriter["textComponent"] = "Canvas/Label";
  return canvasScene(json::array({ui("Label", json::array({{{"type", "Text"}, {"text", "placeholder"}}, typewriter})),
                                  ui("Next", json::array(), json::array(), false)}));
}

// The emoji needs two UTF-16 code units and so waits two steps. It appears at about 0.2 s and "z"
// at about 0.4 s; the check at 0.38 s would already find "z" if the emoji waited only one step.
TEST(Typewriter, TypesOneCharacterPerStepAndCountsWideOnesTwice) {
  BootFixture f;
  const std::string bowling = "\xF0\x9F\x8E\xB3";  // outside the Basic Multilingual Plane
  f.startDocument(typewriterScene("a\xC3\xA9" + bowling + "z"));
  f.frames(1);
  const Text& label = f.component<Text>("Canvas/Label");
  GameObject& next = f.object("Canvas/Next");
  // Each character shows, then its wait: 0.1 s, the emoji 0.2 s; then 0.5 s before the button.
  // Waits end on the first frame after their time, so each step may run up to a frame late.
  const std::vector<std::pair<double, std::string>> timeline = {
      {0.05, "a"}, {0.17, "a\xC3\xA9"}, {0.3, "a\xC3\xA9" + bowling}, {0.38, "a\xC3\xA9" + bowling},
      {0.5, "a\xC3\xA9" + bowling + "z"}};
  double at = 0.0;
  for (const auto& [seconds, shown] : timeline) {
    // The timeline holds absolute times, so only the difference from the last check is run.
    f.seconds(seconds - at);
    at = seconds;
    EXPECT_EQ(label.text(), shown) << "at " << seconds << " s";
  }
  // Typing takes 0.1 + 0.1 + 0.2 + 0.1 = 0.5 s and the wait another 0.5 s, so the button is due at
  // about 1.0 s: hidden at 0.86 s, shown by 1.06 s.
  f.seconds(0.86 - at);
  EXPECT_FALSE(next.activeSelf());
  f.seconds(0.2);
  EXPECT_TRUE(next.activeSelf());
}

TEST(Typewriter, AnEmptyTextShowsTheButtonAfterTheWaitAndAMissingLabelOnlyTheButton) {
  for (const bool withText : {true, false}) {
    BootFixture f;
    f.startDocument(typewriterScene(withText ? "" : "abc", withText));
    f.frames(1);
    if (withText) {
      EXPECT_EQ(f.component<Text>("Canvas/Label").text(), "");
    }
    EXPECT_EQ(f.logs.contains("no textComponent"), !withText);
    // An empty text has only the 0.5 s wait, checked at 0.45 and 0.55 s. Without a label "abc"
    // still takes its 0.3 s of typing, so the button is due at 0.8 s, checked at 0.75 and 0.85 s.
    f.seconds(withText ? 0.45 : 0.75);
    EXPECT_FALSE(f.object("Canvas/Next").activeSelf());
    f.seconds(0.1);
    EXPECT_TRUE(f.object("Canvas/Next").activeSelf());
  }
}

TEST(Typewriter, BrokenUtf8IsTypedByteByByteWithoutReadingPastTheEnd) {
  using C = TypewriterEffect::Character;
  // Each row gives the bytes to consume and the code units to wait for. A sequence cut off by the
  // end of the text is taken as far as it goes and counts as one unit, even under a four-byte
  // lead. A stray byte, or a lead followed by an ordinary letter, is one byte. The last literal is
  // split because "a" is a hex digit and would otherwise join the escape.
  const std::vector<std::pair<std::string, C>> cases = {
      {"a", {1, 1}}, {"\xC3\xA9", {2, 1}}, {"\xE0\xA4\xB9", {3, 1}}, {"\xF0\x9F\x8E\xB3", {4, 2}},
      {"\xFF", {1, 1}}, {"\x80", {1, 1}}, {"\xE0\xA4", {2, 1}}, {"\xF0\x9F", {2, 1}}, {"\xC3" "a", {1, 1}}};
  for (const auto& [text, expected] : cases) {
    const C got = TypewriterEffect::characterAt(text, 0);
    EXPECT_EQ(got.bytes, expected.bytes) << testing::PrintToString(text);
    EXPECT_EQ(got.codeUnits, expected.codeUnits) << testing::PrintToString(text);
  }
}

// The shown text and the logged line are separate strings. They name different numbers of days for
// India and for the English fallback, and are identical for Pakistan.
TEST(RegionNotice, IndiaReadsHindiPakistanUrduAndEveryoneElseEnglish) {
  const RegionNotice india = regionNoticeFor("IN");
  ASSERT_TRUE(india.text);
  EXPECT_TRUE(india.text->starts_with("हमने इस खेल को"));
  EXPECT_NE(india.text->find("5 - 6 दिन"), std::string::npos);
  EXPECT_NE(india.logLine.find("2-3 दिन"), std::string::npos);

  const RegionNotice pakistan = regionNoticeFor("PK");
  ASSERT_TRUE(pakistan.text);
  EXPECT_TRUE(pakistan.text->starts_with("ہم نے اس کھیل کو"));
  EXPECT_EQ(*pakistan.text, pakistan.logLine);

  // Region codes match by exact case, so "in" falls back to English, as does an empty code.
  for (const char* region : {"US", "GB", "DE", "in", ""}) {
    const RegionNotice other = regionNoticeFor(region);
    EXPECT_EQ(other.text, "We\u2019ve crafted this game with love. Please play for 5 - 6 days to truly experience our dedication!")
        << region;
    EXPECT_EQ(other.logLine, "We\u2019ve crafted this game with love. Please play for 2-3 days to truly experience our dedication!");
  }
}

// Both the panel and its button start inactive: the panel is for the test to open, the button for
// the script to show.
json noticePanelScene() {
  json containt = {{"type", "Containt"}, {"maintxt", "Canvas/Panel/Text"}, {"continuebtn", "Canvas/Panel/OkBtn"}};
  return canvasScene(json::array({ui("Panel", json::array({containt}),
                                     json::array({ui("Text", json::array({{{"type", "Text"}, {"text", "scene"}}})),
                                                  ui("OkBtn", json::array(), json::array(), false)}),
                                     false)}));
}

TEST(RegionNotice, ThePanelShowsTheRegionsTextAndItsButtonAfterThreeSeconds) {
  for (const char* region : {"IN", "PK", "FR"}) {
    BootFixture f({.region = region});
    f.startDocument(noticePanelScene());
    f.seconds(1.0);  // the panel waits, hidden, for the first mode choice
    GameObject& panel = f.object("Canvas/Panel");
    // The script's three seconds count from this activation, not from the start of the scene; the
    // second spent hidden does not shorten them.
    panel.setActive(true);
    f.frames(1);
    EXPECT_EQ(f.component<Text>("Canvas/Panel/Text").text(), *regionNoticeFor(region).text) << region;
    EXPECT_TRUE(f.logs.contains(regionNoticeFor(region).logLine, log::Level::Info)) << region;
    // With the frame above this is about 2.92 s, just before the button is due; the next 0.2 s
    // carry it past 3 s.
    f.seconds(2.9);
    EXPECT_FALSE(f.object("Canvas/Panel/OkBtn").activeSelf()) << region;
    f.seconds(0.2);
    EXPECT_TRUE(f.object("Canvas/Panel/OkBtn").activeSelf()) << region;
    f.component<Containt>("Canvas/Panel").close();
    EXPECT_FALSE(panel.activeSelf());
  }
}

}  // namespace
}  // namespace pinrova::test

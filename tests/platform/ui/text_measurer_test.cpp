// The headless text measurer's wrapping, and a text element's preferred height from it.

#include "platform/ui/layout_element.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

namespace pinrova::testing {
namespace {

struct MeasureCase {
  const char* what;
  const char* text;
  float fontSize;
  float wrapWidth;
  float width;
  float height;
};

// Pins the numbers the other text tests build on. At wrap width 50, "aa bb" is 5 × 10 = 50 and
// still fits, while "aa bb cc" would be 80, so the text takes two lines of 50. The space a line
// breaks at adds no width: at 49, "ab cd" becomes two lines of 20. At size 10 the metrics halve,
// and a word of 40 stays whole in a wrap width of 20.
TEST(HeadlessTextMeasurerTest, WrapsAtSpacesWithFixedMetrics) {
  // At font size 20 a code point is 10 wide and a line 24 high.
  const MeasureCase cases[] = {
      {"empty", "", 20, 0, 0, 0},
      {"one line, no wrap", "abcd efgh", 20, 0, 90, 24},
      {"fits exactly", "ab cd", 20, 50, 50, 24},
      {"one unit short wraps", "ab cd", 20, 49, 20, 48},
      {"greedy fill", "aa bb cc dd", 20, 50, 50, 48},
      {"explicit newline", "ab\ncdef", 20, 0, 40, 48},
      {"empty lines count", "a\n\nb", 20, 0, 10, 72},
      {"long word overflows on its own line", "abcdefgh ij", 10, 20, 40, 24},
      {"code points, not bytes", "नमस्ते", 20, 0, 60, 24},
  };
  HeadlessTextMeasurer measurer;
  for (const MeasureCase& c : cases) {
    const TextSize size = measurer.measure(c.text, c.fontSize, c.wrapWidth);
    EXPECT_FLOAT_EQ(size.width, c.width) << c.what;
    EXPECT_FLOAT_EQ(size.height, c.height) << c.what;
  }
}

class TextElementTest : public UiFixture {};

// The wrap width comes from the laid-out rect, so frame() must run before the preferred height is
// read. The unwrapped width is 14 code points × 10 = 140.
TEST_F(TextElementTest, PreferredHeightWrapsAtTheLaidOutWidthAndCanSizeItsElement) {
  GameObject& object = element("Message", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {300, 0}, {100, 30}});
  Text& text = object.addComponent<Text>();
  text.setFontSize(20);
  text.setText("aaaa bbbb cccc");
  frame();
  EXPECT_FLOAT_EQ(text.preferredWidth(), 140);
  EXPECT_FLOAT_EQ(text.preferredHeight(), 48) << "'aaaa bbbb' fits in 100, 'cccc' wraps";

  // The message box's resize: the layout element takes the text's height.
  auto& sizes = object.addComponent<LayoutElement>();
  // The new height shows in canvasRect() only after the next frame() has run the layout.
  sizes.setPreferredHeight(text.preferredHeight());
  frame();
  EXPECT_FLOAT_EQ(object.rectTransform()->canvasRect().size.y, 48);

  // Scaled down by half (here by a parent seen through a plain transform), the element's own
  // width is still 100.
  GameObject& panel = element("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  GameObject& plain = scene.createObject("Plain", &panel);
  object.transform().setParent(&plain.transform(), false);
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  frame();
  // The canvas sees 100 × 0.5 = 50. Wrapping at that scaled width would give each word its own
  // line and a height of 72 instead of 48.
  EXPECT_FLOAT_EQ(object.rectTransform()->canvasRect().size.x, 50);
  EXPECT_FLOAT_EQ(text.preferredHeight(), 48);
}

TEST_F(TextElementTest, BestFitPicksTheLargestSizeThatFits) {
  GameObject& object = box("Title", {540, 960}, {100, 50});
  Text& text = object.addComponent<Text>();
  text.setText("abcdefghij");  // 10 code points: fits 100 wide up to size 20
  text.setMaxFontSize(40);
  text.setMinFontSize(10);
  frame();
  EXPECT_EQ(text.fittedFontSize(), text.fontSize()) << "best fit off";
  text.setBestFit(true);
  // At size 20 ten code points take exactly 100, and one line of 24 fits the height of 50.
  EXPECT_EQ(text.fittedFontSize(), 20);
  // One unbreakable word of 100 code points is 500 wide even at size 10, so no allowed size fits
  // and the minimum wins.
  text.setText(std::string(100, 'x'));
  EXPECT_EQ(text.fittedFontSize(), 10) << "never below the minimum";
}

TEST_F(TextElementTest, ChangesBumpTheRevisionAndBadSizesAreRefused) {
  Text& text = box("Label", {0, 0}, {10, 10}).addComponent<Text>();
  const auto start = text.revision();
  text.setText("a");
  text.setText("a");
  EXPECT_EQ(text.revision(), start + 1) << "setting the same text is no change";
  // The capture must exist before the refused call, or its message would be missed. The size then
  // stays at 14, which this test never set.
  log::Capture capture;
  text.setFontSize(0);
  EXPECT_EQ(text.fontSize(), 14);
  EXPECT_TRUE(capture.contains("fontSize"));
}

TEST_F(TextElementTest, WithoutAMeasurerTheHeightIsZeroAndLogged) {
  // The scene holds a pointer to `services`, so clearing the field here takes the measurer away
  // from a scene that already exists.
  services.text = nullptr;
  Text& text = box("Label", {0, 0}, {10, 10}).addComponent<Text>();
  text.setText("abc");
  log::Capture capture;
  EXPECT_EQ(text.preferredHeight(), 0.0f);
  EXPECT_TRUE(capture.contains("no text measurer"));
}

}  // namespace
}  // namespace pinrova::testing

// The interface batch: what quads each kind of graphic makes, in what order, with what colour,
// and how they fall into draw commands.

#include <gmock/gmock.h>

#include "platform/render/ui_batch.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_measurer.hpp"
#include "platform/ui/ui_system.hpp"

namespace pinrova::testing {
namespace {

// Lays out small scenes, builds the batch from them and checks the vertices and draw commands that
// come out. The batch asks a fake source for textures and glyphs, so no GPU or font is needed and
// each number can be worked out by hand. Tests place boxes in canvas units, call build(), and then
// read quads of six vertices in drawing order, in pixels at half the canvas scale. Changes to the
// scene show up only after another build().
constexpr std::uint32_t kWhite = 1, kButton = 2, kRaw = 3;

// Sprites by name, a raw texture, and texts as one glyph quad over their rectangle.
class FakeSource : public UiDrawSource {
 public:
  // The button's borders run left, bottom, right, top, all of different use to the sliced test: 10
  // below and 30 above tell the two ends apart. Any other name gives a single point of the white
  // texture, without borders.
  UiSprite sprite(const std::string& name) override {
    if (name == "UI/button") return {kButton, {0.0f, 0.0f, 1.0f, 1.0f}, {100.0f, 100.0f}, {20.0f, 10.0f, 20.0f, 30.0f}};
    return {kWhite, {0.5f, 0.5f, 0.5f, 0.5f}, {4.0f, 4.0f}, {}};
  }
  // False means there is nothing to draw, here when the image names no texture.
  bool rawTexture(const RawImage& image, std::uint32_t& texture, bool& flipV) override {
    texture = kRaw;
    flipV = false;
    return !image.texture.empty();
  }
  // Returns the pen's end, the bottom right of the rectangle, which is where the caret of a
  // focused field goes.
  glm::vec2 appendText(const Text&, const Rect& pixels, float, glm::vec4 color, UiBatch& batch) override {
    batch.addGlyph(pixels.min, pixels.max(), {0, 0, 1, 1}, color);
    return {pixels.max().x, pixels.min.y};
  }
};

class UiBatchTest : public ::testing::Test {
 protected:
  // The services are filled in before the first object is created, since the scene already holds
  // their address.
  UiBatchTest() {
    services.text = &measurer;
    services.ui = &ui;
    canvasObject = &scene.createObject("Canvas", nullptr, true);
    canvasObject->addComponent<Canvas>();
  }
  // A box centred at `centre` (canvas units, 1080 × 1920 reference) of `size`.
  GameObject& box(const std::string& name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
    // Both anchors sit at the parent's bottom-left corner, so the size delta is the full size, and
    // with a `parent` given the centre is measured from that parent's corner instead of the
    // canvas's.
    GameObject& o = scene.createObject(name, parent ? parent : canvasObject, true);
    RectTransform& r = *o.rectTransform();
    r.setAnchorMin({0, 0});
    r.setAnchorMax({0, 0});
    r.setAnchoredPosition(centre);
    r.setSizeDelta(size);
    return o;
  }
  // Lays out for a 540 × 960 screen (half the reference: one canvas unit is half a pixel) and builds.
  void build(double seconds = 0.0) {
    // Layout comes first: the batch draws the rectangles it computes. `seconds` is the clock for
    // the caret's blinking.
    ui.layout(scene, {540, 960});
    batch.build(scene, source, seconds);
  }
  // The bounding box of the vertices of quads [first, first + count).
  Rect quadBounds(std::size_t firstQuad, std::size_t quadCount = 1) const {
    // The bounds start inside out, so the first vertex sets both of them.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = firstQuad * 6; i < (firstQuad + quadCount) * 6; ++i) {
      lo = glm::min(lo, glm::vec2(batch.vertices()[i].x, batch.vertices()[i].y));
      hi = glm::max(hi, glm::vec2(batch.vertices()[i].x, batch.vertices()[i].y));
    }
    return {lo, hi - lo};
  }
  // Holds for pictures made of whole quads; the filled test sums triangles instead.
  std::size_t quadCount() const { return batch.vertices().size() / 6; }
  static void expectSize(const Rect& r, glm::vec2 size) {
    EXPECT_NEAR(r.size.x, size.x, 0.01f);
    EXPECT_NEAR(r.size.y, size.y, 0.01f);
  }

  // The scene comes after the services, and those after what they point to, so that the scene is
  // destroyed first.
  HeadlessTextMeasurer measurer;
  UiSystem ui;
  Services services;
  Scene scene{"ui batch", &services};
  GameObject* canvasObject = nullptr;
  FakeSource source;
  UiBatch batch;
};

TEST_F(UiBatchTest, AnImageCoversItsRectangleInScreenPixels) {
  Image& image = box("Panel", {540, 960}, {200, 100}).addComponent<Image>();
  image.color = {1, 0, 0, 0.5f};
  build();
  ASSERT_EQ(quadCount(), 1u);
  const Rect r = quadBounds(0);
  // The centre (540, 960) lands on pixel (270, 480); half of 100 × 50 off that gives (220, 455).
  EXPECT_NEAR(r.min.x, 220.0f, 0.01f);
  EXPECT_NEAR(r.min.y, 455.0f, 0.01f);
  expectSize(r, {100, 50});
  const UiVertex& v = batch.vertices()[0];
  EXPECT_EQ(v.r, 255);
  EXPECT_EQ(v.g, 0);
  // 0.5 × 255 = 127.5, rounded up.
  EXPECT_EQ(v.a, 128);
}

TEST_F(UiBatchTest, QuadsOfOneTextureShareACommandAndGlyphsNeverSplitOne) {
  box("A", {100, 100}, {50, 50}).addComponent<Image>();
  box("B", {200, 100}, {50, 50}).addComponent<Text>().setText("x");
  box("C", {300, 100}, {50, 50}).addComponent<Image>();
  box("D", {400, 100}, {50, 50}).addComponent<RawImage>().texture = "BallTextures/1";
  box("E", {500, 100}, {50, 50}).addComponent<Image>();
  build();
  ASSERT_EQ(quadCount(), 5u);
  // A, B and C make one command of 3 × 6 = 18 vertices, D's texture starts a second, and E a
  // third. E cannot join the first, although the texture is the same, because it would then be
  // drawn before D.
  ASSERT_EQ(batch.commands().size(), 3u);
  EXPECT_EQ(batch.commands()[0].texture, kWhite);
  EXPECT_EQ(batch.commands()[0].vertexCount, 18u);
  EXPECT_EQ(batch.commands()[1].texture, kRaw);
  EXPECT_EQ(batch.commands()[2].texture, kWhite);
  EXPECT_EQ(batch.vertices()[6].mode, 1.0f);  // the glyph samples the glyph atlas
}

TEST_F(UiBatchTest, SlicedImagesKeepTheirCornersAndShrinkThemWhenTooSmall) {
  Image& wide = box("Wide", {540, 960}, {400, 200}).addComponent<Image>();
  wide.sprite = "UI/button";
  wide.type = ImageType::Sliced;
  build();
  ASSERT_EQ(quadCount(), 9u);
  // Bottom-left corner: 20 × 10 sprite pixels, one canvas unit each, half a screen pixel each.
  expectSize(quadBounds(0), {10, 5});
  // The ninth quad is the top-right corner: 20 × 30 units, so 10 × 15 pixels.
  expectSize(quadBounds(8), {10, 15});
  expectSize(quadBounds(0, 9), {200, 100});
  // The corner shows the sprite's corner: u 0..0.2, v from the bottom (1) up to 0.9.
  EXPECT_FLOAT_EQ(batch.vertices()[0].u, 0.0f);
  EXPECT_FLOAT_EQ(batch.vertices()[0].v, 1.0f);
  // Vertex 2 is the corner diagonally across from vertex 0: 20 of 100 sprite pixels along, 10 of
  // 100 up.
  EXPECT_FLOAT_EQ(batch.vertices()[2].u, 0.2f);
  EXPECT_FLOAT_EQ(batch.vertices()[2].v, 0.9f);

  wide.gameObject().rectTransform()->setSizeDelta({20, 20});
  build();
  // Borders of 40 across and 40 up squeezed into 20: halved, and the middle vanishes.
  EXPECT_EQ(quadCount(), 4u);
  // 20 × 10 units, halved by the squeeze and halved again to pixels.
  expectSize(quadBounds(0), {5, 2.5f});
}

TEST_F(UiBatchTest, FilledImagesShowTheirFillAmount) {
  struct Case {
    FillMethod method;
    float amount;
    float expectedArea;  // screen pixels² of a 100 × 100 pixel image
  };
  // 225 degrees is two and a half quarters; the sweep ends on a diagonal, which halves a quarter
  // of the square, hence 2.5 × 2500 = 6250.
  const Case cases[] = {{FillMethod::Horizontal, 0.3f, 3000.0f},
                        {FillMethod::Vertical, 0.5f, 5000.0f},
                        {FillMethod::Radial360, 0.25f, 2500.0f},
                        {FillMethod::Radial360, 0.625f, 6250.0f},  // the sweep is by angle: 225 degrees
                        {FillMethod::Horizontal, 0.0f, 0.0f}};
  Image& image = box("Bar", {540, 960}, {200, 200}).addComponent<Image>();
  image.type = ImageType::Filled;
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.setFillAmount(c.amount);
    build();
    float area = 0.0f;
    const auto& v = batch.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      // Half the cross product of two edges is a triangle's area; the absolute value makes the
      // winding irrelevant.
      area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5f;
    }
    EXPECT_NEAR(area, c.expectedArea, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
  }
}

TEST_F(UiBatchTest, GroupAlphaStateTintsAndVisibilityDecideWhatIsDrawn) {
  GameObject& panel = box("Panel", {540, 960}, {600, 600});
  CanvasGroup& group = panel.addComponent<CanvasGroup>();
  group.setAlpha(0.5f);
  GameObject& buttonObject = box("Button", {540, 960}, {200, 100}, &panel);
  GameObject& face = box("Face", {540, 960}, {200, 100}, &buttonObject);
  Image& faceImage = face.addComponent<Image>();
  Button& button = buttonObject.addComponent<Button>();
  button.targetGraphic = &faceImage;
  button.interactable = false;  // tinted by the disabled colour, 0.78 grey at half alpha
  GameObject& hidden = box("Hidden", {100, 100}, {10, 10}, &panel);
  box("HiddenChild", {100, 100}, {10, 10}, &hidden).addComponent<Image>();
  hidden.setActive(false);
  box("Off", {100, 100}, {10, 10}, &panel).addComponent<Image>().setEnabled(false);
  build();
  // Only the face is left: one image is switched off by its inactive parent, the other by its own
  // flag.
  ASSERT_EQ(quadCount(), 1u);
  const UiVertex& v = batch.vertices()[0];
  // Grey: 0.78 × 255 = 198.9. Alpha: the group's 0.5 times the tint's 0.5 is 0.25, and 0.25 × 255
  // = 63.75.
  EXPECT_EQ(v.r, 199);
  EXPECT_EQ(v.a, 64);

  for (const float invisible : {0.0f, 0.001f}) {  // 0.001 rounds to no alpha at all: no pixels to blend
    group.setAlpha(invisible);
    build();
    EXPECT_EQ(quadCount(), 0u) << invisible;
  }
}

TEST_F(UiBatchTest, CanvasesDrawBySortingOrderAndChildrenOverParents) {
  GameObject& top = scene.createObject("Top", nullptr, true);
  top.addComponent<Canvas>().setSortingOrder(5);
  GameObject& topImage = scene.createObject("Cover", &top, true);
  topImage.addComponent<Image>().color = {0, 0, 1, 1};
  GameObject& parent = box("Parent", {540, 960}, {100, 100});
  parent.addComponent<Image>().color = {1, 0, 0, 1};
  box("Child", {540, 960}, {50, 50}, &parent).addComponent<Image>().color = {0, 1, 0, 1};
  build();
  ASSERT_EQ(quadCount(), 3u);
  // The colours name the quads: parent, then child, then the cover from the canvas with the higher
  // order.
  EXPECT_EQ(batch.vertices()[0].r, 255);
  EXPECT_EQ(batch.vertices()[6].g, 255);
  EXPECT_EQ(batch.vertices()[12].b, 255);
}

TEST_F(UiBatchTest, ARotatedElementTurnsAboutItsPivot) {
  GameObject& arrow = box("Arrow", {540, 960}, {200, 40});
  arrow.addComponent<Image>();
  arrow.transform().setLocalEulerAngles({0, 0, 90});
  build();
  const Rect r = quadBounds(0);
  // 200 × 40 units are 100 × 20 pixels, and a quarter turn swaps the sides. The centre stays at
  // 270 because the pivot is in the middle.
  EXPECT_NEAR(r.size.x, 20.0f, 1e-3f);
  EXPECT_NEAR(r.size.y, 100.0f, 1e-3f);
  EXPECT_NEAR(r.center().x, 270.0f, 1e-3f);
}

TEST_F(UiBatchTest, ASteadyScreenReusesItsStorage) {
  for (int i = 0; i < 40; ++i) box("B" + std::to_string(i), {20.0f * static_cast<float>(i), 100}, {10, 10}).addComponent<Image>();
  // The first build may allocate; the ones after it must fit into what it left.
  build();
  const UiVertex* storage = batch.vertices().data();
  const std::size_t capacity = batch.vertices().capacity();
  for (int i = 0; i < 5; ++i) build();
  EXPECT_EQ(batch.vertices().data(), storage);
  EXPECT_EQ(batch.vertices().capacity(), capacity);
}

TEST_F(UiBatchTest, AFocusedFieldBlinksACaretAfterItsText) {
  GameObject& fieldObject = box("Name", {540, 960}, {400, 100});
  InputField& field = fieldObject.addComponent<InputField>();
  Text& text = box("Text", {200, 50}, {300, 80}, &fieldObject).addComponent<Text>();  // centred in the field
  text.color = {0, 0, 1, 1};
  field.setTextComponent(&text);
  field.setText("Ann");
  build();
  EXPECT_EQ(quadCount(), 1u) << "no caret without the focus";

  ui.focus(&field);
  struct Case {
    double seconds;
    bool caretShown;
  };
  // These times fit a caret that is on for half a second and off for the next.
  for (const Case c : {Case{0.0, true}, Case{0.6, false}, Case{1.1, true}, Case{1.6, false}}) {
    SCOPED_TRACE(c.seconds);
    build(c.seconds);
    // While shown, the last quad is the caret: after the text, in the text's colour.
    if (!c.caretShown) {
      EXPECT_EQ(quadCount(), 1u);
      continue;
    }
    // Stops here if the caret is missing, before the last quad is taken for it.
    ASSERT_GT(quadCount(), 1u);
    const Rect caret = quadBounds(quadCount() - 1);
    // The field's left edge is at 540 - 200 = 340 units; the text ends at 340 + 200 + 150 = 690,
    // which is 345 pixels.
    EXPECT_NEAR(caret.min.x, 345.0f, 0.01f);  // the text's right end, in pixels
    EXPECT_GE(caret.size.x, 1.0f);
    EXPECT_GT(caret.size.y, 0.0f);
    const UiVertex& v = batch.vertices()[(quadCount() - 1) * 6];
    EXPECT_EQ(v.b, 255);
    EXPECT_EQ(v.r, 0);
    EXPECT_EQ(v.a, 255);
  }

  ui.focus(nullptr);
  // Built at time 0, when a focused field would show its caret, so only the lost focus can hide
  // it.
  build();
  EXPECT_EQ(quadCount(), 1u);
}

}  // namespace
}  // namespace pinrova::testing

// Layout of anchored rectangles, the canvas scaler, layout running only when something changed,
// and moved elements placed again on their own.

#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/layout_element.hpp"
#include "ui_fixture.hpp"

namespace pinrova::testing {
namespace {

// Checks where elements end up, comparing each rectangle's lower-left corner and size within a
// thousandth of a unit. The tests build elements on the fixture's canvas, run frame() to lay them
// out, then read canvasRect() in canvas units, or screenRectOf() for pixels. A second thread
// follows layoutPassCount(), which tells a whole layout pass from a moved element being placed on
// its own. Setters take effect in the rectangles at the next frame(), so each check of a changed
// value has a frame() before it.
void expectRect(const Rect& actual, glm::vec2 min, glm::vec2 size, const std::string& what) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3) << what;
  EXPECT_NEAR(actual.min.y, min.y, 1e-3) << what;
  EXPECT_NEAR(actual.size.x, size.x, 1e-3) << what;
  EXPECT_NEAR(actual.size.y, size.y, 1e-3) << what;
}

// One element and the rectangle expected for it in canvas units, measured from the bottom-left
// corner. The name is also the object's name and is used to find it by path, so it has to be
// unique among the cases.
struct LayoutCase {
  const char* name;
  // Given in the order anchor minimum, anchor maximum, pivot, anchored position, size delta.
  RectSpec rect;
  glm::vec2 min;
  glm::vec2 size;
};

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceAnElementInsideTheCanvas) {
  // Canvas 1080 × 1920 at the reference resolution.
  const LayoutCase cases[] = {
      {"full stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0}, {1080, 1920}},
      {"stretch with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}}, {50, 100}, {980, 1720}},
      {"stretch shifted", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -40}, {0, 0}}, {30, -40}, {1080, 1920}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20}, {100, 50}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {970, 1850}, {100, 50}},
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910}, {200, 100}},
      {"centred, pivot top-left", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {10, -10}, {200, 100}}, {550, 850}, {200, 100}},
      {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}}, {0, 0}, {1080, 150}},
      {"right column, pivot right", {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {300, 0}}, {780, 0}, {300, 1920}},
  };
  // Size is the anchor span times the parent's size plus the size delta; the corner is the anchor
  // point plus the anchored position, less pivot times size. For "centred, pivot top-left" the
  // anchor point is (540, 960), the offset moves it to (550, 950), and pivot (0, 1) takes the
  // height of 100 off y, giving (550, 850). For "stretch with insets" the width is 1080 - 100 =
  // 980, centred on 540, so it starts at 50.
  for (const LayoutCase& c : cases) element(c.name, c.rect);
  frame();
  for (const LayoutCase& c : cases) {
    expectRect(scene.find(std::string("Canvas/") + c.name)->rectTransform()->canvasRect(), c.min, c.size, c.name);
  }
  expectRect(canvasObject->rectTransform()->canvasRect(), {0, 0}, {1080, 1920}, "canvas");
}

TEST_F(LayoutTest, NestedElementsUseTheirParentsUnscaledSizeAndInheritItsScale) {
  // Scaling by 0.5 about the centred pivot turns 400 units into 200 around (540, 960), so the
  // panel starts at (440, 860).
  GameObject& parent = element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
  parent.transform().setLocalScale({0.5f, 0.5f, 1.0f});
  // The size is worked out before scaling, 400 - 40 = 360, and then halved to 180. Taking the
  // panel's scaled 200 as the base would give a wrong inset.
  GameObject& child = element("Inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, &parent);
  GameObject& corner = element("Corner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}}, &child);
  // A plain transform in between passes its parent's rectangle through.
  GameObject& plain = scene.createObject("Plain", &child);
  // The child's top-right corner is at (630, 1050), and this element of 20 units halved to 10
  // hangs inside it, so it starts at (620, 1040).
  GameObject& throughPlain = element("ThroughPlain", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}}, &plain);
  frame();
  expectRect(parent.rectTransform()->canvasRect(), {440, 860}, {200, 200}, "scaled panel");
  expectRect(child.rectTransform()->canvasRect(), {450, 870}, {180, 180}, "stretched child of a scaled panel");
  expectRect(corner.rectTransform()->canvasRect(), {455, 875}, {10, 10}, "corner of the child");
  expectRect(throughPlain.rectTransform()->canvasRect(), {620, 1040}, {10, 10}, "below a plain transform");
}

TEST_F(LayoutTest, NegativeScaleMirrorsIntoAPositiveRectangle) {
  GameObject& flipped = box("Flipped", {100, 100}, {40, 20});
  // The mirror is about the pivot at x = 100, which swaps the left and right edges. They are put
  // back in order, so the size stays positive and the corner is still the minimum.
  flipped.transform().setLocalScale({-1.0f, 1.0f, 1.0f});
  frame();
  expectRect(flipped.rectTransform()->canvasRect(), {80, 90}, {40, 20}, "mirrored");
}

TEST_F(LayoutTest, LayoutElementSizesApplyOnlyToAxesThatAreNotStretched) {
  // The width is 1080 - 100 = 980 whatever the layout element asks for. The preferred height of
  // 300 is centred on y = 960, so the rectangle starts at 810.
  GameObject& message = element("Message", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-100, 50}});
  auto& sizes = message.addComponent<LayoutElement>();
  sizes.setPreferredWidth(10);    // stretched in x: ignored
  sizes.setPreferredHeight(300);  // fixed in y: replaces the 50
  frame();
  expectRect(message.rectTransform()->canvasRect(), {50, 810}, {980, 300}, "preferred height");

  // With the preferred height unset the size delta of 50 counts again, and the minimum raises it
  // to 80: 960 - 40 = 920.
  sizes.setPreferredHeight(LayoutElement::kUnset);
  sizes.setMinHeight(80);
  frame();
  expectRect(message.rectTransform()->canvasRect(), {50, 920}, {980, 80}, "minimum height over the size delta");
}

// A screen in pixels with its match value, and the scale and canvas size expected from them. The
// size is the screen divided by the scale.
struct ScalerCase {
  glm::ivec2 screen;
  float match;
  float scale;
  glm::vec2 size;
};

TEST_F(LayoutTest, CanvasScalerGivesTheScaleFactorAndCanvasSizeForTheScreen) {
  // The scale blends the width and height ratios: match 0 takes the width's, match 1 the height's,
  // and 0.5 the square root of their product. For 768 × 1024 at match 0 the scale is 0.711, so the
  // canvas is 1024 / 0.711 = 1440 units high.
  const ScalerCase cases[] = {
      {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
      {{1080, 1920}, 1.0f, 1.0f, {1080, 1920}},
      {{1440, 2560}, 0.0f, 4.0f / 3.0f, {1080, 1920}},
      {{1440, 2560}, 0.5f, 4.0f / 3.0f, {1080, 1920}},
      {{768, 1024}, 0.0f, 768.0f / 1080.0f, {1080, 1440}},  // width kept
      {{768, 1024}, 1.0f, 1024.0f / 1920.0f, {1440, 1920}},  // height kept
      // sqrt(768/1080 × 1024/1920)
      {{768, 1024}, 0.5f, 0.6158403f, {768 / 0.6158403f, 1024 / 0.6158403f}},
  };
  for (const ScalerCase& c : cases) {
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                             std::to_string(c.match);
    // The bare calculation is checked apart from the canvas, so a wrong formula can be told from a
    // canvas that did not take up the new settings.
    const CanvasScale pure = canvasScaleFor(glm::vec2(c.screen), Canvas::kDefaultReferenceResolution, c.match);
    EXPECT_NEAR(pure.scaleFactor, c.scale, 1e-5) << what;

    canvas->setMatchWidthOrHeight(c.match);
    screen = c.screen;
    frame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << what;
    expectRect(canvasObject->rectTransform()->canvasRect(), {0, 0}, c.size, what);
    // Converted back to pixels, the canvas has to fill the screen exactly whatever the scale.
    const auto pixels = ui.screenRectOf(scene, *canvasObject);
    ASSERT_TRUE(pixels.has_value());
    expectRect(*pixels, {0, 0}, glm::vec2(c.screen), what + " in pixels");
  }
}

TEST_F(LayoutTest, PointerPixelsAreConvertedThroughTheCanvasScale) {
  // At 768 × 1024 with match 0.5 one canvas unit is 0.616 pixels: a 100-unit button at the
  // corner covers about 61.6 pixels.
  screen = {768, 1024};
  GameObject& button = element("Corner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
  button.addComponent<Button>();
  frame();
  EXPECT_EQ(ui.hitTest(scene, {60, 60}), &button);
  // 63 pixels are about 102 canvas units, just past the button's edge at 100, while y = 30 is
  // still inside. Only the x axis decides.
  EXPECT_EQ(ui.hitTest(scene, {63, 30}), nullptr);
}

TEST_F(LayoutTest, LayoutRunsOnlyWhenSomethingThatPlacesARectangleChanged) {
  GameObject& panel = box("Panel", {100, 100}, {50, 50});
  GameObject& label = box("Label", {300, 300}, {50, 50});
  RectTransform& rect = *panel.rectTransform();
  frame();
  std::uint64_t expected = ui.layoutPassCount();
  // Runs one frame and compares the running total, so an extra pass shows up at the step that
  // caused it as much as a missing one.
  const auto expectPass = [&](bool laidOut, const char* what) {
    frame();
    if (laidOut) ++expected;
    EXPECT_EQ(ui.layoutPassCount(), expected) << what;
  };

  expectPass(false, "nothing changed");
  // Moving, resizing or scaling an element places it again on its own, without a whole pass.
  rect.setAnchoredPosition({200, 100});
  expectPass(false, "an element moved");
  // 200 less half the width of 50 is 175: the element did move, although no pass was counted.
  EXPECT_NEAR(rect.canvasRect().min.x, 175, 1e-3);

  // Scripts re-set their values every frame; the layout ignores rotation.
  rect.setAnchoredPosition({200, 100});
  rect.setSizeDelta({50, 50});
  panel.transform().setLocalScale({1, 1, 1});
  panel.transform().setLocalEulerAngles({0, 0, 30});
  expectPass(false, "the same values set again, and a turn");

  panel.transform().setLocalScale({2, 1, 1});
  expectPass(false, "an element was scaled");
  EXPECT_NEAR(rect.canvasRect().size.x, 100, 1e-3);
  panel.transform().setLocalScale({1, 1, 1});
  expectPass(false, "and scaled back");
  EXPECT_NEAR(rect.canvasRect().size.x, 50, 1e-3);

  // Adding the component and setting its width fall in the same frame and cost one pass together.
  panel.addComponent<LayoutElement>().setPreferredWidth(80);
  expectPass(true, "a layout element was added");
  EXPECT_NEAR(rect.canvasRect().size.x, 80, 1e-3);

  screen = {1440, 2560};
  expectPass(true, "the screen was resized");
  label.setActive(false);
  expectPass(false, "an object was hidden: it keeps its place");
  canvas->setReferenceResolution({720, 1280});
  expectPass(true, "the scaler changed");

  Scene other("other", &services);
  // The screen size is unchanged, so the switch to another scene is what calls for the pass. It
  // bypasses expectPass because frame() lays out the fixture's own scene.
  ui.layout(other, screen);
  EXPECT_EQ(ui.layoutPassCount(), expected + 1) << "another scene";
}

// Every rectangle of the interface, in scene order.
std::vector<Rect> allRects(const Scene& scene) {
  std::vector<Rect> rects;
  // A lambda cannot name itself, so it is passed in as its own first argument. Parents come before
  // their children, which gives two calls on an unchanged tree the same order and lets their
  // results be compared by index.
  const auto walk = [&](const auto& self, const Transform& t) -> void {
    // An object with a plain transform adds no entry, but its children are still visited.
    if (const RectTransform* rect = t.gameObject().rectTransform()) rects.push_back(rect->canvasRect());
    for (const Transform* child : t.children()) self(self, *child);
  };
  for (const GameObject* root : scene.roots()) walk(walk, root->transform());
  return rects;
}

TEST_F(LayoutTest, AMovedElementEndsWhereAWholePassWouldPutItAndCarriesItsSubtree) {
  GameObject& panel = element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
  panel.transform().setLocalScale({0.5f, 0.5f, 1.0f});
  GameObject& inset = element("Inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, &panel);
  GameObject& plain = scene.createObject("Plain", &inset);
  GameObject& corner = element("Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}}, &plain);
  corner.addComponent<LayoutElement>().setPreferredWidth(30);
  GameObject& loose = scene.createObject("NotOnACanvas", nullptr, true);
  frame();

  // Each change alone and several in one frame, parent and child together, in both orders.
  const std::function<void()> changes[] = {
      [&] { panel.rectTransform()->setAnchoredPosition({120, -60}); },
      [&] { inset.rectTransform()->setSizeDelta({-80, -20}); },
      [&] { corner.transform().setLocalScale({2, 0.5f, 1}); },
      [&] {
        inset.rectTransform()->setPivot({0, 1});
        panel.rectTransform()->setAnchorMin({0.25f, 0.5f});
        corner.rectTransform()->setAnchoredPosition({-5, -5});
      },
      [&] {
        panel.transform().setLocalScale({-1, 1, 1});
        inset.rectTransform()->setAnchorMax({0.5f, 1});
      },
      [&] { loose.rectTransform()->setAnchoredPosition({10, 10}); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    changes[i]();
    const std::uint64_t passes = ui.layoutPassCount();
    frame();
    EXPECT_EQ(ui.layoutPassCount(), passes) << "change " << i;
    // Taken before the forced pass, which then computes the same rectangles afresh to serve as the
    // expected values.
    const std::vector<Rect> moved = allRects(scene);
    canvas->setSortingOrder(canvas->sortingOrder() + 1);  // asks for a whole pass
    frame();
    // Without a real whole pass the loop below would compare the moved rectangles with themselves
    // and prove nothing.
    ASSERT_EQ(ui.layoutPassCount(), passes + 1);
    const std::vector<Rect> whole = allRects(scene);
    ASSERT_EQ(moved.size(), whole.size());
    for (std::size_t r = 0; r < whole.size(); ++r) {
      expectRect(moved[r], whole[r].min, whole[r].size, "change " + std::to_string(i));
    }
  }
  EXPECT_EQ(loose.rectTransform()->canvasRect().size, glm::vec2(0.0f)) << "off the canvas, nothing places it";
}

TEST_F(LayoutTest, AnElementMovedAndThenDestroyedOrTakenOffTheCanvasIsNotPlaced) {
  GameObject& doomed = box("Doomed", {100, 100}, {50, 50});
  GameObject& leaving = box("Leaving", {300, 300}, {50, 50});
  frame();
  const Rect before = leaving.rectTransform()->canvasRect();

  doomed.rectTransform()->setAnchoredPosition({200, 200});
  // The object is freed with its move still pending, so the next frame must not try to place it.
  scene.destroy(doomed);
  scene.processDestroyed();  // freed before any layout sees the move
  leaving.transform().setParent(nullptr);
  leaving.rectTransform()->setAnchoredPosition({400, 400});
  frame();
  EXPECT_TRUE(scene.movedRects().empty());
  leaving.rectTransform()->setAnchoredPosition({500, 500});  // moved after the whole pass that left it out
  frame();
  // Neither move reaches the rectangle: it keeps the values from when the element was still on the
  // canvas, starting at (275, 275).
  expectRect(leaving.rectTransform()->canvasRect(), before.min, before.size, "no longer on a canvas");
}

TEST_F(LayoutTest, BadScalerSettingsAreLoggedAndIgnored) {
  log::Capture capture;
  canvas->setReferenceResolution({0, 1920});
  EXPECT_TRUE(capture.contains("reference resolution"));
  // One bad component rejects the pair as a whole; the valid height of 1920 is not taken on its
  // own.
  EXPECT_EQ(canvas->referenceResolution(), Canvas::kDefaultReferenceResolution);
  canvas->setMatchWidthOrHeight(3.0f);
  // An out-of-range match is clamped instead, so 3 becomes 1.
  EXPECT_EQ(canvas->matchWidthOrHeight(), 1.0f);

  // A zero-sized screen (a minimised window) lays nothing out and hits nothing.
  box("Button", {100, 100}, {50, 50}).addComponent<Button>();
  screen = {0, 0};
  frame();
  EXPECT_EQ(ui.hitTest(scene, {100, 100}), nullptr);
}

}  // namespace
}  // namespace pinrova::testing

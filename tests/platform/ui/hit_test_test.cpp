// Which control a press reaches: the top-most catching element, resolved to its control.

#include <gmock/gmock.h>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

namespace pinrova::testing {
namespace {

// Two overlapping buttons: "Back" first, "Front" later (so on top), overlapping around (150, 150).
class HitTestTest : public UiFixture {
 protected:
  // A box is placed by its centre, so "Back" covers 0 to 200 and "Front" 100 to 300 on both axes,
  // and they share 100 to 200. The final frame() lays the boxes out, since a hit test needs
  // rectangles to search.
  HitTestTest() {
    back = &box("Back", {100, 100}, {200, 200});
    back->addComponent<Image>();
    backButton = &back->addComponent<Button>();
    front = &box("Front", {200, 200}, {200, 200});
    front->addComponent<Image>();
    frontButton = &front->addComponent<Button>();
    // The two arguments differ so that a recorded call tells which button a tap reached: 1 for
    // "Front", 2 for "Back".
    frontButton->onClick.bindings.push_back(binding("setPlayerCount", 1));
    backButton->onClick.bindings.push_back(binding("setPlayerCount", 2));
    frame();
  }

  GameObject* back = nullptr;
  GameObject* front = nullptr;
  Button* backButton = nullptr;
  Button* frontButton = nullptr;
  const glm::vec2 overlap{150, 150};
  const glm::vec2 backOnly{20, 20};
};

TEST_F(HitTestTest, LaterSiblingsAndDeeperChildrenAreOnTop) {
  EXPECT_EQ(ui.hitTest(scene, overlap), front);
  EXPECT_EQ(ui.hitTest(scene, backOnly), back);
  // "Front" ends at 300, so nothing covers this point.
  EXPECT_EQ(ui.hitTest(scene, {500, 500}), nullptr);

  // A button inside "Back" sits above "Back" but still below the later sibling "Front".
  GameObject& inner = box("Inner", {50, 50}, {100, 100}, back);
  // "Inner" covers 0 to 100 and has no Image: a usable button catches presses over its own
  // rectangle.
  inner.addComponent<Button>();
  frame();
  EXPECT_EQ(ui.hitTest(scene, {30, 30}), &inner);
  EXPECT_EQ(ui.hitTest(scene, overlap), front);
}

TEST_F(HitTestTest, AGraphicInsideAButtonSendsThePressToTheButton) {
  // Anchors from 0 to 1 with no size delta spread the label over all of "Front". It has no control
  // of its own, so a press on it resolves to the button above it in the hierarchy.
  GameObject& label = element("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, front);
  label.addComponent<Text>().setText("PLAY");
  frame();
  EXPECT_EQ(ui.hitTest(scene, overlap), front);
}

TEST_F(HitTestTest, InactiveObjectsAreSkipped) {
  // No frame() follows the change, so the hit test has to honour the active flag at once.
  front->setActive(false);
  EXPECT_EQ(ui.hitTest(scene, overlap), back);
  // "Back" keeps its own active flag; hiding its canvas is enough to take it out.
  canvasObject->setActive(false);
  EXPECT_EQ(ui.hitTest(scene, backOnly), nullptr);
}

TEST_F(HitTestTest, CanvasGroupsPassThroughOrDisableTheirControls) {
  CanvasGroup& group = front->addComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(ui.hitTest(scene, overlap), back) << "a group that does not block lets the press through";

  group.blocksRaycasts = true;
  group.interactable = false;
  EXPECT_EQ(ui.hitTest(scene, overlap), nullptr) << "its image still shields what lies beneath";
  tap(overlap);
  EXPECT_TRUE(recorder->calls.empty());

  // A group higher up disables every control below it.
  canvasObject->addComponent<CanvasGroup>().interactable = false;
  group.interactable = true;
  // "Back" is outside the group on "Front", so the group on the canvas alone accounts for this
  // result.
  EXPECT_EQ(ui.hitTest(scene, backOnly), nullptr);
}

TEST_F(HitTestTest, GraphicsThatAreNotRaycastTargetsLetThePressThrough) {
  // The panel covers -50 to 350 and is the latest sibling, so it lies over both buttons at the
  // overlap.
  GameObject& panel = box("Panel", {150, 150}, {400, 400});
  Image& image = panel.addComponent<Image>();
  image.raycastTarget = false;
  frame();
  EXPECT_EQ(ui.hitTest(scene, overlap), front);

  image.raycastTarget = true;
  // The panel catches the press but neither it nor its parents hold a control, so the result is
  // null and not the button beneath.
  EXPECT_EQ(ui.hitTest(scene, overlap), nullptr) << "a raycast-target panel over a button blocks it";
  tap(overlap);
  EXPECT_TRUE(recorder->calls.empty());

  image.setEnabled(false);
  EXPECT_EQ(ui.hitTest(scene, overlap), front) << "a disabled graphic catches nothing";
}

TEST_F(HitTestTest, NonInteractableButtonIsNotClickable) {
  frontButton->interactable = false;
  EXPECT_EQ(ui.hitTest(scene, overlap), nullptr) << "its own image absorbs the press";
  tap(overlap);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(frontButton->state(), SelectionState::Disabled);

  // Without a graphic of its own, a control that cannot be used is not there for the pointer.
  front->getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(ui.hitTest(scene, overlap), back);
  tap(overlap);
  // The single entry carries the argument of "Back", and also shows that the earlier tap on the
  // disabled button left nothing behind.
  EXPECT_THAT(recorder->calls, ::testing::ElementsAre("setPlayerCount 2"));
}

TEST_F(HitTestTest, HigherSortingOrderCanvasWinsOverSceneOrder) {
  // A second canvas earlier in scene order but sorted above covers the same point.
  GameObject& overlay = scene.createObject("Overlay", nullptr, true);
  Canvas& overlayCanvas = overlay.addComponent<Canvas>();
  // The cover stretches over its whole canvas, so it contains the overlap point.
  GameObject& cover = element("Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &overlay);
  cover.addComponent<Button>();
  frame();
  EXPECT_EQ(ui.hitTest(scene, overlap), &cover) << "later root canvas, same order";

  overlay.transform().setAsLastSibling();
  // The last call takes the last place, which leaves "Overlay" before the game's canvas while both
  // sorting orders are still equal.
  canvasObject->transform().setAsLastSibling();
  EXPECT_EQ(ui.hitTest(scene, overlap), front) << "the game's canvas is now later";
  overlayCanvas.setSortingOrder(1);
  EXPECT_EQ(ui.hitTest(scene, overlap), &cover) << "a higher sorting order wins";
}

}  // namespace
}  // namespace pinrova::testing

// Buttons, toggles, sliders, scroll bars and input fields driven through the pointer.

#include <gmock/gmock.h>

#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/scrollbar.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/toggle_group.hpp"
#include "ui_fixture.hpp"

namespace pinrova::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// [SECTION] Buttons

class ButtonTest : public UiFixture {
 protected:
  // Boxes are placed by centre and size, so One covers x 100 to 300 and Two covers x 500 to 700.
  // Their arguments differ so that the recorded call tells which button was clicked.
  ButtonTest() {
    one = &box("One", {200, 200}, {200, 100});
    one->addComponent<Image>();
    one->addComponent<Button>().onClick.bindings.push_back(binding("setPlayerCount", 1));
    two = &box("Two", {600, 200}, {200, 100});
    two->addComponent<Image>();
    two->addComponent<Button>().onClick.bindings.push_back(binding("setPlayerCount", 2));
  }
  // Plain pointers that own nothing: the scene owns the objects, so a test must not use one after
  // destroying its object.
  GameObject* one = nullptr;
  GameObject* two = nullptr;
};

TEST_F(ButtonTest, TapRunsTheBoundMethodWithItsArgument) {
  tap({600, 200});
  EXPECT_THAT(recorder->calls, ElementsAre("setPlayerCount 2"));
  EXPECT_EQ(ui.pressedObject(), nullptr);
}

TEST_F(ButtonTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
  press({200, 200});
  EXPECT_EQ(ui.pressedObject(), one);
  EXPECT_EQ(one->getComponent<Button>()->state(), SelectionState::Pressed);
  // The press stays with One; moving onto Two does not hand it over, so the release finds a
  // different object from the one pressed and clicks neither.
  moveTo({600, 200});
  release({600, 200});
  EXPECT_THAT(recorder->calls, IsEmpty());
  EXPECT_EQ(ui.pressedObject(), nullptr);

  // Leaving and coming back before the release still clicks: only the release point counts.
  press({200, 200});
  moveTo({900, 900});
  moveTo({210, 190});
  release({210, 190});
  EXPECT_THAT(recorder->calls, ElementsAre("setPlayerCount 1"));
}

TEST_F(ButtonTest, AButtonMadeUnusableWhilePressedDoesNotClick) {
  press({200, 200});
  // The button was usable when pressed, so whether it may click has to be checked again at the
  // release.
  one->getComponent<Button>()->interactable = false;
  release({200, 200});
  EXPECT_THAT(recorder->calls, IsEmpty());
}

TEST_F(ButtonTest, DestroyingThePressedButtonReleasesIt) {
  press({200, 200});
  scene.destroy(*one);
  // destroy only marks the object and this call carries it out. The UI must let go of its pressed
  // object here, or the release below would reach a dead one.
  scene.processDestroyed();
  EXPECT_EQ(ui.pressedObject(), nullptr);
  release({200, 200});
  EXPECT_THAT(recorder->calls, IsEmpty());
}

TEST_F(ButtonTest, PressSelectsAControlAndPressingNothingClearsTheSelection) {
  Button& first = *one->getComponent<Button>();
  Button& second = *two->getComponent<Button>();
  first.select();
  EXPECT_TRUE(first.isSelected());
  EXPECT_EQ(first.state(), SelectionState::Selected);
  second.select();
  EXPECT_FALSE(first.isSelected()) << "selection is exclusive";
  EXPECT_EQ(ui.selectedObject(), two);

  tap({200, 200});
  EXPECT_EQ(ui.selectedObject(), one);
  // This point lies outside both buttons. Pressing empty space clears the selection rather than
  // leaving the last one.
  tap({1000, 1800});
  EXPECT_EQ(ui.selectedObject(), nullptr);

  first.select();
  one->setActive(false);
  EXPECT_EQ(ui.selectedObject(), nullptr) << "hiding the selected control deselects it";
}

TEST_F(ButtonTest, CodeListenersRunAfterBindingsAndStopWithTheirOwner) {
  Button& button = *one->getComponent<Button>();
  // The owner ties the listener to a lifetime: once it is destroyed, the callback must not run
  // even though the button lives on.
  auto& owner = scene.createObject("Owner").addComponent<Recorder>();
  int heard = 0;
  button.onClick.addListener(owner, [&] { ++heard; });
  tap({200, 200});
  EXPECT_EQ(heard, 1);
  scene.destroy(owner.gameObject());
  scene.processDestroyed();
  tap({200, 200});
  EXPECT_EQ(heard, 1);
  // The dead owner's listener has been removed from the list, not merely skipped.
  EXPECT_EQ(button.onClick.listenerCount(), 0u);
}

// [SECTION] Toggles

class ToggleTest : public UiFixture {
 protected:
  // Toggles sit at x = 200, 500 and 800 and start outside the group, so tests of a single toggle
  // are free of group rules until joinGroup is called.
  ToggleTest() {
    group = &scene.createObject("Group", canvasObject, true).addComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      GameObject& object = box("Toggle" + std::to_string(i), {200.0f + 300.0f * i, 500}, {200, 200});
      object.addComponent<Image>();
      Toggle& toggle = object.addComponent<Toggle>();
      // `i` is captured by value because the loop variable is gone by the time a listener runs.
      // Entries read like "2 on", in the order the events arrived.
      toggle.onValueChanged.addListener(*recorder, [this, i](bool on) {
        changes.push_back(std::to_string(i) + (on ? " on" : " off"));
      });
      toggles.push_back(&toggle);
    }
  }
  glm::vec2 centre(int i) const { return {200.0f + 300.0f * i, 500}; }
  void joinGroup() {
    for (Toggle* t : toggles) t->setGroup(group);
  }
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, TapFlipsAndChangeEventsRunOnlyOnRealChanges) {
  Toggle& t = *toggles[0];
  tap(centre(0));
  EXPECT_TRUE(t.isOn());
  tap(centre(0));
  EXPECT_FALSE(t.isOn());
  t.setIsOn(false);  // same value: no event
  // Changes the value without telling the listener, which is why two events are expected from
  // three real changes.
  t.setIsOnWithoutNotify(true);
  EXPECT_TRUE(t.isOn());
  EXPECT_THAT(changes, ElementsAre("0 on", "0 off"));
}

TEST_F(ToggleTest, BindingsGetTheToggleValueUnlessTheyCarryTheirOwnArgument) {
  // This binding carries no argument, so it receives the new value. The next one has its own 3 and
  // receives that whichever way the toggle flips.
  toggles[0]->onValueChanged.bindings.push_back(binding("onSpin"));
  toggles[0]->onValueChanged.bindings.push_back(binding("setPlayerCount", 3));
  tap(centre(0));
  tap(centre(0));
  EXPECT_THAT(recorder->calls, ElementsAre("onSpin true", "setPlayerCount 3", "onSpin false", "setPlayerCount 3"));
}

TEST_F(ToggleTest, TurningOneOnInAGroupTurnsTheOthersOffFirst) {
  joinGroup();
  tap(centre(0));
  tap(centre(2));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  // The "0 off" event comes before "2 on", so a listener never hears of a second toggle being on
  // before the first was reported off.
  EXPECT_THAT(changes, ElementsAre("0 on", "0 off", "2 on"));

  changes.clear();
  tap(centre(2));
  EXPECT_TRUE(toggles[2]->isOn()) << "the last toggle on stays on without allowSwitchOff";
  // The rule holds for code as well as for taps: the request is refused and no event is sent.
  toggles[2]->setIsOn(false);
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_THAT(changes, IsEmpty());

  group->allowSwitchOff = true;
  tap(centre(2));
  EXPECT_FALSE(group->anyTogglesOn());
  EXPECT_THAT(changes, ElementsAre("2 off"));
}

TEST_F(ToggleTest, SilentChangesStillKeepTheGroupExclusive) {
  joinGroup();
  toggles[0]->setIsOnWithoutNotify(true);
  toggles[1]->setIsOnWithoutNotify(true);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_THAT(changes, IsEmpty());

  // Joining while on switches the group's other toggles off, silently.
  toggles[2]->setGroup(nullptr);
  toggles[2]->setIsOnWithoutNotify(true);
  toggles[2]->setGroup(group);
  EXPECT_FALSE(toggles[1]->isOn());

  // Unlike the silent calls above, this one notifies, and it clears the last toggle although
  // allowSwitchOff is unset.
  group->setAllTogglesOff();
  EXPECT_FALSE(group->anyTogglesOn());
  EXPECT_THAT(changes, ElementsAre("2 off"));
}

TEST_F(ToggleTest, AGroupOrToggleDestroyedFirstLeavesNoDanglingLink) {
  joinGroup();
  scene.destroy(toggles[1]->gameObject());
  scene.processDestroyed();
  // The link runs both ways. A destroyed toggle must leave the group's list, and a destroyed group
  // must clear the pointer its toggles hold.
  EXPECT_EQ(group->toggles().size(), 2u);
  scene.destroy(group->gameObject());
  scene.processDestroyed();
  EXPECT_EQ(toggles[0]->group(), nullptr);
  tap(centre(0));
  tap(centre(2));
  // Tapping toggle 2 would have switched this one off had the group still applied.
  EXPECT_TRUE(toggles[0]->isOn()) << "no group any more";
}

TEST_F(ToggleTest, CheckMarkIsEnabledExactlyWhileOn) {
  GameObject& mark = box("Mark", {0, 0}, {10, 10}, &toggles[0]->gameObject());
  Image& image = mark.addComponent<Image>();
  // Assigning the graphic brings it into line with the toggle at once, so it is hidden before the
  // first change.
  toggles[0]->setGraphic(&image);
  EXPECT_FALSE(image.enabled());
  tap(centre(0));
  EXPECT_TRUE(image.enabled());
}

// [SECTION] Sliders and scroll bars

class SliderTest : public UiFixture {
 protected:
  SliderTest() {
    // 800 units wide, from x = 140 to 940.
    GameObject& object = box("Slider", {540, 300}, {800, 60});
    slider = &object.addComponent<Slider>();
    // With values from 0 to 10 along 800 units, each 80 units count as 1: x = 340 is 200 units in,
    // which gives 2.5.
    slider->setMaxValue(10);
    slider->onValueChanged.bindings.push_back(binding("onMusic"));
    GameObject& fill = element("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &object);
    slider->setFillRect(fill.rectTransform());
  }
  Slider* slider = nullptr;
};

TEST_F(SliderTest, ValueFollowsPressAndDragAlongTheRectangle) {
  press({340, 300});
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  moveTo({740, 280});
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  // The fill is stretched by its anchors, so its right anchor is the value as a fraction of the
  // range, here 7.5 of 10.
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.75f);
  moveTo({2000, 900});  // past the end, and off the slider: clamped, still dragging
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  moveTo({2100, 900});  // no change, no event
  release({2100, 900});
  moveTo({140, 300});  // released: no longer follows
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  // Three events for three changes: the move beyond the end that left the value at 10 and the move
  // after the release add none.
  EXPECT_THAT(recorder->calls, ElementsAre("onMusic 2.500000", "onMusic 7.500000", "onMusic 10.000000"));
}

TEST_F(SliderTest, WholeNumbersAndDirectionShapeTheValue) {
  slider->setWholeNumbers(true);
  slider->direction = SlideDirection::RightToLeft;
  press({340, 300});  // a quarter from the left = three quarters from the right
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);  // 7.5 rounded
  release({340, 300});

  // Out of range, so it is clamped to 10 without an event. Lowering the maximum below also clamps
  // silently, which leaves the press as the single recorded call.
  slider->setValueWithoutNotify(42.0f);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  slider->setMaxValue(4);
  EXPECT_FLOAT_EQ(slider->value(), 4.0f) << "a lowered bound clamps the value";
  EXPECT_THAT(recorder->calls, ElementsAre("onMusic 8.000000"));
}

TEST_F(SliderTest, ScrollbarMovesWithTheDragRatherThanJumpingToThePress) {
  GameObject& object = box("Bar", {540, 1000}, {1000, 100});
  Scrollbar& bar = object.addComponent<Scrollbar>();
  // The handle takes a fifth of the 1000 units, and the remaining 800 are what a drag from value 0
  // to 1 has to cover.
  bar.setSize(0.2f);  // free length 800 units
  bar.setValueWithoutNotify(0.5f);
  press({900, 1000});
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  // The move is measured from the press point: 200 units left out of 800 is -0.25, taking 0.5 to
  // 0.25. At x = 0 the offset is -900, which would go below zero and is clamped.
  moveTo({700, 1000});
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  moveTo({0, 1000});
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
}

// [SECTION] Input fields

class InputFieldTest : public UiFixture {
 protected:
  InputFieldTest() {
    GameObject& object = box("Name", {540, 800}, {600, 100});
    object.addComponent<Image>();
    field = &object.addComponent<InputField>();
    field->onEndEdit.bindings.push_back(binding("onName"));
    GameObject& label = element("Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &object);
    // The field shows its content through this child label, while the placeholder below is a
    // separate text that is switched off once something has been typed.
    field->setTextComponent(&label.addComponent<Text>());
    GameObject& hint = element("Placeholder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &object);
    field->setPlaceholder(&hint.addComponent<Text>());
  }
  InputField* field = nullptr;
};

TEST_F(InputFieldTest, TapFocusesTypingAppendsAndTappingElsewhereEndsTheEdit) {
  // A false result tells the caller that no field took the text.
  EXPECT_FALSE(ui.typeText("x")) << "nothing focused";
  tap({540, 800});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(ui.typeText("  Ana "));
  EXPECT_TRUE(ui.typeText("é"));
  EXPECT_EQ(field->text(), "  Ana é") << "kept exactly as typed";
  EXPECT_EQ(field->textComponent()->text(), "  Ana é");
  EXPECT_FALSE(field->placeholder()->enabled());
  tap({540, 1500});
  EXPECT_FALSE(field->isFocused());
  // Of the three spaces after "onName", one separates the argument and two are the leading spaces
  // as typed; the edit passes the text on untrimmed.
  EXPECT_THAT(recorder->calls, ElementsAre("onName   Ana é"));
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePointsAndNeverSplitsOne) {
  field->setCharacterLimit(4);
  tap({540, 800});
  ui.typeText("नम");      // 2 code points, 6 bytes
  // Four code points are allowed and two are used, so "ğü" fits and "ş" is dropped. Counting bytes
  // would have refused even the first two letters.
  ui.typeText("ğüş");     // only 2 of these 3 fit
  EXPECT_EQ(field->text(), "नमğü");
  // Removes the whole "ü", both of its bytes, so the text stays valid UTF-8.
  ui.backspace();
  EXPECT_EQ(field->text(), "नमğ");
  // Lowering the limit also cuts text that is already there, from three code points to one.
  field->setCharacterLimit(1);
  EXPECT_EQ(field->text(), "न");
  ui.endEdit();
  EXPECT_THAT(recorder->calls, ElementsAre("onName न"));
}

TEST_F(InputFieldTest, HidingTheFocusedFieldDropsTheFocusSilently) {
  tap({540, 800});
  // Hiding drops the focus without running onEndEdit, unlike a tap elsewhere or endEdit, so a
  // half-typed name is not submitted.
  field->gameObject().setActive(false);
  EXPECT_EQ(ui.focusedField(), nullptr);
  EXPECT_FALSE(ui.typeText("x"));
  EXPECT_THAT(recorder->calls, IsEmpty());
}

}  // namespace
}  // namespace pinrova::testing

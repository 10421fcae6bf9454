/*
 * Binds the interface classes to the names that scene files and the automation driver use. Plain
 * members are bound directly, while values that need checking, redrawing or relinking go through
 * the class's getter and setter, so a write by name keeps the same rules as a call from code.
 * Computed values are given a getter only. For controls with a change event, the value field uses
 * the silent setter and a separate bound method notifies. Everything is entered in the one shared
 * registry, base classes ahead of those that inherit them.
 */
#include "platform/ui/ui_components.hpp"

#include "platform/scene/class_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/scrollbar.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/toggle_group.hpp"

namespace pinrova {

namespace {

// A field reached through a getter and a setter of the class.
template <class F, class T>
void accessor(ClassBinder<T>& binder, std::string name, F (T::*get)() const, void (T::*set)(F)) {
  // T is deduced from the binder and from both member pointers, so they must agree: a getter
  // inherited from a base class has the base's pointer type and does not match. Bind such a member
  // on the base class instead.
  binder.template property<F>(std::move(name), [get](const T& t) { return (t.*get)(); },
                              [set](T& t, F v) { (t.*set)(std::move(v)); });
}

// The same for getters that return a const reference, such as Text::text. F is still the plain
// value type, because the setter takes its argument by value.
template <class F, class T>
void accessor(ClassBinder<T>& binder, std::string name, const F& (T::*get)() const, void (T::*set)(F)) {
  binder.template property<F>(std::move(name), [get](const T& t) { return (t.*get)(); },
                              [set](T& t, F v) { (t.*set)(std::move(v)); });
}

void registerLayout(ClassRegistry& r) {
  auto canvas = r.add<Canvas>("Canvas", false);
  accessor(canvas, "referenceResolution", &Canvas::referenceResolution, &Canvas::setReferenceResolution);
  accessor(canvas, "matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::setMatchWidthOrHeight);
  accessor(canvas, "sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder);
  // The layout pass works the scale out from the screen size and the two settings above, so there
  // is no setter to bind.
  canvas.property<float>("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); }, {});

  auto group = r.add<CanvasGroup>("CanvasGroup", false);
  accessor(group, "alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha);
  group.field("interactable", &CanvasGroup::interactable).field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

  auto element = r.add<LayoutElement>("LayoutElement", false);
  accessor(element, "preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::setPreferredWidth);
  accessor(element, "preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::setPreferredHeight);
  accessor(element, "minWidth", &LayoutElement::minWidth, &LayoutElement::setMinWidth);
  accessor(element, "minHeight", &LayoutElement::minHeight, &LayoutElement::setMinHeight);
}

void registerGraphics(ClassRegistry& r) {
  // Registered ahead of Text, Image and RawImage, which take color and raycastTarget from it
  // through inherits.
  r.add<Graphic>("Graphic", false).field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);

  auto text = r.add<Text>("Text", false).inherits<Graphic>();
  accessor(text, "text", &Text::text, &Text::setText);
  // A size of zero or less written by name is logged and dropped by the setter, so the earlier
  // size stays.
  accessor(text, "fontSize", &Text::fontSize, &Text::setFontSize);
  accessor(text, "alignment", &Text::alignment, &Text::setAlignment);
  accessor(text, "bestFit", &Text::bestFit, &Text::setBestFit);
  // The two limits are not compared with each other, so they can be written in either order.
  accessor(text, "minFontSize", &Text::minFontSize, &Text::setMinFontSize);
  accessor(text, "maxFontSize", &Text::maxFontSize, &Text::setMaxFontSize);
  // Both preferred sizes are measured on every read. Without a text measurer a read logs an error
  // and gives 0, and the height wraps at the width from the last layout.
  text.property<float>("preferredWidth", [](const Text& t) { return t.preferredWidth(); }, {});
  text.property<float>("preferredHeight", [](const Text& t) { return t.preferredHeight(); }, {});

  auto image = r.add<Image>("Image", false).inherits<Graphic>();
  image.field("sprite", &Image::sprite).field("type", &Image::type).field("fillMethod", &Image::fillMethod);
  // Scene files name a component's class with "type", so they set the image's kind under this name.
  image.field("imageType", &Image::type);
  accessor(image, "fillAmount", &Image::fillAmount, &Image::setFillAmount);

  r.add<RawImage>("RawImage", false)
      .inherits<Graphic>()
      .field("texture", &RawImage::texture)
      .field("uvRect", &RawImage::uvRect);
}

void registerControls(ClassRegistry& r) {
  // Holds what the controls below share through inherits, so the names listed here need no
  // repeating there. Selection is read through "selected" and requested by calling "select".
  r.add<Selectable>("Selectable", false)
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("selectedColor", &Selectable::selectedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .property<bool>("selected", [](const Selectable& s) { return s.isSelected(); }, {})
      .method("select", &Selectable::select);

  r.add<Button>("Button", false).inherits<Selectable>().field("onClick", &Button::onClick).method("click", &Button::click);

  auto toggle = r.add<Toggle>("Toggle", false).inherits<Selectable>();
  // As a field, the event is its list of bindings; handlers added in code are not part of it and
  // stay when the list is written.
  toggle.field("onValueChanged", &Toggle::onValueChanged).method("setIsOn", &Toggle::setIsOn);
  // Silent for the whole group: others switched off by this write run no events either. Writing
  // false to the only toggle on still has no effect unless the group allows it.
  accessor(toggle, "isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify);
  // Group and isOn may be written in either order, since both setters switch the others off when
  // this toggle is on. If several toggles of a group are written as on, the last one written stays
  // on.
  accessor(toggle, "group", &Toggle::group, &Toggle::setGroup);
  accessor(toggle, "graphic", &Toggle::graphic, &Toggle::setGraphic);

  r.add<ToggleGroup>("ToggleGroup", false)
      .field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .method("setAllTogglesOff", &ToggleGroup::setAllTogglesOff);

  auto slider = r.add<Slider>("Slider", false).inherits<Selectable>();
  slider.field("onValueChanged", &Slider::onValueChanged)
      .field("direction", &Slider::direction)
      .method("setValue", &Slider::setValue);
  accessor(slider, "minValue", &Slider::minValue, &Slider::setMinValue);
  accessor(slider, "maxValue", &Slider::maxValue, &Slider::setMaxValue);
  accessor(slider, "wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers);
  // Clamped to the bounds in force at the time of the write. With the default range 0..1, writing
  // 5 and then a maxValue of 10 leaves 1, while writing the maximum first gives 5.
  accessor(slider, "value", &Slider::value, &Slider::setValueWithoutNotify);
  // Assigning either part places it at the current value at once, without waiting for the next
  // change.
  accessor(slider, "fillRect", &Slider::fillRect, &Slider::setFillRect);
  accessor(slider, "handleRect", &Slider::handleRect, &Slider::setHandleRect);

  auto scrollbar = r.add<Scrollbar>("Scrollbar", false).inherits<Selectable>();
  scrollbar.field("onValueChanged", &Scrollbar::onValueChanged)
      .field("direction", &Scrollbar::direction)
      .method("setValue", &Scrollbar::setValue);
  // Follows the slider's split: the field writes silently, and the bound method "setValue" is the
  // other way in.
  accessor(scrollbar, "value", &Scrollbar::value, &Scrollbar::setValueWithoutNotify);
  accessor(scrollbar, "size", &Scrollbar::size, &Scrollbar::setSize);
  accessor(scrollbar, "handleRect", &Scrollbar::handleRect, &Scrollbar::setHandleRect);

  auto input = r.add<InputField>("InputField", false).inherits<Selectable>();
  input.field("onEndEdit", &InputField::onEndEdit);
  accessor(input, "text", &InputField::text, &InputField::setText);
  accessor(input, "characterLimit", &InputField::characterLimit, &InputField::setCharacterLimit);
  accessor(input, "textComponent", &InputField::textComponent, &InputField::setTextComponent);
  accessor(input, "placeholder", &InputField::placeholder, &InputField::setPlaceholder);
  // Read only, because focus belongs to the UiSystem, which holds at most one focused field and
  // ends its edit before moving on.
  input.property<bool>("isFocused", [](const InputField& f) { return f.isFocused(); }, {});
}

}  // namespace

// Call this before building scenes that name these components. The check on Canvas stands for the
// whole set, so Canvas has to remain among the classes registered here; otherwise a second call
// would register them all again.
void registerUiComponents() {
  ClassRegistry& r = ClassRegistry::instance();
  // Registering again would replace the class tables that live components point at.
  if (r.find<Canvas>()) return;
  registerLayout(r);
  registerGraphics(r);
  registerControls(r);
}

}  // namespace pinrova

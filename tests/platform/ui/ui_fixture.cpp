/*
 * Builds a small interface scene and drives it one frame at a time. The constructor registers the
 * component classes before it creates objects that use them, and points the services at the
 * fixture's own measurer and interface system. The pointer helpers queue their events first and
 * then call frame(), which handles them.
 */
#include "ui_fixture.hpp"

#include "platform/scene/class_registry.hpp"
#include "platform/ui/ui_components.hpp"

namespace pinrova::testing {

void registerUiTestClasses() {
  registerUiComponents();
  ClassRegistry& r = ClassRegistry::instance();
  // The registry is shared by the whole process and each fixture calls this, so `Recorder` is
  // added only the first time.
  if (r.find<Recorder>()) return;
  r.add<Recorder>("uiTestRecorder")
      .method("setPlayerCount", &Recorder::setPlayerCount)
      .method("onSpin", &Recorder::onSpin)
      .method("onMusic", &Recorder::onMusic)
      .method("onName", &Recorder::onName);
}

UiFixture::UiFixture() {
  log::setEchoToStderr(false);
  registerUiTestClasses();
  services.text = &measurer;
  services.ui = &ui;
  canvasObject = &scene.createObject("Canvas", nullptr, true);
  canvas = &canvasObject->addComponent<Canvas>();
  recorder = &scene.createObject("Controller").addComponent<Recorder>();
}

UiFixture::~UiFixture() { log::setEchoToStderr(true); }

GameObject& UiFixture::element(const std::string& name, const RectSpec& spec, GameObject* parent) {
  GameObject& object = scene.createObject(name, parent ? parent : canvasObject, true);
  RectTransform& rect = *object.rectTransform();
  rect.setAnchorMin(spec.anchorMin);
  rect.setAnchorMax(spec.anchorMax);
  rect.setPivot(spec.pivot);
  rect.setAnchoredPosition(spec.anchoredPosition);
  rect.setSizeDelta(spec.sizeDelta);
  return object;
}

GameObject& UiFixture::box(const std::string& name, glm::vec2 center, glm::vec2 size, GameObject* parent) {
  // Both anchors sit on the parent's bottom-left corner, so the anchored position is the centre
  // and the size delta is the full size.
  return element(name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, center, size}, parent);
}

MethodBinding UiFixture::binding(const std::string& method, MethodArg arg) {
  return {&recorder->gameObject(), "uiTestRecorder", method, std::move(arg)};
}

void UiFixture::frame() {
  // Layout comes before the pointer, so a press meets elements where this frame put them.
  input.beginFrame();
  ui.layout(scene, screen);
  ui.processPointer(scene, input, screen);
}

void UiFixture::tap(glm::vec2 p) {
  // Both edges are queued before a single frame, so the tap begins and ends within it, unlike
  // press() followed by release().
  input.pushPointerDown(p);
  input.pushPointerUp(p);
  frame();
}

void UiFixture::press(glm::vec2 p) {
  input.pushPointerDown(p);
  frame();
}

void UiFixture::moveTo(glm::vec2 p) {
  input.pushPointerMove(p);
  frame();
}

void UiFixture::release(glm::vec2 p) {
  input.pushPointerUp(p);
  frame();
}

}  // namespace pinrova::testing

#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/input/input_state.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/exact_component.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/selectable.hpp"

namespace pinrova {

namespace {

// [SECTION] Layout

// The element's size in its own units: what its anchors and size delta give, with a layout
// element's sizes on the axes that are not stretched.
glm::vec2 elementSize(const RectTransform& rect, glm::vec2 parentSize) {
  glm::vec2 size = (rect.anchorMax() - rect.anchorMin()) * parentSize + rect.sizeDelta();
  const LayoutElement* element = exactComponent<LayoutElement>(rect.gameObject());
  if (!element || !element->enabled()) return size;
  const glm::vec2 preferred{element->preferredWidth(), element->preferredHeight()};
  const glm::vec2 minimum{element->minWidth(), element->minHeight()};
  for (int axis = 0; axis < 2; ++axis) {
    if (rect.anchorMin()[axis] != rect.anchorMax()[axis]) continue;
    if (preferred[axis] >= 0.0f) size[axis] = preferred[axis];
    if (minimum[axis] >= 0.0f) size[axis] = std::max(size[axis], minimum[axis]);
  }
  return size;
}

void placeElement(RectTransform& rect, const RectTransform::LayoutInput& input);

// Places the rectangles below `parent`; `input` is what the parent gives its children.
void layoutChildren(const Transform& parent, const RectTransform::LayoutInput& input) {
  for (Transform* child : parent.children()) {
    if (RectTransform* rect = child->gameObject().rectTransform()) {
      placeElement(*rect, input);
    } else {
      layoutChildren(*child, input);
    }
  }
}

// Places `rect` and everything below it, and remembers `input` so that it can be placed again
// on its own when only it moves.
void placeElement(RectTransform& rect, const RectTransform::LayoutInput& input) {
  rect.setLayoutInput(input);
  const glm::vec2 size = elementSize(rect, input.parentLocal.size);
  const Rect local{-rect.pivot() * size, size};
  const glm::vec2 pivot = input.parentPivot + input.parentScale * rect.pivotInParent(input.parentLocal);
  const glm::vec2 scale = input.parentScale * glm::vec2(rect.localScale());
  Rect onCanvas{pivot + local.min * scale, local.size * scale};
  for (int axis = 0; axis < 2; ++axis) {
    if (onCanvas.size[axis] < 0.0f) {  // mirrored by a negative scale
      onCanvas.min[axis] += onCanvas.size[axis];
      onCanvas.size[axis] = -onCanvas.size[axis];
    }
  }
  rect.setCanvasRect(onCanvas);
  layoutChildren(rect, {local, pivot, scale, input.pass});
}

// Tells whole passes apart across every UiSystem, so that an element placed by an older pass
// (one no longer on a canvas) is never taken for a placed one.
std::uint64_t nextPassSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

// [SECTION] Hit testing

// Depth first, top-most first (children before their parent, later siblings before earlier ones).
// Stores the first element that catches `point` and returns true.
bool findTopmost(GameObject& object, glm::vec2 point, bool groupsInteractable, GameObject*& outHit) {
  if (!object.activeSelf() || object.isDestroyed()) return false;
  bool raycastGraphic = false;
  bool control = false;
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
      if (!group->blocksRaycasts) return false;
      if (!group->interactable) groupsInteractable = false;
    } else if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) {
      raycastGraphic = raycastGraphic || graphic->raycastTarget;
    } else if (const auto* selectable = dynamic_cast<const Selectable*>(c.get())) {
      control = control || selectable->interactable;
    }
  }
  const auto& children = object.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (findTopmost((*it)->gameObject(), point, groupsInteractable, outHit)) return true;
  }
  if (!raycastGraphic && !(control && groupsInteractable)) return false;
  const RectTransform* rect = object.rectTransform();
  if (!rect || !rect->canvasRect().contains(point)) return false;
  outHit = &object;
  return true;
}

// The control that handles events of `object`: its own or its nearest ancestor's.
Selectable* handlerOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) return s;
    }
  }
  return nullptr;
}

}  // namespace

UiSystem::~UiSystem() {
  for (Selectable* s : {pressed_, selected_, focused_}) {
    if (s) s->heldBy_ = nullptr;
  }
}

// [SECTION] Layout

UiSystem::LayoutKey UiSystem::keyFor(const Scene& scene, glm::ivec2 screen) {
  const auto& roots = scene.roots();
  return {&scene, roots.empty() ? 0 : roots.front()->instanceId(), scene.layoutVersion(), screen};
}

void UiSystem::layout(Scene& scene, glm::ivec2 screenPixels) { ensureLayout(scene, screenPixels); }

bool UiSystem::ensureLayout(Scene& scene, glm::ivec2 screenPixels) {
  if (screenPixels.x <= 0 || screenPixels.y <= 0) {
    // No screen to lay out for (a minimised window); forget the old layout rather than trust it.
    canvases_.clear();
    lastKey_ = {};
    return false;
  }
  const LayoutKey key = keyFor(scene, screenPixels);
  if (key == lastKey_) {
    // Only elements moved: each is placed again from what its parent gave it last time. One
    // that the last whole pass did not reach is on no canvas, and placing it means nothing.
    for (RectTransform* rect : scene.movedRects()) {
      if (rect->layoutInput().pass == passSerial_) placeElement(*rect, rect->layoutInput());
    }
    scene.clearMovedRects();
    return true;
  }
  lastKey_ = key;
  ++layoutPasses_;
  passSerial_ = nextPassSerial();
  scene.clearMovedRects();
  canvases_.clear();
  for (GameObject* root : scene.roots()) collectCanvases(root->transform());
  sortCanvases();
  for (Canvas* canvas : canvases_) layoutCanvas(*canvas, glm::vec2(screenPixels));
  return true;
}

void UiSystem::sortCanvases() {
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer; there are a handful.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    std::size_t j = i;
    for (; j > 0 && canvases_[j - 1]->sortingOrder() > canvas->sortingOrder(); --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = canvas;
  }
}

void UiSystem::collectCanvases(Transform& transform) {
  if (Canvas* canvas = exactComponent<Canvas>(transform.gameObject())) {
    canvases_.push_back(canvas);
    return;
  }
  for (Transform* child : transform.children()) collectCanvases(*child);
}

void UiSystem::layoutCanvas(Canvas& canvas, glm::vec2 screenPixels) {
  canvas.scale_ = canvasScaleFor(screenPixels, canvas.referenceResolution(), canvas.matchWidthOrHeight());
  const glm::vec2 size = canvas.scale_.size;
  glm::vec2 pivot(0.5f);
  if (RectTransform* rect = canvas.gameObject().rectTransform()) {
    pivot = rect->pivot();
    rect->setCanvasRect({glm::vec2(0.0f), size});
  }
  layoutChildren(canvas.transform(), {Rect{-pivot * size, size}, pivot * size, glm::vec2(1.0f), passSerial_});
}

// [SECTION] Hit testing

GameObject* UiSystem::hitTest(Scene& scene, glm::vec2 screenPixels) {
  if (!ensureLayout(scene, lastKey_.screen)) return nullptr;
  glm::vec2 canvasPoint;
  float scale = 1.0f;
  Selectable* control = controlAt(screenPixels, canvasPoint, scale);
  return control ? &control->gameObject() : nullptr;
}

Selectable* UiSystem::controlAt(glm::vec2 screenPixels, glm::vec2& outCanvasPoint, float& outScale) {
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas& canvas = **it;
    if (!canvas.isActiveAndEnabled() || canvas.gameObject().isDestroyed() || canvas.scaleFactor() <= 0.0f) continue;
    const glm::vec2 point = screenPixels / canvas.scaleFactor();
    GameObject* hit = nullptr;
    if (!findTopmost(canvas.gameObject(), point, true, hit)) continue;
    Selectable* control = handlerOf(*hit);
    if (!control || !control->isInteractable()) return nullptr;
    outCanvasPoint = point;
    outScale = canvas.scaleFactor();
    return control;
  }
  return nullptr;
}

std::optional<Rect> UiSystem::screenRectOf(Scene& scene, const GameObject& object) {
  if (!ensureLayout(scene, lastKey_.screen)) return std::nullopt;
  const RectTransform* rect = object.rectTransform();
  const Canvas* canvas = rootCanvasOf(object);
  if (!rect || !canvas) return std::nullopt;
  const float scale = canvas->scaleFactor();
  return Rect{rect->canvasRect().min * scale, rect->canvasRect().size * scale};
}

// [SECTION] Pointer

void UiSystem::processPointer(Scene& scene, const InputState& input, glm::ivec2 screenPixels) {
  if (!input.pointerDown() && !input.pointerUp() && !pressed_) return;
  if (!ensureLayout(scene, screenPixels)) return;
  if (input.pointerDown()) press(input.pointerDownPosition());
  if (pressed_ && (input.pointerHeld() || input.pointerUp())) {
    pressed_->onPointerDrag(*this, input.pointerPosition() / pressedScale_);
  }
  if (input.pointerUp()) release(input.pointerPosition());
}

void UiSystem::press(glm::vec2 screenPixels) {
  glm::vec2 canvasPoint;
  float scale = 1.0f;
  Selectable* target = controlAt(screenPixels, canvasPoint, scale);
  if (focused_ && focused_ != target) {
    // The end-edit handler may change the interface; look again afterwards.
    endEdit();
    target = controlAt(screenPixels, canvasPoint, scale);
  }
  setSelected(target);
  setSlot(pressed_, target);
  if (!target) return;
  pressedScale_ = scale;
  target->onPointerDown(*this, canvasPoint);
}

void UiSystem::release(glm::vec2 screenPixels) {
  Selectable* pressed = pressed_;
  setSlot(pressed_, nullptr);
  if (!pressed) return;
  glm::vec2 canvasPoint;
  float scale = 1.0f;
  if (controlAt(screenPixels, canvasPoint, scale) == pressed) pressed->onPointerClick(*this);
}

// [SECTION] Pressed, selected, focused

GameObject* UiSystem::pressedObject() const { return pressed_ ? &pressed_->gameObject() : nullptr; }

GameObject* UiSystem::selectedObject() const { return selected_ ? &selected_->gameObject() : nullptr; }

void UiSystem::setSelected(Selectable* selectable) { setSlot(selected_, selectable); }

InputField* UiSystem::focusedField() const { return static_cast<InputField*>(focused_); }

void UiSystem::focus(InputField* field) {
  if (focused_ == field) return;
  endEdit();
  setSlot(focused_, field);
}

bool UiSystem::typeText(const std::string& text) {
  InputField* field = focusedField();
  if (!field || !field->isInteractable()) return false;
  field->appendText(text);
  return true;
}

bool UiSystem::backspace() {
  InputField* field = focusedField();
  if (!field || !field->isInteractable()) return false;
  field->deleteLastCharacter();
  return true;
}

void UiSystem::endEdit() {
  InputField* field = focusedField();
  if (!field) return;
  setSlot(focused_, nullptr);
  field->onEndEdit.invoke(field->scene(), field->text());
}

void UiSystem::setSlot(Selectable*& slot, Selectable* value) {
  Selectable* old = slot;
  slot = value;
  if (value) value->heldBy_ = this;
  if (old && old != value && !holds(old)) old->heldBy_ = nullptr;
}

void UiSystem::forget(Selectable& s) {
  if (pressed_ == &s) pressed_ = nullptr;
  if (selected_ == &s) selected_ = nullptr;
  if (focused_ == &s) focused_ = nullptr;
  s.heldBy_ = nullptr;
}

}  // namespace pinrova

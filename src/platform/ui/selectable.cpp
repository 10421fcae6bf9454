/*
 * Works out a control's state and tint from its own switches, the canvas groups above it and the
 * UiSystem holding it. Pressed and selected are not stored here but read by comparing the control
 * with that system's pointers, so a control that no system holds is neither.
 */
#include "platform/ui/selectable.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/ui_system.hpp"

namespace pinrova {

Selectable::~Selectable() {
  // The system refers to the control by plain pointer, so it must be told before the control goes.
  if (heldBy_) heldBy_->forget(*this);
}

bool Selectable::isInteractable() const {
  return interactable && enabled() && attached() && groupsAllowInteraction(gameObject());
}

void Selectable::select() {
  UiSystem* ui = attached() ? services().ui : nullptr;
  if (!ui) {
    log::error("{} '{}': no interface system to select it in", className(), attached() ? gameObject().path() : "?");
    return;
  }
  ui->setSelected(this);
}

bool Selectable::isSelected() const { return heldBy_ && heldBy_->selected_ == this; }

bool Selectable::isPressed() const { return heldBy_ && heldBy_->pressed_ == this; }

SelectionState Selectable::state() const {
  // The order sets precedence: a disabled control shows as Disabled even while pressed, and
  // Pressed wins over Selected.
  if (!isInteractable()) return SelectionState::Disabled;
  if (isPressed()) return SelectionState::Pressed;
  if (isSelected()) return SelectionState::Selected;
  return SelectionState::Normal;
}

glm::vec4 Selectable::stateColor() const {
  switch (state()) {
    case SelectionState::Normal: return normalColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Selected: return selectedColor;
    case SelectionState::Disabled: return disabledColor;
  }
  return normalColor;
}

void Selectable::onHidden() {
  if (heldBy_) heldBy_->forget(*this);
}

}  // namespace pinrova

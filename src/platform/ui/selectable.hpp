#pragma once
// The base of every control (button, toggle, slider, scroll bar, input field): whether it can be
// used, whether it is pressed or selected, and the tint its target graphic gets for that state.
//
// Pressed, selected and focused are held by the UiSystem, one control each; a control that is
// hidden or destroyed lets go of all three.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.hpp"
#include "platform/ui/graphic.hpp"

namespace pinrova {

class UiSystem;

enum class SelectionState { Normal, Pressed, Selected, Disabled };

class Selectable : public Component {
 public:
  ~Selectable() override;

  bool interactable = true;
  // The graphic the renderer tints by state; null tints nothing.
  Graphic* targetGraphic = nullptr;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Its own flag, its component enabled, and every canvas group above allowing interaction.
  bool isInteractable() const;
  // Makes this the selected control (highlighted), deselecting the previous one.
  void select();
  bool isSelected() const;
  bool isPressed() const;
  SelectionState state() const;
  glm::vec4 stateColor() const;

  void onHidden() override;

 protected:
  Selectable() = default;

  // Pointer events from the UiSystem, in canvas units. A click is a press and a release on the
  // same interactable control.
  virtual void onPointerDown(UiSystem&, glm::vec2 /*canvasPoint*/) {}
  virtual void onPointerDrag(UiSystem&, glm::vec2 /*canvasPoint*/) {}
  virtual void onPointerClick(UiSystem&) {}
  UiSystem* holder() const { return heldBy_; }

 private:
  friend class UiSystem;
  UiSystem* heldBy_ = nullptr;  // the system holding this as pressed, selected or focused
};

}  // namespace pinrova

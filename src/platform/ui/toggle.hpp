#pragma once
// An on/off switch. A tap flips it; its change event runs with the new value, and only when the
// value really changes (setting the same value again does nothing, so a handler that sets its
// own toggle cannot loop). Fields written by name (scene files, the automation driver's "set")
// change the value silently, as setIsOnWithoutNotify does; the bound method "setIsOn" notifies.
//
// In a group, turning this on turns the others off first (their events run before this one's);
// without the group's allowSwitchOff, turning off the only toggle on leaves it on.

#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_event.hpp"

namespace pinrova {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  ~Toggle() override;

  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  void setIsOnWithoutNotify(bool on) { set(on, false); }

  ToggleGroup* group() const { return group_; }
  // Joining a group while on turns the group's other toggles off silently.
  void setGroup(ToggleGroup* group);
  // The check mark: enabled exactly while the toggle is on.
  Graphic* graphic() const { return graphic_; }
  void setGraphic(Graphic* graphic);

 protected:
  void onPointerClick(UiSystem&) override { setIsOn(!isOn_); }

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic();

  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
  Graphic* graphic_ = nullptr;
};

}  // namespace pinrova

#pragma once
// A button: a tap (press and release on it while it is interactable) runs its click event.

#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_event.hpp"

namespace pinrova {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Runs the click event now, as a tap does; whether the button is interactable is the caller's
  // business.
  void click();

 protected:
  void onPointerClick(UiSystem&) override { click(); }
};

}  // namespace pinrova

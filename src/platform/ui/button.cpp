/*
 * Runs a button's click event, provided it is attached.
 */
#include "platform/ui/button.hpp"

namespace pinrova {

void Button::click() {
  if (attached()) onClick.invoke(scene());
}

}  // namespace pinrova

#pragma once

namespace pinrova {

// Registers Transform and RectTransform in the binding table, so scripts and the automation
// driver can read and move objects by name.
void registerSceneComponents();

}  // namespace pinrova

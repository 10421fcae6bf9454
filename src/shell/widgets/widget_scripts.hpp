#pragma once
// Registers the interface widgets and the message box for scene files.

namespace pinrova {

void registerWidgetScripts();

}  // namespace pinrova

#pragma once
// The lane's mirror and the decorative scripts: DiffuseReflection, cameracontrol, rotate,
// rotateObject and ScreenshotCapture.

namespace pinrova {

// Adds them to the binding table, so scene files can place them.
void registerDecorScripts();

}  // namespace pinrova

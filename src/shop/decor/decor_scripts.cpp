/*
 * Enters the shop's decor scripts in the shared class registry, each under a string name with the
 * fields and methods that can be reached by name. The strings are separate from the C++
 * identifiers, so renaming a member leaves its registered name as it was, while changing a string
 * breaks whatever looks it up.
 */
#include "shop/decor/decor_scripts.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/transform.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/ui/canvas.hpp"
#include "shop/decor/camera_control.hpp"
#include "shop/decor/diffuse_reflection.hpp"
#include "shop/decor/rotate.hpp"
#include "shop/decor/rotate_object.hpp"
#include "shop/decor/screenshot_capture.hpp"

namespace pinrova {

void registerDecorScripts() {
  ClassRegistry& r = ClassRegistry::instance();
  // s_InsideRendering goes in as a static field because it belongs to the class, so reading it
  // needs no instance.
  r.add<DiffuseReflection>("DiffuseReflection")
      .field("m_DisablePixelLights", &DiffuseReflection::m_DisablePixelLights)
      .field("m_TextureSize", &DiffuseReflection::m_TextureSize)
      .field("m_ClipPlaneOffset", &DiffuseReflection::m_ClipPlaneOffset)
      .field("m_ReflectLayers", &DiffuseReflection::m_ReflectLayers)
      .field("m_OldReflectionTextureSize", &DiffuseReflection::m_OldReflectionTextureSize)
      .staticField("s_InsideRendering", &DiffuseReflection::s_InsideRendering);
  // The three switching methods are registered so that they can be called by name. The chosen
  // camera is not, and is reached only through drawingCamera().
  r.add<cameracontrol>("cameracontrol")
      .field("canvas", &cameracontrol::canvas)
      .field("cameras", &cameracontrol::cameras)
      .field("cm", &cameracontrol::cm)
      .field("sc", &cameracontrol::sc)
      .method("SwitchToCamera", &cameracontrol::SwitchToCamera)
      .method("BackCamera", &cameracontrol::BackCamera)
      .method("SwitchToNextCamera", &cameracontrol::SwitchToNextCamera);
  r.add<rotate>("rotate")
      .field("rotationSpeed", &rotate::rotationSpeed)
      .field("rotationAmount", &rotate::rotationAmount)
      .field("isRotating", &rotate::isRotating);
  // A separate class from rotate above, with its own fields; the two names differ only in their
  // ending.
  r.add<rotateObject>("rotateObject")
      .field("thisTransform", &rotateObject::thisTransform)
      .field("rotationDir", &rotateObject::rotationDir);
  r.add<ScreenshotCapture>("ScreenshotCapture")
      .field("width", &ScreenshotCapture::width)
      .field("height", &ScreenshotCapture::height)
      .field("fileName", &ScreenshotCapture::fileName);
}

}  // namespace pinrova

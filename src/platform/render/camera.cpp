#include "platform/render/camera.hpp"

#include "platform/scene/class_registry.hpp"

namespace pinrova {

void registerRenderComponents() {
  ClassRegistry::instance()
      .add<Camera>("Camera", false)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("cullingMask", &Camera::cullingMask)
      .field("depth", &Camera::depth)
      .field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace pinrova

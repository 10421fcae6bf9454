/*
 * Each button method records a drawing camera and then switches the object groups. The two steps
 * are independent: if the camera is missing, the error is logged, the earlier choice stays, and
 * the groups still change.
 */
#include "shop/decor/camera_control.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

void cameracontrol::SwitchToCamera() {
  drawInterfaceWith(2);
  show(sc, true);
  show(cm, false);
}

void cameracontrol::BackCamera() {
  drawInterfaceWith(0);
  show(sc, false);
  show(cm, true);
}

void cameracontrol::SwitchToNextCamera() {
  drawInterfaceWith(2);
  show(cm, false);
}

void cameracontrol::drawInterfaceWith(std::size_t index) {
  if (index >= cameras.size() || !cameras[index]) {
    log::error("cameracontrol on '{}': no camera {} in its list of {}", gameObject().path(), index, cameras.size());
    return;
  }
  if (!canvas) log::error("cameracontrol on '{}': no canvas to draw with camera {}", gameObject().path(), index);
  drawingCamera_ = cameras[index];
}

void cameracontrol::show(GameObject* group, bool shown) {
  // A group left unset in the scene is skipped silently.
  if (group) group->setActive(shown);
}

}  // namespace pinrova

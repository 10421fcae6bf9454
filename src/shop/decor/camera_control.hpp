#pragma once
// Buttons that switch the camera the interface is drawn with between cameras[0] and cameras[2],
// swapping the object group `cm` (shown with camera 0) and `sc` (shown with camera 2).
//
// The interface is drawn over the whole screen whatever camera is chosen, so the choice is kept
// here (drawingCamera) and what the player sees change is the swap of the two groups.

#include <vector>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Camera;
class Canvas;
class GameObject;

class cameracontrol : public Behaviour {
 public:
  Canvas* canvas = nullptr;      // the interface whose drawing camera is switched
  std::vector<Camera*> cameras;  // at least three; entries 0 and 2 are used
  GameObject* cm = nullptr;      // shown with camera 0
  GameObject* sc = nullptr;      // shown with camera 2

  // Camera 2; shows `sc`, hides `cm`.
  void SwitchToCamera();
  // Camera 0; hides `sc`, shows `cm`.
  void BackCamera();
  // Camera 2; hides `cm`, leaves `sc` as it is.
  void SwitchToNextCamera();

  // The camera the interface was last set to be drawn with; null before any button.
  Camera* drawingCamera() const { return drawingCamera_; }

 private:
  void drawInterfaceWith(std::size_t index);
  static void show(GameObject* group, bool shown);

  Camera* drawingCamera_ = nullptr;
};

}  // namespace pinrova

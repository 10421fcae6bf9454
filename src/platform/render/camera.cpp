/*
 * Works out a camera's aspect and matrices, and holds the state that all cameras share: the
 * screen's aspect, the camera being drawn and the render handler. An explicit override wins over a
 * computed value, and calculateObliqueMatrix() builds on whichever projection results.
 */
#include "platform/render/camera.hpp"

#include "platform/render/camera_math.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/scene/transform.hpp"

namespace pinrova {

namespace {
float gScreenAspect = 1080.0f / 1920.0f;
Camera* gCurrent = nullptr;
std::function<void(Camera&)>& renderHandler() {
  static std::function<void(Camera&)> handler;
  return handler;
}
}  // namespace

// gCurrent is a raw pointer and would dangle if it still named this camera.
Camera::~Camera() {
  RenderRegistry::instance().remove(this);
  if (gCurrent == this) gCurrent = nullptr;
}

void Camera::onShown() { RenderRegistry::instance().add(this); }
void Camera::onHidden() { RenderRegistry::instance().remove(this); }

float Camera::aspect() const {
  if (aspect_ && *aspect_ > 0.0f) return *aspect_;
  // The target is held weakly, so once its texture is gone the screen's aspect applies again.
  if (auto texture = target_.lock()) return static_cast<float>(texture->width()) / static_cast<float>(texture->height());
  return gScreenAspect;
}

void Camera::setScreenAspect(float aspect) {
  // Keeps the last usable ratio when given zero or a negative one.
  if (aspect > 0.0f) gScreenAspect = aspect;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  if (view_) return *view_;
  if (!attached()) return glm::mat4(1.0f);
  return worldToCameraFromPose(transform().localToWorldMatrix());
}

glm::mat4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  if (orthographic) return orthographicProjection(orthographicSize, aspect(), nearClipPlane, farClipPlane);
  return perspectiveProjection(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::calculateObliqueMatrix(glm::vec4 clipPlane) const {
  return obliqueProjection(projectionMatrix(), clipPlane);
}

void Camera::render() {
  // Counted even when no handler is set.
  ++renderRequests_;
  if (renderHandler()) renderHandler()(*this);
}

Camera* Camera::current() { return gCurrent; }
void Camera::setCurrent(Camera* camera) { gCurrent = camera; }
void Camera::setRenderHandler(std::function<void(Camera&)> handler) { renderHandler() = std::move(handler); }

}  // namespace pinrova

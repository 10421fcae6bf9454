#include "shell/widgets/extension_methods.hpp"

namespace pinrova::ExtensionMethods {

void SetPositionX(Transform& transform, float value) {
  glm::vec3 p = transform.position();
  p.x = value;
  transform.setPosition(p);
}

void SetPositionY(Transform& transform, float value) {
  glm::vec3 p = transform.position();
  p.y = value;
  transform.setPosition(p);
}

void SetPositionZ(Transform& transform, float value) {
  glm::vec3 p = transform.position();
  p.z = value;
  transform.setPosition(p);
}

void AddPosition(Transform& transform, float x, float y, float z) { transform.setPosition(transform.position() + glm::vec3(x, y, z)); }

void SetEulerAnglesZ(Transform& transform, float value) {
  glm::vec3 e = transform.eulerAngles();
  e.z = value;
  transform.setEulerAngles(e);
}

void SetLocalEulerAnglesY(Transform& transform, float value) {
  glm::vec3 e = transform.localEulerAngles();
  e.y = value;
  transform.setLocalEulerAngles(e);
}

void SetScaleX(Transform& transform, float value) {
  glm::vec3 s = transform.localScale();
  s.x = value;
  transform.setLocalScale(s);
}

void SetScaleY(Transform& transform, float value) {
  glm::vec3 s = transform.localScale();
  s.y = value;
  transform.setLocalScale(s);
}

void SetScaleZ(Transform& transform, float value) {
  glm::vec3 s = transform.localScale();
  s.z = value;
  transform.setLocalScale(s);
}

void SetAnchoredPositionX(RectTransform& rect, float value) { rect.setAnchoredPosition({value, rect.anchoredPosition().y}); }

void SetAnchoredPositionY(RectTransform& rect, float value) { rect.setAnchoredPosition({rect.anchoredPosition().x, value}); }

void SetSizeDeltaX(RectTransform& rect, float value) { rect.setSizeDelta({value, rect.sizeDelta().y}); }

void SetSizeDeltaY(RectTransform& rect, float value) { rect.setSizeDelta({rect.sizeDelta().x, value}); }

}  // namespace pinrova::ExtensionMethods

/*
 * Changes single components of a transform's vectors. The setters share one pattern: copy the
 * current vector, let `replaced` change one component, and write the copy back only if that
 * changed something.
 */
#include "shell/widgets/extension_methods.hpp"

// A value written back unchanged is not written at all: every write marks the interface for a new
// layout pass, and widgets call these every frame.

namespace pinrova::ExtensionMethods {

namespace {

// Works for both vec3 and vec2, so `component` must lie within the vector passed: 0 to 2, or 0 to
// 1. The comparison is exact, so even a tiny difference counts as a change, and NaN, which equals
// nothing, is written every time.
template <class V>
bool replaced(V& vector, int component, float value) {
  if (vector[component] == value) return false;
  vector[component] = value;
  return true;
}

}  // namespace

void SetPositionX(Transform& transform, float value) {
  glm::vec3 p = transform.position();
  if (replaced(p, 0, value)) transform.setPosition(p);
}

void SetPositionY(Transform& transform, float value) {
  glm::vec3 p = transform.position();
  if (replaced(p, 1, value)) transform.setPosition(p);
}

void SetPositionZ(Transform& transform, float value) {
  glm::vec3 p = transform.position();
  if (replaced(p, 2, value)) transform.setPosition(p);
}

void AddPosition(Transform& transform, float x, float y, float z) {
  // One non-zero offset is enough to write: (0, 2, 0) moves y by 2 and leaves x and z as they
  // were.
  if (x != 0.0f || y != 0.0f || z != 0.0f) transform.setPosition(transform.position() + glm::vec3(x, y, z));
}

// The value is compared with the z angle that the transform reports, not with the one last passed
// in.
void SetEulerAnglesZ(Transform& transform, float value) {
  glm::vec3 e = transform.eulerAngles();
  if (replaced(e, 2, value)) transform.setEulerAngles(e);
}

void SetLocalEulerAnglesY(Transform& transform, float value) {
  glm::vec3 e = transform.localEulerAngles();
  if (replaced(e, 1, value)) transform.setLocalEulerAngles(e);
}

void SetScaleX(Transform& transform, float value) {
  glm::vec3 s = transform.localScale();
  if (replaced(s, 0, value)) transform.setLocalScale(s);
}

void SetScaleY(Transform& transform, float value) {
  glm::vec3 s = transform.localScale();
  if (replaced(s, 1, value)) transform.setLocalScale(s);
}

void SetScaleZ(Transform& transform, float value) {
  glm::vec3 s = transform.localScale();
  if (replaced(s, 2, value)) transform.setLocalScale(s);
}

// From (10, 20), a value of 10 writes nothing and 15 writes (15, 20).
void SetAnchoredPositionX(RectTransform& rect, float value) {
  glm::vec2 p = rect.anchoredPosition();
  if (replaced(p, 0, value)) rect.setAnchoredPosition(p);
}

void SetAnchoredPositionY(RectTransform& rect, float value) {
  glm::vec2 p = rect.anchoredPosition();
  if (replaced(p, 1, value)) rect.setAnchoredPosition(p);
}

void SetSizeDeltaX(RectTransform& rect, float value) {
  glm::vec2 s = rect.sizeDelta();
  if (replaced(s, 0, value)) rect.setSizeDelta(s);
}

void SetSizeDeltaY(RectTransform& rect, float value) {
  glm::vec2 s = rect.sizeDelta();
  if (replaced(s, 1, value)) rect.setSizeDelta(s);
}

}  // namespace pinrova::ExtensionMethods

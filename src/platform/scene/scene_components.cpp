/*
 * Exposes the pose and layout accessors of Transform and RectTransform as named properties in the
 * shared ClassRegistry. Two small helpers wrap getter and setter pairs in lambdas, and
 * registerSceneComponents feeds them the names. Transform goes in first, and RectTransform then
 * inherits its entry, so only the five rect properties are added for it.
 */
#include "platform/scene/scene_components.hpp"

#include "platform/scene/class_registry.hpp"
#include "platform/scene/rect_transform.hpp"

namespace pinrova {

namespace {
// F is deduced from both member pointers, so a getter and setter that disagree on the value type
// fail to compile.
template <class T, class F>
void pose(ClassBinder<T>& b, const char* name, F (Transform::*get)() const, void (Transform::*set)(F)) {
  b.template property<F>(name, [get](const T& t) { return (t.*get)(); }, [set](T& t, F v) { (t.*set)(v); });
}

template <class F>
void rect(ClassBinder<RectTransform>& b, const char* name, F (RectTransform::*get)() const,
          void (RectTransform::*set)(F)) {
  b.property<F>(name, [get](const RectTransform& t) { return (t.*get)(); }, [set](RectTransform& t, F v) { (t.*set)(v); });
}
}  // namespace

void registerSceneComponents() {
  ClassRegistry& r = ClassRegistry::instance();
  // Transforms are made with their objects, never by name from a scene file's component list.
  auto transform = r.add<Transform>("Transform", false);
  transform.template property<glm::vec3>("position", [](const Transform& t) { return t.position(); },
                                         [](Transform& t, glm::vec3 v) { t.setPosition(v); });
  pose(transform, "localPosition", &Transform::localPosition, &Transform::setLocalPosition);
  pose(transform, "localScale", &Transform::localScale, &Transform::setLocalScale);
  pose(transform, "eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles);
  pose(transform, "localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles);

  auto rectTransform = r.add<RectTransform>("RectTransform", false).inherits<Transform>();
  rect(rectTransform, "anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
  rect(rectTransform, "anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
  rect(rectTransform, "pivot", &RectTransform::pivot, &RectTransform::setPivot);
  rect(rectTransform, "anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
  rect(rectTransform, "sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
  // SceneBuilder::createOne refuses a type whose create is null, so this is what makes {"type":
  // "Transform"} in a component list an error. The const_cast is needed because the result of find
  // is const.
  for (ClassInfo* info : {const_cast<ClassInfo*>(r.find<Transform>()), const_cast<ClassInfo*>(r.find<RectTransform>())}) {
    info->create = nullptr;
  }
}

}  // namespace pinrova

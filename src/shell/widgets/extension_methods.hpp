#pragma once
// Component setters: each reads the current vector, replaces (or adds to) the named components and
// writes it back, so a script can move one axis without spelling out the other two.

#include "platform/scene/rect_transform.hpp"
#include "platform/scene/transform.hpp"

namespace pinrova::ExtensionMethods {

// World position.
void SetPositionX(Transform& transform, float value);
void SetPositionY(Transform& transform, float value);
void SetPositionZ(Transform& transform, float value);
void AddPosition(Transform& transform, float x, float y, float z);
// z of the world Euler angles; y of the local Euler angles (degrees).
void SetEulerAnglesZ(Transform& transform, float value);
void SetLocalEulerAnglesY(Transform& transform, float value);
// Local scale.
void SetScaleX(Transform& transform, float value);
void SetScaleY(Transform& transform, float value);
void SetScaleZ(Transform& transform, float value);
// Interface elements, in canvas units.
void SetAnchoredPositionX(RectTransform& rect, float value);
void SetAnchoredPositionY(RectTransform& rect, float value);
void SetSizeDeltaX(RectTransform& rect, float value);
void SetSizeDeltaY(RectTransform& rect, float value);

}  // namespace pinrova::ExtensionMethods

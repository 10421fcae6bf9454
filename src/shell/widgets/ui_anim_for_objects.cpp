/*
 * Drives the local scale of a scene object from the shared transition value
 * mainScript::btnAnimValue, on the axes its flags select.
 */
#include "shell/widgets/ui_anim_for_objects.hpp"

#include "match/main_script.hpp"
#include "platform/scene/class_registry.hpp"
#include "shell/widgets/extension_methods.hpp"

namespace pinrova {

void uiAnimForObjects::apply() {
  // At a transition value of 0.25 each flagged axis is set to 0.75. The result replaces the scale
  // set in the scene instead of multiplying it; unflagged axes keep theirs.
  const float scale = 1.0f - mainScript::btnAnimValue;
  if (animScaleX) ExtensionMethods::SetScaleX(transform(), scale);
  if (animScaleY) ExtensionMethods::SetScaleY(transform(), scale);
  if (animScaleZ) ExtensionMethods::SetScaleZ(transform(), scale);
}

void registerUiAnimForObjects() {
  ClassRegistry::instance()
      .add<uiAnimForObjects>("uiAnimForObjects")
      .field("animScaleX", &uiAnimForObjects::animScaleX)
      .field("animScaleY", &uiAnimForObjects::animScaleY)
      .field("animScaleZ", &uiAnimForObjects::animScaleZ);
}

}  // namespace pinrova

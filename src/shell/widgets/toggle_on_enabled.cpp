/*
 * Sets the Toggle on its object from a named field of another script at each show, and keeps the
 * Background image in step with it. onCreated finds the parts and starts listening; onShown reads
 * the field; both paths end in showState, which looks only at the toggle itself.
 */
#include "shell/widgets/toggle_on_enabled.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/toggle.hpp"
#include "shell/widgets/named_variable.hpp"

namespace pinrova {

void toggleOnEnabled::onCreated() {
  toggle_ = gameObject().getComponent<Toggle>();
  if (!toggle_) {
    log::error("toggleOnEnabled on '{}': no Toggle", gameObject().path());
    return;
  }
  if (Transform* child = transform().find("Background")) background_ = child->gameObject().getComponent<Image>();
  if (!background_) log::error("toggleOnEnabled on '{}': no Background image", gameObject().path());
  // Covers changes made between two shows. The new value passed in is ignored because showState
  // asks the toggle.
  toggle_->onValueChanged.addListener(*this, [this](bool) { showState(); });
}

void toggleOnEnabled::onShown() {
  if (!toggle_) return;
  const std::optional<nlohmann::json> value =
      readNamedVariable(targetSceneObject, targetScript, targetVariable, gameObject().path());
  // When nothing could be read, the toggle keeps its state and the background is still brought
  // into line below.
  if (value) {
    if (value->is_boolean()) {
      toggle_->setIsOn(value->get<bool>());
    } else if (value->is_number()) {
      // Numbers count as flags: 0 is off, and 1 or 2 is on.
      toggle_->setIsOn(value->get<double>() != 0.0);
    } else {
      log::error("toggleOnEnabled on '{}': {}.{} is not a bool", gameObject().path(), targetScript, targetVariable);
    }
  }
  showState();  // also when the value did not change, so the first show is right
}

void toggleOnEnabled::showState() {
  if (background_ && toggle_) background_->setEnabled(!toggle_->isOn());
}

void registerToggleOnEnabled() {
  ClassRegistry::instance()
      .add<toggleOnEnabled>("toggleOnEnabled")
      .field("targetSceneObject", &toggleOnEnabled::targetSceneObject)
      .field("targetScript", &toggleOnEnabled::targetScript)
      .field("targetVariable", &toggleOnEnabled::targetVariable);
}

}  // namespace pinrova

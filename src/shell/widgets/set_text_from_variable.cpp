/*
 * Copies a field of another script into the Text on the same object whenever that object is shown.
 * The three target fields, registered for scenes, say what to read; readNamedVariable fetches it
 * and variableText words it.
 */
#include "shell/widgets/set_text_from_variable.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/named_variable.hpp"

namespace pinrova {

void setTextFromVariable::onShown() {
  Text* text = gameObject().getComponent<Text>();
  if (!text) {
    log::error("setTextFromVariable on '{}': no Text", gameObject().path());
    return;
  }
  // After a failed read, already logged by the reader, the old text stays. A null value counts as
  // read and empties the text.
  if (const auto value = readNamedVariable(targetSceneObject, targetScript, targetVariable, gameObject().path())) {
    text->setText(variableText(*value));
  }
}

void registerSetTextFromVariable() {
  ClassRegistry::instance()
      .add<setTextFromVariable>("setTextFromVariable")
      .field("targetSceneObject", &setTextFromVariable::targetSceneObject)
      .field("targetScript", &setTextFromVariable::targetScript)
      .field("targetVariable", &setTextFromVariable::targetVariable);
}

}  // namespace pinrova

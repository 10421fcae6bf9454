/*
 * Finds a script on a scene object by class name, reads one of its registered fields as JSON, and
 * turns such a value into display text. A failed lookup is logged here, so callers only have to
 * handle the empty result.
 */
#include "shell/widgets/named_variable.hpp"

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

std::optional<nlohmann::json> readNamedVariable(const GameObject* object, std::string_view script,
                                                std::string_view variable, std::string_view who) {
  if (!object) {
    log::error("{}: no target object to read '{}.{}' from", who, script, variable);
    return std::nullopt;
  }
  for (Behaviour* candidate : object->getComponents<Behaviour>()) {
    // The first script of that class decides the result; a second one on the same object is not
    // looked at.
    if (candidate->className() != script) continue;
    const FieldInfo* field = candidate->classInfo()->field(variable);
    if (!field) {
      log::error("{}: {} has no field '{}'", who, script, variable);
      return std::nullopt;
    }
    // A static field belongs to no object, so it is read with a null instance.
    return field->get(field->isStatic ? nullptr : candidate);
  }
  log::error("{}: '{}' has no script {}", who, object->path(), script);
  return std::nullopt;
}

std::string variableText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  // Must come before the general number test, which integers pass too and which would send them
  // through a double.
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number()) return fmt::format("{}", value.get<double>());
  if (value.is_null()) return {};
  return value.dump();
}

}  // namespace pinrova

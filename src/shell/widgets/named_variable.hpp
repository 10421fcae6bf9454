#pragma once
// The named-variable binding: a widget names a script on a scene object and one of its public
// fields (instance or static), and reads the field's current value through the binding table.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pinrova {

class GameObject;

// The value of field `variable` of the script of class `script` on `object`. A missing object,
// script or field gives one log line naming `who` (the widget's path) and no value.
std::optional<nlohmann::json> readNamedVariable(const GameObject* object, std::string_view script,
                                                std::string_view variable, std::string_view who);

// How a value reads on screen: integers in decimal, strings as they are, null as nothing.
std::string variableText(const nlohmann::json& value);

}  // namespace pinrova

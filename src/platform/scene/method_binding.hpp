#pragma once
// A control's binding to a method by name, as a scene file writes it:
//   {"target": "ball", "script": "mainScript", "method": "setPlayerCount", "arg": 2}
// "script" may be left out when the target carries one script with that method; "arg" is optional.
// The binding is checked when the scene loads, so a misspelt name is reported with the file.

#include <string>
#include <vector>

#include "platform/scene/class_registry.hpp"
#include "platform/scene/method_arg.hpp"

namespace pinrova {

struct MethodBinding {
  GameObject* target = nullptr;
  std::string script;
  std::string method;
  MethodArg arg;

  // Calls the method. A target destroyed since, or a script gone, logs an error and does nothing.
  void call() const;
  // Same, with the control's own value in place of the bound argument (toggles and sliders).
  void call(const MethodArg& value) const;
};

template <>
struct FieldCodec<MethodBinding> {
  static nlohmann::json toJson(const MethodBinding& b);
  static bool fromJson(const nlohmann::json& j, MethodBinding& out, FieldContext& c, std::string& error);
};

// Runs every binding of a control in order.
void callAll(const std::vector<MethodBinding>& bindings);

}  // namespace pinrova

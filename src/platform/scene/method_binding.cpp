/*
 * Ties a method name from a scene file to a component and calls it. Loading resolves the target,
 * finds the component and method, and tries the argument's conversion, so a bad binding is refused
 * with an error text. The component found is not kept: each call searches the target again by the
 * stored names, and logs an error if nothing matches.
 */
#include "platform/scene/method_binding.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

namespace {
// The component of `target` that the binding names, or the one script carrying the method.
Component* findBoundComponent(GameObject& target, const std::string& script, const std::string& method) {
  for (const auto& c : target.components()) {
    const ClassInfo* info = c->classInfo();
    if (!info) continue;
    // Without a script name, the first component whose class has the method wins. With one, only
    // the class name is compared, so the method may still be missing; fromJson checks that
    // separately.
    if (!script.empty() ? info->name == script : info->method(method) != nullptr) return c.get();
  }
  return nullptr;
}

std::string describe(const MethodBinding& b) {
  return (b.script.empty() ? std::string() : b.script + ".") + b.method;
}
}  // namespace

void MethodBinding::call() const { call(arg); }

void MethodBinding::call(const MethodArg& value) const {
  if (!target || target->isDestroyed()) {
    log::error("binding {}: its target object is gone", describe(*this));
    return;
  }
  Component* component = findBoundComponent(*target, script, method);
  if (!component) {
    log::error("binding {}: object '{}' has no such script", describe(*this), target->path());
    return;
  }
  ClassRegistry::instance().callMethod(*component, method, value);
}

void callAll(const std::vector<MethodBinding>& bindings) {
  for (const MethodBinding& b : bindings) b.call();
}

nlohmann::json FieldCodec<MethodBinding>::toJson(const MethodBinding& b) {
  nlohmann::json j = {{"target", objectRefToJson(b.target)}, {"method", b.method}};
  if (!b.script.empty()) j["script"] = b.script;
  std::visit(
      [&](const auto& v) {
        // No argument has no JSON value, so the key is left out; fromJson reads an absent key back
        // as no argument.
        if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) j["arg"] = v;
      },
      b.arg);
  return j;
}

bool FieldCodec<MethodBinding>::fromJson(const nlohmann::json& j, MethodBinding& out, FieldContext& c,
                                         std::string& error) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string()) {
    error = "a binding needs \"target\" (an object path) and \"method\"";
    return false;
  }
  MethodBinding b;
  b.target = resolveObjectRef(j["target"], c, error);
  // Text in error counts as failure here; a null target that came without any text is refused
  // next.
  if (!error.empty()) return false;
  if (!b.target) {
    error = "a binding needs a target object";
    return false;
  }
  b.method = j["method"].get<std::string>();
  if (j.contains("script")) {
    if (!j["script"].is_string()) {
      error = "\"script\" must be a class name";
      return false;
    }
    b.script = j["script"].get<std::string>();
  }
  b.arg = methodArgFromJson(j.value("arg", nlohmann::json()));
  Component* component = findBoundComponent(*b.target, b.script, b.method);
  if (!component) {
    error = "object '" + b.target->path() + "' has no script " +
            (b.script.empty() ? "with a method '" + b.method + "'" : "'" + b.script + "'");
    return false;
  }
  const MethodInfo* method = component->classInfo()->method(b.method);
  if (!method) {
    error = "'" + component->classInfo()->name + "' has no method '" + b.method + "'";
    return false;
  }
  // Only tests that the conversion works. The binding keeps the argument as read, so an int 2
  // bound to a float method is still written back by toJson as 2.
  MethodArg coerced;
  if (!coerceArg(b.arg, method->arg, coerced)) {
    error = "'" + b.method + "' takes " + argKindName(method->arg) + ", which the bound argument cannot stand for";
    return false;
  }
  // Assigned only after every check has passed, so a failed read leaves out untouched.
  out = std::move(b);
  return true;
}

}  // namespace pinrova

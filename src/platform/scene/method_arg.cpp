/*
 * Reads a bound argument from JSON into a variant, and converts that variant to the kind a method
 * declares. Int, float, bool and missing arguments share one path through a double, while strings
 * convert to nothing but strings.
 */
#include "platform/scene/method_arg.hpp"

#include <cmath>

namespace pinrova {

MethodArg methodArgFromJson(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Must come before is_number, which is true for integers too; otherwise 2 would be stored as a
  // float.
  if (value.is_number_integer()) return value.get<int>();
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) return value.get<std::string>();
  // Null, arrays and objects all end up here as no argument.
  return std::monostate{};
}

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
  }
  return "?";
}

namespace {
// The numeric value of an int, float or bool argument (a missing one is 0).
bool numericValue(const MethodArg& arg, double& out) {
  if (std::holds_alternative<std::monostate>(arg)) out = 0;
  else if (auto* i = std::get_if<int>(&arg)) out = *i;
  else if (auto* f = std::get_if<float>(&arg)) out = *f;
  else if (auto* b = std::get_if<bool>(&arg)) out = *b ? 1 : 0;
  else return false;
  return true;
}
}  // namespace

bool coerceArg(const MethodArg& arg, ArgKind kind, MethodArg& out) {
  double number = 0;
  switch (kind) {
    case ArgKind::None:
      // A method without a parameter accepts whatever was bound and drops it.
      out = std::monostate{};
      return true;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
      if (std::holds_alternative<std::monostate>(arg)) { out = std::string(); return true; }
      return false;
    case ArgKind::Int:
      if (!numericValue(arg, number)) return false;
      // Rounds to nearest with halves away from zero: 2.5 becomes 3, -2.5 becomes -3.
      out = static_cast<int>(std::lround(number));
      return true;
    case ArgKind::Float:
      if (!numericValue(arg, number)) return false;
      out = static_cast<float>(number);
      return true;
    case ArgKind::Bool:
      if (!numericValue(arg, number)) return false;
      // Only exact zero is false, so 0.5 becomes true.
      out = number != 0;
      return true;
  }
  return false;
}

}  // namespace pinrova

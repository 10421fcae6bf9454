#pragma once
// The one argument a method bound by name may take: none, or an int, float, bool or string.

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace pinrova {

using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

// Reads an argument from scene or script JSON; null or absent means no argument.
MethodArg methodArgFromJson(const nlohmann::json& value);

const char* argKindName(ArgKind kind);

// Converts `arg` to what a method of `kind` expects. Numbers convert between int, float and bool;
// a missing argument becomes the type's zero. Returns false (and leaves `out` alone) when the
// argument cannot stand for that kind, such as a string passed to an int method.
bool coerceArg(const MethodArg& arg, ArgKind kind, MethodArg& out);

}  // namespace pinrova

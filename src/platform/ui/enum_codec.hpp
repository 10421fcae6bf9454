#pragma once
// Interface enums are written by name in scene files ("MiddleCenter", "LeftToRight"), so a scene
// reads as what it means and a typo is an error naming the allowed values.

#include <array>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/scene/class_registry.hpp"

namespace pinrova {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<E, const char*>, N>;

template <class E, std::size_t N>
nlohmann::json enumToJson(E value, const EnumNames<E, N>& names) {
  for (const auto& [v, name] : names) {
    if (v == value) return name;
  }
  return static_cast<int>(value);
}

template <class E, std::size_t N>
bool enumFromJson(const nlohmann::json& j, E& out, const EnumNames<E, N>& names, std::string& error) {
  if (j.is_string()) {
    for (const auto& [v, name] : names) {
      if (j.get<std::string>() == name) {
        out = v;
        return true;
      }
    }
  }
  error = "expected one of";
  for (const auto& [v, name] : names) error += std::string(" \"") + name + "\"";
  return false;
}

// Declares the FieldCodec of an enum from its name table.
#define PINROVA_ENUM_CODEC(Enum, namesTable)                                                         \
  template <>                                                                                        \
  struct FieldCodec<Enum> {                                                                          \
    static nlohmann::json toJson(Enum v) { return enumToJson(v, namesTable); }                       \
    static bool fromJson(const nlohmann::json& j, Enum& out, FieldContext&, std::string& error) {    \
      return enumFromJson(j, out, namesTable, error);                                                \
    }                                                                                                \
  }

}  // namespace pinrova

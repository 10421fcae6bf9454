#pragma once
// [SECTION] The binding table: every component class registers its name, its public fields and its
// public methods once; buttons, deferred calls, scene files, named-variable bindings and the
// automation driver all reach them by name through this table.
//
// A field is read and written as JSON (nested arrays become nested JSON arrays), which is the form
// scene files and automation dumps already use. A method takes no argument or one int, float,
// bool or string.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/method_arg.hpp"

namespace pinrova {

class Component;
class GameObject;
class Scene;

// Where a field is being written from, so errors can name the file and object, and references can
// be resolved against the scene.
struct FieldContext {
  Scene* scene = nullptr;
  Scene* fallbackScene = nullptr;  // searched when a path is not in `scene` (templates built beside a live scene)
  std::string where;  // e.g. "assets/scenes/1.json: ball/ballMesh"
};

// Scene references in fields are written as the object's path from the scene root ("" or null for none).
GameObject* resolveObjectRef(const nlohmann::json& value, FieldContext& context, std::string& error);
nlohmann::json objectRefToJson(const GameObject* object);
GameObject* componentOwner(const Component* component);
Component* findComponentOfType(GameObject& object, std::type_index type);

// [SECTION] JSON conversion of bound field types
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
  static nlohmann::json toJson(int v) { return v; }
  static bool fromJson(const nlohmann::json& j, int& out, FieldContext&, std::string& error) {
    if (!j.is_number_integer() && !(j.is_number_float() && j.get<double>() == static_cast<int>(j.get<double>()))) {
      error = "expected an integer";
      return false;
    }
    out = j.get<int>();
    return true;
  }
};

// Other integer types (layer masks, counters): range-checked on the way in.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, int> && !std::is_same_v<T, bool>>> {
  static nlohmann::json toJson(T v) { return v; }
  static bool fromJson(const nlohmann::json& j, T& out, FieldContext&, std::string& error) {
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                      : j.is_number_integer() ? j.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                                    j.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<T>::max())
                                              : false;
    if (!fits) {
      error = "expected an integer in range";
      return false;
    }
    out = j.get<T>();
    return true;
  }
};

template <>
struct FieldCodec<bool> {
  static nlohmann::json toJson(bool v) { return v; }
  static bool fromJson(const nlohmann::json& j, bool& out, FieldContext&, std::string& error) {
    if (!j.is_boolean()) {
      error = "expected true or false";
      return false;
    }
    out = j.get<bool>();
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static nlohmann::json toJson(T v) { return v; }
  static bool fromJson(const nlohmann::json& j, T& out, FieldContext&, std::string& error) {
    if (!j.is_number()) {
      error = "expected a number";
      return false;
    }
    out = j.get<T>();
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static nlohmann::json toJson(T v) { return static_cast<int>(v); }
  static bool fromJson(const nlohmann::json& j, T& out, FieldContext&, std::string& error) {
    if (!j.is_number_integer()) {
      error = "expected an integer";
      return false;
    }
    out = static_cast<T>(j.get<int>());
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static nlohmann::json toJson(const std::string& v) { return v; }
  static bool fromJson(const nlohmann::json& j, std::string& out, FieldContext&, std::string& error) {
    if (!j.is_string()) {
      error = "expected a string";
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static nlohmann::json toJson(const std::vector<T>& v) {
    nlohmann::json j = nlohmann::json::array();
    for (const T& item : v) j.push_back(FieldCodec<T>::toJson(item));
    return j;
  }
  static bool fromJson(const nlohmann::json& j, std::vector<T>& out, FieldContext& c, std::string& error) {
    if (!j.is_array()) {
      error = "expected an array";
      return false;
    }
    std::vector<T> result(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::fromJson(j[i], result[i], c, error)) {
        error = "[" + std::to_string(i) + "]: " + error;
        return false;
      }
    }
    out = std::move(result);
    return true;
  }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static nlohmann::json toJson(const std::array<T, N>& v) {
    nlohmann::json j = nlohmann::json::array();
    for (const T& item : v) j.push_back(FieldCodec<T>::toJson(item));
    return j;
  }
  static bool fromJson(const nlohmann::json& j, std::array<T, N>& out, FieldContext& c, std::string& error) {
    if (!j.is_array() || j.size() > N) {
      error = "expected an array of at most " + std::to_string(N) + " items";
      return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::fromJson(j[i], out[i], c, error)) {
        error = "[" + std::to_string(i) + "]: " + error;
        return false;
      }
    }
    return true;
  }
};

template <int L, class T, glm::qualifier Q>
struct FieldCodec<glm::vec<L, T, Q>> {
  using Vec = glm::vec<L, T, Q>;
  static nlohmann::json toJson(const Vec& v) {
    nlohmann::json j = nlohmann::json::array();
    for (int i = 0; i < L; ++i) j.push_back(v[i]);
    return j;
  }
  static bool fromJson(const nlohmann::json& j, Vec& out, FieldContext&, std::string& error) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(L)) {
      error = "expected an array of " + std::to_string(L) + " numbers";
      return false;
    }
    for (int i = 0; i < L; ++i) {
      if (!j[i].is_number()) {
        error = "expected numbers";
        return false;
      }
      out[i] = j[i].get<T>();
    }
    return true;
  }
};

template <>
struct FieldCodec<GameObject*> {
  static nlohmann::json toJson(const GameObject* v) { return objectRefToJson(v); }
  static bool fromJson(const nlohmann::json& j, GameObject*& out, FieldContext& c, std::string& error) {
    GameObject* found = resolveObjectRef(j, c, error);
    if (!error.empty()) return false;
    out = found;
    return true;
  }
};

// A pointer to a component is written as the path of the object that carries it.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static nlohmann::json toJson(const T* v) { return objectRefToJson(v ? componentOwner(v) : nullptr); }
  static bool fromJson(const nlohmann::json& j, T*& out, FieldContext& c, std::string& error) {
    GameObject* object = resolveObjectRef(j, c, error);
    if (!error.empty()) return false;
    if (!object) {
      out = nullptr;
      return true;
    }
    Component* component = findComponentOfType(*object, typeid(T));
    if (!component) {
      error = "object '" + j.get<std::string>() + "' has no component of the expected type";
      return false;
    }
    out = static_cast<T*>(component);
    return true;
  }
};

// [SECTION] Class information
struct FieldInfo {
  std::string name;
  bool isStatic = false;
  std::function<nlohmann::json(const Component*)> get;  // the instance is null for static fields
  std::function<bool(Component*, const nlohmann::json&, FieldContext&, std::string& error)> set;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;  // the argument is already of kind `arg`
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for classes that cannot be made by name
  bool isScript = false;
  std::map<std::string, FieldInfo, std::less<>> fields;
  std::map<std::string, MethodInfo, std::less<>> methods;

  const FieldInfo* field(std::string_view fieldName) const;
  const MethodInfo* method(std::string_view methodName) const;
  // True when `other` is this class or one it was declared to inherit from.
  bool isA(const ClassInfo& other) const;
  std::vector<const ClassInfo*> bases;
};

template <class T>
class ClassBinder;

// The process-wide table. Classes are added by explicit registration functions at start-up
// (never by static initialisers, which a static library may drop).
class ClassRegistry {
 public:
  static ClassRegistry& instance();

  // Adds (or replaces) the class `T` under `name`; `T` must be default-constructible.
  template <class T>
  ClassBinder<T> add(std::string name, bool isScript = true);

  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(std::type_index type) const;
  template <class T>
  const ClassInfo* find() const {
    return find(std::type_index(typeid(T)));
  }

  // Reads a field; `instance` may be null for a static field. Returns null JSON with a log line on
  // an unknown name.
  nlohmann::json readField(const ClassInfo& info, const Component* instance, std::string_view fieldName) const;
  // Calls a method by name with its argument. An unknown name or an unusable argument logs an
  // error and does nothing. Returns true when the method ran.
  bool callMethod(Component& instance, std::string_view methodName, const MethodArg& arg) const;

 private:
  template <class T>
  friend class ClassBinder;
  ClassInfo& insert(std::string name, std::type_index type);

  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
  std::map<std::type_index, ClassInfo*> byType_;
};

template <class T>
constexpr ArgKind argKindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<U, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<U, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<U, std::string>) return ArgKind::String;
  else static_assert(sizeof(T) == 0, "bound methods take no argument or one int, float, bool or string");
}

// Fluent registration of one class's members.
template <class T>
class ClassBinder {
 public:
  explicit ClassBinder(ClassInfo& info) : info_(info) {}

  // Copies the bindings of a registered base class, so its members are reached through `T` too.
  template <class Base>
  ClassBinder& inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    const ClassInfo* base = ClassRegistry::instance().find<Base>();
    if (!base) return *this;
    for (const auto& [name, field] : base->fields) info_.fields.emplace(name, field);
    for (const auto& [name, method] : base->methods) info_.methods.emplace(name, method);
    info_.bases.push_back(base);
    for (const ClassInfo* grand : base->bases) info_.bases.push_back(grand);
    return *this;
  }

  // Members may be declared in a base class of `T` (C); the instance is always cast to `T` first.
  template <class C>
  ClassBinder& method(std::string name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods[name] = {name, ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }};
    return *this;
  }

  template <class C, class A>
  ClassBinder& method(std::string name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using U = std::remove_cvref_t<A>;
    info_.methods[name] = {name, argKindOf<A>(), [fn](Component& c, const MethodArg& arg) {
                             (static_cast<T&>(c).*fn)(std::get<U>(arg));
                           }};
    return *this;
  }

  template <class F, class C>
  ClassBinder& field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.get = [member](const Component* c) { return FieldCodec<F>::toJson(static_cast<const T*>(c)->*member); };
    f.set = [member](Component* c, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
      return FieldCodec<F>::fromJson(j, static_cast<T*>(c)->*member, ctx, error);
    };
    info_.fields[name] = std::move(f);
    return *this;
  }

  template <class F>
  ClassBinder& staticField(std::string name, F* variable) {
    FieldInfo f;
    f.name = name;
    f.isStatic = true;
    f.get = [variable](const Component*) { return FieldCodec<F>::toJson(*variable); };
    f.set = [variable](Component*, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
      return FieldCodec<F>::fromJson(j, *variable, ctx, error);
    };
    info_.fields[name] = std::move(f);
    return *this;
  }

  // A field reached through accessors; pass an empty setter for a read-only one.
  template <class F>
  ClassBinder& property(std::string name, std::function<F(const T&)> getter, std::function<void(T&, F)> setter) {
    FieldInfo f;
    f.name = name;
    f.get = [getter](const Component* c) { return FieldCodec<F>::toJson(getter(*static_cast<const T*>(c))); };
    if (setter) {
      f.set = [setter](Component* c, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
        F value{};
        if (!FieldCodec<F>::fromJson(j, value, ctx, error)) return false;
        setter(*static_cast<T*>(c), std::move(value));
        return true;
      };
    }
    info_.fields[name] = std::move(f);
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
ClassBinder<T> ClassRegistry::add(std::string name, bool isScript) {
  static_assert(std::is_base_of_v<Component, T>);
  ClassInfo& info = insert(std::move(name), typeid(T));
  info.isScript = isScript;
  if constexpr (std::is_default_constructible_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  return ClassBinder<T>(info);
}

}  // namespace pinrova

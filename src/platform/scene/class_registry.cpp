/*
 * Looks up classes, fields and methods by name or C++ type, and turns scene object paths into
 * pointers and back. insert keeps two indexes: one by name, which owns each entry, and one by
 * type, which points at the same entry. readField and callMethod work from those entries and log
 * what they cannot find, while resolveObjectRef leaves its error text to the caller.
 */
#include "platform/scene/class_registry.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

GameObject* resolveObjectRef(const nlohmann::json& value, FieldContext& context, std::string& error) {
  // Null comes back both for an empty reference and for a failed lookup. Callers tell them apart
  // by whether this text is empty, so old text must go first.
  error.clear();
  if (value.is_null()) return nullptr;
  if (!value.is_string()) {
    error = "expected an object path (a string) or null";
    return nullptr;
  }
  const std::string path = value.get<std::string>();
  if (path.empty()) return nullptr;
  if (!context.scene) {
    error = "no scene to look up '" + path + "' in";
    return nullptr;
  }
  GameObject* found = context.scene->findIncludingInactive(path);
  // The main scene wins when both scenes hold the path.
  if (!found && context.fallbackScene) found = context.fallbackScene->findIncludingInactive(path);
  if (!found) error = "no object at path '" + path + "'";
  return found;
}

nlohmann::json objectRefToJson(const GameObject* object) {
  return object ? nlohmann::json(object->path()) : nlohmann::json(nullptr);
}

GameObject* componentOwner(const Component* component) {
  return component && component->attached() ? &component->gameObject() : nullptr;
}

Component* findComponentOfType(GameObject& object, std::type_index type) {
  // Null for an unregistered type, which then matches by exact type alone. Otherwise the first
  // match in component order wins: with a derived component ahead of a base one, asking for the
  // base returns the derived.
  const ClassInfo* wanted = ClassRegistry::instance().find(type);
  for (const auto& c : object.components()) {
    if (std::type_index(typeid(*c)) == type) return c.get();
    if (wanted && c->classInfo() && c->classInfo()->isA(*wanted)) return c.get();
  }
  return nullptr;
}

const FieldInfo* ClassInfo::field(std::string_view fieldName) const {
  auto it = fields.find(fieldName);
  return it == fields.end() ? nullptr : &it->second;
}

const MethodInfo* ClassInfo::method(std::string_view methodName) const {
  auto it = methods.find(methodName);
  return it == methods.end() ? nullptr : &it->second;
}

bool ClassInfo::isA(const ClassInfo& other) const {
  if (this == &other) return true;
  // One pass is enough because inherits() also copies the base's own bases: if Leaf inherits
  // Middle and Middle inherits Root, Leaf's list is Middle, Root.
  for (const ClassInfo* base : bases) {
    if (base == &other) return true;
  }
  return false;
}

ClassRegistry& ClassRegistry::instance() {
  static ClassRegistry registry;
  return registry;
}

ClassInfo& ClassRegistry::insert(std::string name, std::type_index type) {
  // Registering a class again (a second engine in one process) refills its entry in place:
  // live components keep pointing at it.
  auto it = byName_.find(name);
  if (it == byName_.end()) it = byName_.emplace(name, std::make_unique<ClassInfo>()).first;
  ClassInfo& ref = *it->second;
  ref = ClassInfo();
  ref.name = std::move(name);
  ref.type = type;
  // A type registered under two names keeps both entries by name, but lookup by type gives the
  // latest.
  byType_[type] = &ref;
  return ref;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

nlohmann::json ClassRegistry::readField(const ClassInfo& info, const Component* instance,
                                        std::string_view fieldName) const {
  const FieldInfo* field = info.field(fieldName);
  if (!field) {
    log::error("{} has no field '{}'", info.name, fieldName);
    return nullptr;
  }
  if (!field->isStatic && !instance) {
    log::error("{}.{} is an instance field and no instance was given", info.name, fieldName);
    return nullptr;
  }
  // A field holding a null object reference also reads as null JSON, so a null result alone does
  // not mean failure.
  return field->get(instance);
}

bool ClassRegistry::callMethod(Component& instance, std::string_view methodName, const MethodArg& arg) const {
  const ClassInfo* info = instance.classInfo();
  const MethodInfo* method = info ? info->method(methodName) : nullptr;
  if (!method) {
    log::error("{} has no method '{}'", info ? info->name : "an unregistered class", methodName);
    return false;
  }
  // The bound call reads its argument with std::get for the declared kind, which throws on any
  // other, so the value is converted first.
  MethodArg coerced;
  if (!coerceArg(arg, method->arg, coerced)) {
    log::error("{}.{} takes {}; the argument given cannot stand for it", info->name, methodName,
               argKindName(method->arg));
    return false;
  }
  method->call(instance, coerced);
  return true;
}

}  // namespace pinrova

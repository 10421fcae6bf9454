#pragma once
// The component of exactly type T on an object, found by comparing types rather than by
// dynamic_cast: the layout pass asks this of every element on every pass, and a dynamic_cast
// that fails walks the whole class hierarchy first. T must be final, so that "exactly a T" and
// "a T" are the same question.

#include <type_traits>
#include <typeinfo>

#include "platform/scene/game_object.hpp"

namespace pinrova {

template <class T>
T* exactComponent(const GameObject& object) {
  static_assert(std::is_final_v<T>, "a subclass of T would be missed");
  for (const auto& c : object.components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
  }
  return nullptr;
}

}  // namespace pinrova

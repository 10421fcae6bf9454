#pragma once
// What a control calls when it is used: the method bindings written in the scene file, then the
// handlers scripts add in code. Handlers are keyed by the component that added them and are
// skipped (and dropped) once it is gone, so a destroyed script is never called.
//
// A control's value (a toggle's bool, a slider's float, an input field's text) is passed to a
// binding written without "arg"; a binding with an "arg" of its own keeps it.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/method_binding.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

template <class... Args>
class UiEvent {
 public:
  static_assert(sizeof...(Args) <= 1, "a control passes at most its one value");

  std::vector<MethodBinding> bindings;

  // `owner` must belong to the same scene as the control.
  void addListener(const Component& owner, std::function<void(Args...)> handler) {
    listeners_.push_back({owner.instanceId(), std::move(handler)});
  }
  void removeListeners(const Component& owner) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.owner == owner.instanceId(); });
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(const Scene& scene, Args... args) {
    for (const MethodBinding& binding : bindings) {
      if constexpr (sizeof...(Args) == 0) {
        binding.call();
      } else if (std::holds_alternative<std::monostate>(binding.arg)) {
        binding.call(MethodArg(args...));
      } else {
        binding.call();
      }
    }
    bool anyGone = false;
    // By index and with a copy: a handler may add handlers.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      const Component* owner = scene.findComponent(listeners_[i].owner);
      if (!owner || owner->gameObject().isDestroyed()) {
        anyGone = true;
        continue;
      }
      std::function<void(Args...)> handler = listeners_[i].handler;
      handler(args...);
    }
    if (anyGone) {
      std::erase_if(listeners_, [&](const Listener& l) {
        const Component* owner = scene.findComponent(l.owner);
        return !owner || owner->gameObject().isDestroyed();
      });
    }
  }

 private:
  struct Listener {
    InstanceId owner;
    std::function<void(Args...)> handler;
  };
  std::vector<Listener> listeners_;
};

// An event is written in a scene file as its list of bindings.
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static nlohmann::json toJson(const UiEvent<Args...>& e) { return FieldCodec<std::vector<MethodBinding>>::toJson(e.bindings); }
  static bool fromJson(const nlohmann::json& j, UiEvent<Args...>& out, FieldContext& c, std::string& error) {
    return FieldCodec<std::vector<MethodBinding>>::fromJson(j, out.bindings, c, error);
  }
};

}  // namespace pinrova

/*
 * Reports each tagged pin that leaves a trigger volume to the match controller by number, through
 * a pointer looked up once on the first frame.
 */
#include "match/fall_trigger.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

namespace {

// Pins are named "pin" + index: the number is whatever follows the first three characters.
std::optional<int> pinNumberOf(std::string_view name) {
  // Three characters leave no digits, and with fewer substr(3) would throw.
  if (name.size() <= 3) return std::nullopt;
  const std::string_view digits = name.substr(3);
  int number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at a non-digit without an error, so the end check is what rejects "pin7x";
  // "pin10" gives 10.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace

void fallTrigger::onFirstFrame() {
  if (GameObject* ball = scene().find("ball")) mainScriptScript = ball->getComponent<mainScript>();
  if (!mainScriptScript) log::error("fallTrigger on '{}': no mainScript on 'ball'", gameObject().path());
}

void fallTrigger::onTriggerExit(Collider& other) {
  const GameObject& object = other.gameObject();
  if (!object.compareTag("pinTag")) return;
  const std::optional<int> pin = pinNumberOf(object.name());
  if (!pin) {
    log::error("fallTrigger: pin '{}' has no number after its first three characters", log::printable(object.name()));
    return;
  }
  // Null after a failed lookup, which onFirstFrame has already logged, so the exit is dropped
  // quietly.
  if (mainScriptScript) mainScriptScript->fallTriggerOnExit(*pin);
}

void registerFallTrigger() {
  // A value bound to this field is replaced in onFirstFrame when "ball" exists.
  ClassRegistry::instance().add<fallTrigger>("fallTrigger").field("mainScriptScript", &fallTrigger::mainScriptScript);
}

}  // namespace pinrova

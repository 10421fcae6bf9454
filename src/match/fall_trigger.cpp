#include "match/fall_trigger.hpp"

#include "match/main_script.hpp"
#include "platform/scene/class_registry.hpp"

namespace pinrova {

void fallTrigger::onFirstFrame() {}

void fallTrigger::onTriggerExit(Collider& /*other*/) {}

void registerFallTrigger() {
  ClassRegistry::instance().add<fallTrigger>("fallTrigger").field("mainScriptScript", &fallTrigger::mainScriptScript);
}

}  // namespace pinrova

#include "shell/widgets/panelcontroll.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

void panelcontroll::onShown() {
  // The theme manager belongs to the shop; it is reached by class name.
  for (Behaviour* script : scene().behaviours()) {
    if (script && !script->gameObject().isDestroyed() && script->className() == "ThemeManager") {
      ClassRegistry::instance().callMethod(*script, "Activebtn", std::monostate{});
      return;
    }
  }
  log::error("panelcontroll on '{}': no ThemeManager in the scene", gameObject().path());
}

void registerPanelcontroll() { ClassRegistry::instance().add<panelcontroll>("panelcontroll"); }

}  // namespace pinrova

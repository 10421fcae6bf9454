/*
 * Leaves the first-run notice: the button handler stores the seen mark, asks for scene "1" and
 * then requests a banner from the ad manager's script.
 */
#include "shell/boot/detail_manage.hpp"

#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"

namespace pinrova {

void Detailmanage::Nextbtn() {
  PreferenceStore& prefs = *services().prefs;
  prefs.setInt("Detail", 1);
  prefs.flush();
  services().scenes->loadScene("1");
  requestBannerAd(scene(), services().scenes->persistentScene());
}

void requestBannerAd(const Scene& activeScene, const Scene& persistentScene) {
  // The persistent scene is searched before the active one, and the return at the first match
  // keeps this to one request.
  for (const Scene* s : {&persistentScene, &activeScene}) {
    for (Behaviour* script : s->behaviours()) {
      if (script && script->className() == "GAdManager") {
        ClassRegistry::instance().callMethod(*script, "LoadBannerAd", std::monostate{});
        return;
      }
    }
  }
  log::info("no ad manager running; no banner is loaded");
}

void registerDetailmanage() { ClassRegistry::instance().add<Detailmanage>("Detailmanage").method("Nextbtn", &Detailmanage::Nextbtn); }

}  // namespace pinrova

#include "match/term_script.hpp"

#include "platform/scene/class_registry.hpp"

namespace pinrova {

void termScript::onCreated() {}
void termScript::onShown() {}
void termScript::onHidden() {}
void termScript::onUpdate() {}
void termScript::bounce(int /*sizeEnd*/) {}
void termScript::bounceInvoke() {}
void termScript::zoomOutInvoke() {}
void termScript::cancelInvokes() {}

void registerTermScript() {
  ClassRegistry::instance()
      .add<termScript>("termScript")
      .staticField("termToShow", &termScript::termToShow)
      .field("termsTextures", &termScript::termsTextures)
      .field("bounceEnd", &termScript::bounceEnd)
      .field("bounceAccel", &termScript::bounceAccel)
      .field("bounceConvert", &termScript::bounceConvert)
      .field("bounceActualSize", &termScript::bounceActualSize)
      .field("bounceSizeAdd", &termScript::bounceSizeAdd)
      .method("bounce", &termScript::bounce)
      .method("bounceInvoke", &termScript::bounceInvoke)
      .method("zoomOutInvoke", &termScript::zoomOutInvoke);
}

}  // namespace pinrova

#include "match/main_script.hpp"

namespace pinrova {

void mainScript::onCreated() {}

void mainScript::onFirstFrame() {}

void mainScript::findSceneObjectsAndComponents() {}

void mainScript::findUIObjectsAndComponents() {}

void mainScript::gameCenterInit() {}

void mainScript::setupMenuSystem() {}

void mainScript::switchScreen(const std::string& /*screenName*/) {}

void mainScript::updateMenuSystem() {}

void mainScript::backButtonFunctions() {}

void mainScript::showMessage(const std::string& /*text*/) {}

void mainScript::setBallForPlayer(int /*index*/) {}

}  // namespace pinrova

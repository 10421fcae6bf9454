#include "match/main_script.hpp"

namespace pinrova {

void mainScript::setGameMode(int /*val*/) {}

void mainScript::setPlayerCount(int /*val*/) {}

void mainScript::startGame() {}

void mainScript::gameCompleteEvent() {}

void mainScript::saveHighScore(const std::string& /*name*/, int /*finalScore*/) {}

void mainScript::showGameOverBtnsInvoke() {}

void mainScript::onClickGameOverStats() {}

void mainScript::ShowInterstitialInvoke() {}

}  // namespace pinrova

#include "match/main_script.hpp"

namespace pinrova {

void mainScript::onCollisionEnter(const Collision& /*collision*/) {}

void mainScript::onTriggerEnter(Collider& /*other*/) {}

void mainScript::fallTriggerOnExit(int /*pinName*/) {}

void mainScript::gutterballSoundInvoke() {}

void mainScript::resetBall() {}

void mainScript::resetPins() {}

void mainScript::switchTurn() {}

void mainScript::calculateFrameScores() {}

void mainScript::decideTerm() {}

void mainScript::checkStuckBall() {}

}  // namespace pinrova

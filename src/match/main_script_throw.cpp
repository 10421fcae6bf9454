#include "match/main_script.hpp"

namespace pinrova {

void mainScript::throwInputStep() {}

void mainScript::throwTheBall() {}

void mainScript::cameraStep() {}

void mainScript::ballPhysicsStep() {}

}  // namespace pinrova

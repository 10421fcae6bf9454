#include "match/main_script.hpp"

namespace pinrova {

Routine mainScript::ShowRandomName() { co_return; }

Routine mainScript::aiStart() { co_return; }

Routine mainScript::winpl() { co_return; }

Routine mainScript::winop() { co_return; }

void mainScript::StartIncreasingScore() {}

void mainScript::IncreaseScore() {}

void mainScript::StopIncreasingScore() {}

void mainScript::StartDecreasingScore() {}

void mainScript::DecreaseScore() {}

void mainScript::StopDecreasingScore() {}

}  // namespace pinrova

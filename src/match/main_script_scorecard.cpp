#include "match/main_script.hpp"

namespace pinrova {

void mainScript::scorecardStep() {}

void mainScript::turnDisplayStep() {}

void mainScript::showScorecard() {}

void mainScript::hideScorecard() {}

void mainScript::scorecardHideInvoke() {}

void mainScript::onClickScorecardArrow() {}

void mainScript::scorecardNamesBtnsOnClick(int /*val*/) {}

void mainScript::setScoreTextsOnScorecard() {}

void mainScript::onScorecardHide() {}

void mainScript::showCurrentTurnDisplay() {}

void mainScript::showBottomBlinkingText(const std::string& /*val*/) {}

void mainScript::hideBottomBlinkingText() {}

void mainScript::playButtonClickSound() {}

}  // namespace pinrova

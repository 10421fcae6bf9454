#include "match/main_script.hpp"

namespace pinrova {

void mainScript::loadSavedData() {}

void mainScript::saveSettings() {}

void mainScript::savePlayersData() {}

void mainScript::setHighScoresText() {}

void mainScript::callbackResetStats() {}

void mainScript::onSoundEnabledToggle(bool /*val*/) {}

void mainScript::onSoundCheersEnabledToggle(bool /*val*/) {}

void mainScript::onMusicSliderValueChange(float /*val*/) {}

void mainScript::setMenuMusicVol(float /*val*/) {}

void mainScript::setSpinToggleOption(bool /*val*/) {}

std::string mainScript::averageScoreText(int /*total*/, int /*games*/) { return {}; }

}  // namespace pinrova

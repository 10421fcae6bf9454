/*
 * Gathers the start-up scripts' own registration functions into one call; a script added here
 * needs both its include and its call.
 */
#include "shell/boot/boot_scripts.hpp"

#include "shell/boot/containt.hpp"
#include "shell/boot/detail_manage.hpp"
#include "shell/boot/logo.hpp"
#include "shell/boot/music_player.hpp"
#include "shell/boot/rate_game_msg_script.hpp"
#include "shell/boot/typewriter_effect.hpp"

namespace pinrova {

void registerBootScripts() {
  registerLogo();
  registerTypewriterEffect();
  registerDetailmanage();
  registerContaint();
  registerMusicPlayer();
  registerRateGameMsgScript();
}

}  // namespace pinrova

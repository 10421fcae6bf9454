#pragma once
// The shell's start-up scripts: the boot scene, the first-run notices, the menu music and the
// rate prompt.

namespace pinrova {

// Registers logo, TypewriterEffect, Detailmanage, Containt, musicPlayer and rateGameMsgScript in
// the binding table, so the scene files can name them.
void registerBootScripts();

}  // namespace pinrova

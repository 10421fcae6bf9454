#pragma once

#include "app/command_line.hpp"

namespace pinrova {

class Scene;

// Exit codes of the pinrova program.
enum ExitCode : int {
  kExitOk = 0,
  kExitScriptFailed = 1,  // an automation assertion or wait failed
  kExitBadInput = 2,      // a bad command line, scene file or automation script
  kExitNoDisplay = 3,     // no window or no usable OpenGL (windowed runs)
};

// Registers every script class of the game in the binding table.
void registerGameScripts();

// The window lost the input focus (another window came up, the player switched away): a match
// in play, the game scene's controller on "InGame" and not paused, pauses through the game's own
// back action, as if the player had pressed back. Anything else is left alone. The controller
// is reached by name, so a scene without it, or a controller without the action, is at most a
// log line.
void pauseMatchOnFocusLost(Scene* scene);

// Runs the game as the command line asks and returns the process's exit code.
int runGame(const CommandLine& commandLine);

}  // namespace pinrova

#pragma once

#include "app/command_line.hpp"

namespace pinrova {

// Exit codes of the pinrova program.
enum ExitCode : int {
  kExitOk = 0,
  kExitScriptFailed = 1,  // an automation assertion or wait failed
  kExitBadInput = 2,      // a bad command line, scene file or automation script
  kExitNoDisplay = 3,     // no window or no usable OpenGL (windowed runs)
};

// Registers every script class of the game in the binding table.
void registerGameScripts();

// Runs the game as the command line asks and returns the process's exit code.
int runGame(const CommandLine& commandLine);

}  // namespace pinrova

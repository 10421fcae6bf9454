#pragma once
// The command line of the pinrova program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pinrova {

struct CommandLine {
  bool headless = false;
  bool fast = false;                // run game time as fast as the CPU allows (headless)
  std::string script;               // automation script to play
  std::string scene = "boot";       // the first scene: the logo and loading bar
  std::string dataDir;              // overrides the player's data folder
  std::uint64_t seed = 0;           // 0 = a fresh seed
  int screenWidth = 1080;           // headless screen size in pixels
  int screenHeight = 1920;
  bool fullscreen = false;          // windowed runs: start fullscreen on the desktop's resolution
  int windowWidth = 540;            // windowed runs: window size in screen points (portrait)
  int windowHeight = 960;
  double maxSeconds = 0;            // stop after this much real (or, with --fast, simulated) time; 0 = never
  bool help = false;
  bool version = false;
};

// Parses argv; nullopt with `error` set for an unknown or malformed option.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* commandLineUsage();

}  // namespace pinrova

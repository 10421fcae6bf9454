#pragma once
// Where the game keeps the player's files and where it finds its shipped assets.

#include <filesystem>
#include <string_view>

namespace pinrova {

// The per-user data folder as SDL_GetPrefPath("Pinrova", "Pinrova") names it on Linux:
// $XDG_DATA_HOME/Pinrova/Pinrova when that variable holds an absolute path, else
// $HOME/.local/share/Pinrova/Pinrova. Empty when neither variable gives a usable absolute path.
// Takes the variables' values so it can be checked without touching the environment.
std::filesystem::path userDataDir(std::string_view xdgDataHome, std::string_view home);

// The data folder for this run, created if missing: `overrideDir` (from --data-dir) when not empty,
// else userDataDir() of the environment. Returns an empty path, after one log line, when no folder
// can be had; the game then runs without saving anything to disk.
std::filesystem::path prepareDataDir(const std::filesystem::path& overrideDir = {});

// The folder holding the shipped assets: $PINROVA_ASSETS when set, else the source tree's assets/
// folder recorded at build time.
std::filesystem::path assetsDir();

}  // namespace pinrova

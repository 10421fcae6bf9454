#pragma once
// Where the art and sound made by tools/asset_gen live, and what is in there.
//
// The generator writes, under one folder, files named by resource path plus an extension:
//   "Lane/wood"        -> Lane/wood.png      (textures: PNG, 8-bit RGB or RGBA)
//   "Meshes/pin"       -> Meshes/pin.mesh    (meshes: see mesh_file.hpp)
//   "Sounds/pinCrash1" -> Sounds/pinCrash1.wav (16-bit PCM WAV)
// plus "sprites.json", the nine-slice borders of the interface sprites.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pinrova {

// The generated-assets folder: $PINROVA_GENERATED_ASSETS when set, else the build tree's folder
// recorded at build time.
std::filesystem::path generatedAssetsDir();

// The file of a resource: generatedAssetsDir() / (resourcePath + extension), e.g.
// generatedAssetFile("Lane/wood", ".png").
std::filesystem::path generatedAssetFile(std::string_view resourcePath, std::string_view extension);

struct GeneratedClip {
  std::string path;      // resource path without extension, '/'-separated: "Musics/Lane Lights"
  double lengthSeconds;  // from the WAV header
};

// Every WAV file under `dir` (any depth), sorted by path, with its length, so the headless mixer
// can be given real durations. Unreadable files are skipped with one log line each; a missing
// folder gives an empty list and one log line.
std::vector<GeneratedClip> listGeneratedClips(const std::filesystem::path& dir = generatedAssetsDir());

}  // namespace pinrova

#pragma once
// Where the art and sound made by tools/asset_gen live, and what is in there.
//
// The generator writes, under one folder, files named by resource path plus an extension:
//   "Lane/wood"        -> Lane/wood.png      (textures: PNG, 8-bit RGB or RGBA)
//   "Meshes/pin"       -> Meshes/pin.mesh    (meshes: see mesh_file.hpp)
//   "Sounds/strike1"   -> Sounds/strike1.wav  (16-bit PCM WAV)
// plus "sprites.json", the nine-slice borders of the interface sprites, and "clips.json", the
// list of every sound and music clip with its length (the one list both mixers play from).

#include <filesystem>
#include <optional>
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

// The clip list's file name inside the generated folder.
inline constexpr std::string_view kClipListFile = "clips.json";

// The clip list as text: {"clips": [{"name": "Sounds/strike1", "lengthSeconds": 2.0}, ...]}.
std::string clipListJson(const std::vector<GeneratedClip>& clips);
// Reads that text back. Bad data (not JSON, a clip without a name or with a negative length)
// gives nothing and one line in `error`.
std::optional<std::vector<GeneratedClip>> parseClipList(std::string_view text, std::string& error);

// The clips the generator wrote, from `dir`/clips.json, in the order listed. A missing or broken
// list logs one line and gives an empty list.
std::vector<GeneratedClip> listGeneratedClips(const std::filesystem::path& dir = generatedAssetsDir());

}  // namespace pinrova

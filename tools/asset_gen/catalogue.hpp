#pragma once
// The list of every file the generator writes.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pinrova::gen {

struct Asset {
  std::string name;       // resource path, e.g. "Lane/wood"
  std::string extension;  // ".png", ".mesh", ".wav", ".json"
  // Writes the file; false after a message on stderr.
  std::function<bool(const std::filesystem::path& file)> write;
  // For a second name of another asset: that asset's name. Its file is copied when it has been
  // written in this run, else made again (the same bytes either way).
  std::string aliasOf = {};
};

std::vector<Asset> catalogue();

// Parts of the catalogue, one per kind.
void addTextures(std::vector<Asset>& out);
void addMeshes(std::vector<Asset>& out);
void addSounds(std::vector<Asset>& out);
void addMusic(std::vector<Asset>& out);
// "clips.json": every sound and music clip above with its length. Comes last, after the WAVs.
void addClipList(std::vector<Asset>& out);

// Adds `alias` as a second name for `original`: the same generator writes the same bytes under
// the other name. For the resource names the game scene uses where they differ from ours.
void addAlias(std::vector<Asset>& out, const std::string& alias, const std::string& original);

}  // namespace pinrova::gen

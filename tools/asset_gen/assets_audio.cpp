// The sound and music part of the catalogue, and the clip list both mixers play from. Every clip
// is written once, under the resource name the game scene uses.

#include <cstdio>
#include <fstream>

#include "audio_assets.hpp"
#include "catalogue.hpp"
#include "platform/assets/generated_assets.hpp"
#include "platform/assets/wav_file.hpp"

namespace pinrova::gen {

namespace {

template <class Make>
Asset sound(const std::string& name, Make make) {
  return {name, ".wav", [make](const std::filesystem::path& file) { return writeWav(make(), file); }};
}

}  // namespace

void addSounds(std::vector<Asset>& out) {
  // strike1 and 4 heavy full-rack crashes, 2 medium, 3 light.
  for (int i = 1; i <= 4; ++i) out.push_back(sound("Sounds/strike" + std::to_string(i), [i] { return makePinCrash(i); }));
  out.push_back(sound("Sounds/onePinFall", makeOnePin));
  out.push_back(sound("Sounds/ballRolling", makeRolling));
  out.push_back(sound("Sounds/gutterball1", makeGutterGroan));
  for (int i = 1; i <= 3; ++i) out.push_back(sound("Sounds/strikeCheers" + std::to_string(i), [i] { return makeStrikeCheer(i); }));
  for (int i = 1; i <= 2; ++i) out.push_back(sound("Sounds/spareCheers" + std::to_string(i), [i] { return makeSpareCheer(i); }));
  out.push_back(sound("Sounds/buttonClick", makeClick));
  out.push_back(sound("Sounds/gameComplete", makeGameComplete));
}

void addMusic(std::vector<Asset>& out) {
  // The menu tracks, named as the music player's track list names them.
  out.push_back(sound("Musics/Jamaican Roots", makeJamaicanRoots));
  out.push_back(sound("Musics/Lane Lights", makeLaneLights));
  // Played once at game over.
  out.push_back(sound("Musics/gameComplete", makeGameOverMusic));
}

void addClipList(std::vector<Asset>& out) {
  std::vector<std::string> names;
  for (const Asset& a : out) {
    if (a.extension == ".wav") names.push_back(a.name);
  }
  // Lengths come from the files as written, so the list always matches them.
  out.push_back({"clips", ".json", [names](const std::filesystem::path& file) {
                   const std::filesystem::path dir = file.parent_path();
                   std::vector<GeneratedClip> clips;
                   for (const std::string& name : names) {
                     const auto info = readWavInfo(dir / (name + ".wav"));
                     if (!info) {
                       std::fprintf(stderr, "asset_gen: the clip list needs %s.wav: make it first\n", name.c_str());
                       return false;
                     }
                     clips.push_back({name, info->lengthSeconds()});
                   }
                   std::ofstream list(file, std::ios::binary | std::ios::trunc);
                   list << clipListJson(clips);
                   list.close();
                   if (!list) std::fprintf(stderr, "asset_gen: cannot write %s\n", file.c_str());
                   return bool(list);
                 }});
}

}  // namespace pinrova::gen

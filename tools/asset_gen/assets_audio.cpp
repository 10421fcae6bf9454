// The sound and music part of the catalogue.

#include "audio_assets.hpp"
#include "catalogue.hpp"

namespace pinrova::gen {

namespace {

template <class Make>
Asset sound(const std::string& name, Make make) {
  return {name, ".wav", [make](const std::filesystem::path& file) { return writeWav(make(), file); }};
}

}  // namespace

void addSounds(std::vector<Asset>& out) {
  for (int i = 1; i <= 4; ++i) out.push_back(sound("Sounds/pinCrash" + std::to_string(i), [i] { return makePinCrash(i); }));
  out.push_back(sound("Sounds/onePin", makeOnePin));
  out.push_back(sound("Sounds/rolling", makeRolling));
  out.push_back(sound("Sounds/gutter", makeGutterGroan));
  for (int i = 1; i <= 3; ++i) out.push_back(sound("Sounds/strikeCheer" + std::to_string(i), [i] { return makeStrikeCheer(i); }));
  for (int i = 1; i <= 2; ++i) out.push_back(sound("Sounds/spareCheer" + std::to_string(i), [i] { return makeSpareCheer(i); }));
  out.push_back(sound("Sounds/click", makeClick));
  out.push_back(sound("Sounds/gameComplete", makeGameComplete));

  // Names the game scene uses today for the same sounds.
  for (int i = 1; i <= 4; ++i) addAlias(out, "Sounds/strike" + std::to_string(i), "Sounds/pinCrash" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) addAlias(out, "Sounds/strikeCheers" + std::to_string(i), "Sounds/strikeCheer" + std::to_string(i));
  for (int i = 1; i <= 2; ++i) addAlias(out, "Sounds/spareCheers" + std::to_string(i), "Sounds/spareCheer" + std::to_string(i));
  addAlias(out, "Sounds/onePinFall", "Sounds/onePin");
  addAlias(out, "Sounds/ballRolling", "Sounds/rolling");
  addAlias(out, "Sounds/gutterball1", "Sounds/gutter");
  addAlias(out, "Sounds/buttonClick", "Sounds/click");
}

void addMusic(std::vector<Asset>& out) {
  out.push_back(sound("Musics/Jamaican Roots", makeJamaicanRoots));
  out.push_back(sound("Musics/Lane Lights", makeLaneLights));
  out.push_back(sound("Musics/gameOver", makeGameOverMusic));
  addAlias(out, "Musics/gameComplete", "Musics/gameOver");
  addAlias(out, "Musics/menu1", "Musics/Jamaican Roots");
}

}  // namespace pinrova::gen

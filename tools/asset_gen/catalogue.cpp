/*
 * Builds the asset list by passing one vector through each part in turn, with the clip list last
 * because it collects the .wav names already there.
 */
#include "catalogue.hpp"

#include <cstdio>

namespace pinrova::gen {

void addAlias(std::vector<Asset>& out, const std::string& alias, const std::string& original) {
  for (const Asset& a : out) {
    if (a.name == original) {
      // The new entry is complete before push_back can reallocate and invalidate `a`, and
      // returning at once leaves the stale iterators unused.
      out.push_back({alias, a.extension, a.write, original});
      return;
    }
  }
  std::fprintf(stderr, "asset_gen: alias %s names no asset %s\n", alias.c_str(), original.c_str());
}

std::vector<Asset> catalogue() {
  std::vector<Asset> out;
  addTextures(out);
  addMeshes(out);
  addSounds(out);
  addMusic(out);
  addClipList(out);
  return out;
}

}  // namespace pinrova::gen

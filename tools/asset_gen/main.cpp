// pinrova_asset_gen: writes every texture, mesh, sound and music track of the game.
//
//   pinrova_asset_gen --out DIR [--only NAME,NAME...] [--list] [--verbose]
//
// Same bytes on every run. Files are named by resource path: DIR/Lane/wood.png, DIR/Meshes/pin.mesh,
// DIR/Sounds/pinCrash1.wav ...

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <system_error>

#include "catalogue.hpp"

namespace {

// Empty pieces are dropped, so "a,,b," gives just a and b.
std::set<std::string> splitNames(const std::string& list) {
  std::set<std::string> names;
  std::size_t start = 0;
  // After a trailing comma start equals the size; substr still accepts that and returns an empty
  // name, and the loop then breaks.
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) names.insert(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

int usage() {
  std::fprintf(stderr, "usage: pinrova_asset_gen --out DIR [--only NAME,NAME...] [--list] [--verbose]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::set<std::string> only;
  bool list = false, verbose = false;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but comes last fails the i + 1 test and falls through to
    // usage().
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = splitNames(argv[++i]);
    else if (!std::strcmp(argv[i], "--list")) list = true;
    else if (!std::strcmp(argv[i], "--verbose")) verbose = true;
    else return usage();
  }
  const auto assets = pinrova::gen::catalogue();
  // Handled before the check for --out, so listing needs no output directory.
  if (list) {
    for (const auto& a : assets) std::printf("%s%s\n", a.name.c_str(), a.extension.c_str());
    return 0;
  }
  if (out.empty()) return usage();

  // All names are checked before the first file is written, so a misspelt one leaves the output
  // untouched. Names are compared without their extension.
  for (const std::string& name : only) {
    bool known = false;
    for (const auto& a : assets) known = known || a.name == name;
    if (!known) {
      std::fprintf(stderr, "asset_gen: no asset named %s\n", name.c_str());
      return 1;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  int written = 0;
  std::set<std::string> done;
  for (const auto& a : assets) {
    // An empty set selects every asset.
    if (!only.empty() && !only.count(a.name)) continue;
    const std::filesystem::path file = out / (a.name + a.extension);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The error code is tested rather than the return value, which is also false when the
    // directory already exists.
    if (ec) {
      std::fprintf(stderr, "asset_gen: cannot create %s: %s\n", file.parent_path().c_str(), ec.message().c_str());
      return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    // An alias is copied only if its source was written earlier in this run. When --only picks the
    // alias alone, or the source comes later in the catalogue, the alias is produced by its own
    // write() instead, so a stale file from an earlier run is not copied.
    if (!a.aliasOf.empty() && done.count(a.aliasOf)) {
      std::filesystem::copy_file(out / (a.aliasOf + a.extension), file, std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) {
        std::fprintf(stderr, "asset_gen: cannot copy to %s: %s\n", file.c_str(), ec.message().c_str());
        return 1;
      }
    } else if (!a.write(file)) {
      return 1;
    }
    // Reached only after a successful copy or write, so a name in done has a finished file behind
    // it.
    done.insert(a.name);
    ++written;
    if (verbose) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      std::printf("  %-32s %8.1f ms\n", (a.name + a.extension).c_str(), ms);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("asset_gen: %d files in %.2f s\n", written, seconds);
  return 0;
}

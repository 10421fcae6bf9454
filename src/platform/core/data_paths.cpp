/*
 * Works out the folders for saved files and shipped assets from an override, the environment or a
 * built-in path. An empty path means no usable data folder, and callers must check for it.
 */
#include "platform/core/data_paths.hpp"

#include <cstdlib>
#include <system_error>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, and a string_view must not be built from null; unset
  // and empty therefore look the same to callers.
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path userDataDir(std::string_view xdgDataHome, std::string_view home) {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  const std::filesystem::path xdg(xdgDataHome);
  if (xdg.is_absolute()) return xdg / "Pinrova" / "Pinrova";
  const std::filesystem::path homeDir(home);
  // With "data" and "/home/player" the relative first value is skipped and the result is
  // /home/player/.local/share/Pinrova/Pinrova.
  if (homeDir.is_absolute()) return homeDir / ".local" / "share" / "Pinrova" / "Pinrova";
  return {};
}

std::filesystem::path prepareDataDir(const std::filesystem::path& overrideDir) {
  std::filesystem::path dir = overrideDir;
  if (dir.empty()) dir = userDataDir(environment("XDG_DATA_HOME"), environment("HOME"));
  if (dir.empty()) {
    log::error("no data folder: neither XDG_DATA_HOME nor HOME is an absolute path; nothing will be saved");
    return {};
  }
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // error code and this check instead.
  if (error || !std::filesystem::is_directory(dir, error)) {
    log::error("cannot create the data folder {}: {}; nothing will be saved", dir.string(),
               error ? error.message() : "a file is in the way");
    return {};
  }
  return dir;
}

std::filesystem::path assetsDir() {
  const std::string_view fromEnvironment = environment("PINROVA_ASSETS");
  if (!fromEnvironment.empty()) return std::filesystem::path(fromEnvironment);
  return std::filesystem::path(PINROVA_ASSETS_DIR);
}

}  // namespace pinrova

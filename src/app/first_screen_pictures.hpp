#pragma once
// The pictures a scene's first screen shows, read before they are asked for. Opening the window
// and the GL driver takes a couple of hundred milliseconds, nearly all of it in the dynamic
// loader, so the game reads these on another thread meanwhile instead of in its first frame.

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/gl/image_file.hpp"

namespace pinrova {

using NamedPicture = std::pair<std::string, RgbaImage>;

// The sprites of the objects active in the scene file (an object and all above it active), in
// file order and each once, read until `pixelBudget` pixels have been read. A broken scene file
// or a missing picture gives fewer pictures, not a log line: loading the scene and drawing the
// sprite report those.
std::vector<NamedPicture> readFirstScreenPictures(const std::filesystem::path& sceneFile, std::size_t pixelBudget);

}  // namespace pinrova

#pragma once
// Meshes made in code: the shapes scene files can name as "Builtin/…", and stand-ins for
// generated meshes that are missing (so a build without generated art still shows the world).

#include <optional>
#include <string_view>

#include "platform/assets/mesh_file.hpp"

namespace pinrova {

// "Builtin/quad" (1 × 1 in the xz plane, facing +y, uv across), "Builtin/cube" (1 × 1 × 1),
// "Builtin/sphere" (diameter 1), "Builtin/cylinder" (diameter 1, height 1, centred). Nothing for
// other names.
std::optional<MeshData> builtinMesh(std::string_view name);

// A rough stand-in for "Meshes/pin", "Meshes/ball", "Meshes/lane" or "Meshes/room"; nothing for
// other names.
std::optional<MeshData> placeholderMesh(std::string_view name);

// A surface of revolution about +y through (radius, height) points from bottom to top.
MeshData latheMesh(const float (*profile)[2], int pointCount, int segments);

}  // namespace pinrova

// The mesh part of the catalogue.

#include "catalogue.hpp"
#include "meshes.hpp"

namespace pinrova::gen {

namespace {

template <class Make>
Asset mesh(const std::string& name, Make make) {
  return {name, ".mesh", [make](const std::filesystem::path& file) { return writeMeshFile(file, make()); }};
}

}  // namespace

void addMeshes(std::vector<Asset>& out) {
  out.push_back(mesh("Meshes/pin", [] { return makePinMesh(); }));
  // The pin as shadow maps, the lane's blurred mirror and the screen from afar see it: a third of
  // the triangles.
  out.push_back(mesh("Meshes/pinLow", [] { return makePinMesh(10, 10, true); }));
  out.push_back(mesh("Meshes/ball", [] { return makeBallMesh(); }));
  out.push_back(mesh("Meshes/ballLow", [] { return makeBallMesh(BallDetail::Low); }));
  out.push_back(mesh("Meshes/lane", makeLaneMesh));
  out.push_back(mesh("Meshes/room", makeRoomMesh));
}

}  // namespace pinrova::gen

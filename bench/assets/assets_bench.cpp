// Start-up costs of the generated assets: reading the meshes the game scene draws and listing
// the clips with their lengths (what the headless mixer is given). Both run before the first
// frame, which has 300 ms in all.

#include <benchmark/benchmark.h>

#include "platform/assets/generated_assets.hpp"
#include "platform/assets/mesh_file.hpp"

namespace {

void readMesh(benchmark::State& state, const char* name) {
  const auto file = pinrova::generatedAssetFile(name, ".mesh");
  std::size_t vertices = 0;
  for (auto _ : state) {
    const auto mesh = pinrova::readMeshFile(file);
    if (!mesh) {
      state.SkipWithError("generated mesh missing: build pinrova_assets_generated");
      return;
    }
    vertices = mesh->vertices.size();
    benchmark::DoNotOptimize(mesh->indices.data());
  }
  state.counters["vertices"] = double(vertices);
}

void BM_ReadBallMesh(benchmark::State& state) { readMesh(state, "Meshes/ball"); }
void BM_ReadRoomMesh(benchmark::State& state) { readMesh(state, "Meshes/room"); }

void BM_ListGeneratedClips(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) {
    const auto clips = pinrova::listGeneratedClips();
    count = clips.size();
    benchmark::DoNotOptimize(clips.data());
  }
  state.counters["clips"] = double(count);
}

}  // namespace

BENCHMARK(BM_ReadBallMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRoomMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListGeneratedClips)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

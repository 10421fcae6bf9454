// Scene files: the reader and the builder, with every engine component and game script registered,
// so each type's fields are set from the file the way a shipped scene sets them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/run.hpp"
#include "fuzz_check.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene_loader.hpp"

using namespace pinrova;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  registerEngineComponents();
  registerGameScripts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::scratchFolder() / "scene.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  nlohmann::json document;
  SceneLoadError readError;
  if (!readSceneDocument(file, document, readError)) {
    FUZZ_CHECK(!readError.message.empty());
    return 0;
  }

  // A few objects a step, as a background load spreads the work over frames.
  SceneBuilder builder("fuzz", "fuzz.json", std::move(document), nullptr);
  float progress = builder.progress();
  while (builder.step(3)) {
    FUZZ_CHECK(builder.progress() >= progress && builder.progress() <= 1.0f);
    progress = builder.progress();
  }
  FUZZ_CHECK(builder.failed() || builder.finished());
  std::unique_ptr<Scene> scene = builder.takeScene();
  FUZZ_CHECK((scene != nullptr) == !builder.failed());
  return 0;
}

// The preference store opened from whatever bytes are on disk: a damaged file is moved aside and
// a fresh store takes its place, so reading and writing must work whatever the file held.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_check.hpp"
#include "platform/prefs/preference_store.hpp"

using namespace pinrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::filesystem::path folder = fuzz::scratchFolder() / "prefs";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "preferences.db";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  bool persisted = false;
  {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::open(file);
    FUZZ_CHECK(store != nullptr);
    persisted = store->isPersistent();
    (void)store->getInt("coins");
    (void)store->getFloat("volume", 1.0f);
    (void)store->getString("ball");
    (void)store->hasKey("Detail");
    store->setInt("coins", 25);
    store->setString("ball", "Pinrova");
    store->deleteKey("volume");
    store->flush();
    FUZZ_CHECK(store->getInt("coins") == 25 && store->getString("ball") == "Pinrova" && !store->hasKey("volume"));
  }
  // Whatever the first open found, what it saved is there the next time.
  std::unique_ptr<PreferenceStore> reopened = PreferenceStore::open(file);
  if (persisted) FUZZ_CHECK(reopened->getInt("coins") == 25 && reopened->getString("ball") == "Pinrova");
  return 0;
}

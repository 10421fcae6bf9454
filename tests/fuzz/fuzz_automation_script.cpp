// Automation scripts: the reader's checks of every step, then the script's settings applied.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/automation_driver.hpp"
#include "fuzz_check.hpp"
#include "platform/core/settings.hpp"

using namespace pinrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);

  AutomationDriver driver;
  const bool loaded = driver.loadText(text, "fuzz.json");
  FUZZ_CHECK(loaded == !driver.failed());
  if (!loaded) return 0;
  Settings settings;
  driver.applySettings(settings);
  return 0;
}

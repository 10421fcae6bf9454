// The advert-id document, as downloaded from the "jsonURL" address.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/g_ad_manager.hpp"
#include "fuzz_check.hpp"

using namespace pinrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  AdIds before;
  before.Banner = "kept";
  before.showno = 7;
  AdIds ids = before;
  const JsonReadResult read = readAdIds(text, ids);
  if (!read.ok()) {
    // A record is read whole or not at all.
    FUZZ_CHECK(ids.Banner == before.Banner && ids.Interstetial.empty() && ids.nativeid.empty() &&
               ids.AppOpenid.empty() && ids.rewardid.empty() && ids.showno == before.showno);
  }
  return 0;
}

// The promotion server's record ("picture URL,unused,link") and the addresses made from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/new_game_promo.hpp"
#include "fuzz_check.hpp"

using namespace pinrova;

namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view body(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> fields = newGamePromo::splitRecord(body);
  if (isBlank(body)) {
    FUZZ_CHECK(fields.empty());
    return 0;
  }
  // Joining the fields back with ',' gives the body: nothing lost, nothing trimmed.
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) joined += ',';
    joined += fields[i];
  }
  FUZZ_CHECK(joined == body);

  // The picture address: only http(s) leaves the game, and plain http only when allowed.
  for (const bool allowPlainHttp : {false, true}) {
    const std::string url = newGamePromo::secureUrl(fields[0], allowPlainHttp);
    FUZZ_CHECK(url.empty() || url.starts_with("https://") || (allowPlainHttp && url.starts_with("http://")));
    const std::string promo = newGamePromo::promotionUrl(fields[0], 7, allowPlainHttp);
    FUZZ_CHECK(promo.empty() || promo.starts_with("https://") || (allowPlainHttp && promo.starts_with("http://")));
  }
  return 0;
}

#pragma once
// Pictures made while the game runs (downloaded adverts, the promotion picture), kept by name so a
// RawImage can show one like any shipped texture. The renderer uploads a name once and keeps it,
// so a new picture always gets a new name; the pixels are dropped from here once uploaded.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinrova {

struct RuntimeImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top first, 4 bytes a pixel: r g b a
};

class RuntimeImages {
 public:
  static RuntimeImages& instance();

  // Stores `image` under a fresh name that starts with `prefix` ("Runtime/promo/3") and returns it.
  std::string add(std::string_view prefix, RuntimeImage image);
  bool contains(std::string_view name) const { return images_.find(name) != images_.end(); }
  // Hands the pixels over (the renderer's upload) and forgets them; nothing for unknown names.
  std::optional<RuntimeImage> take(std::string_view name);

 private:
  std::map<std::string, RuntimeImage, std::less<>> images_;
  std::uint64_t next_ = 1;
};

}  // namespace pinrova

/*
 * Holds pictures by generated name until they are taken, which removes them.
 */
#include "platform/render/runtime_images.hpp"

#include <utility>

namespace pinrova {

RuntimeImages& RuntimeImages::instance() {
  static RuntimeImages images;
  return images;
}

std::string RuntimeImages::add(std::string_view prefix, RuntimeImage image) {
  // The counter is shared by all prefixes and never steps back, so a taken picture's name is not
  // reissued.
  std::string name = std::string(prefix) + "/" + std::to_string(next_++);
  images_.insert_or_assign(name, std::move(image));
  return name;
}

std::optional<RuntimeImage> RuntimeImages::take(std::string_view name) {
  const auto found = images_.find(name);
  if (found == images_.end()) return std::nullopt;
  // Moved out first, because erase destroys the stored pixels.
  RuntimeImage image = std::move(found->second);
  images_.erase(found);
  return image;
}

}  // namespace pinrova

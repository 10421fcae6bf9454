/*
 * Keeps an image's fill amount between 0 and 1.
 */
#include "platform/ui/image.hpp"

#include <algorithm>

namespace pinrova {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace pinrova

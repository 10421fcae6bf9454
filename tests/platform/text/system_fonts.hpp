#pragma once
// The fonts installed on this machine (fonts-noto-core, fonts-dejavu-core), loaded once for
// all tests.

#include "platform/text/font_library.hpp"

namespace pinrova::testing {

inline const FontLibrary& systemFonts() {
  static const FontLibrary fonts;
  return fonts;
}

}  // namespace pinrova::testing

/*
 * Keeps the drawing switches in file-local globals, so a value stays set until some caller puts it
 * back.
 */
#include "platform/render/render_state.hpp"

#include <algorithm>

namespace pinrova::render_state {

namespace {
bool gInvertCulling = false;
int gPixelLightCount = 4;
}  // namespace

bool invertCulling() { return gInvertCulling; }
void setInvertCulling(bool invert) { gInvertCulling = invert; }
int pixelLightCount() { return gPixelLightCount; }
// A negative count is stored as 0.
void setPixelLightCount(int count) { gPixelLightCount = std::max(0, count); }

}  // namespace pinrova::render_state

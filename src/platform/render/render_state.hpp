#pragma once
// Process-wide drawing switches that scripts flip around an explicit render, as a planar mirror
// does: the winding flip of a mirrored view and the per-pixel light budget.

namespace pinrova::render_state {

// When true, the renderer culls front faces instead of back faces.
bool invertCulling();
void setInvertCulling(bool invert);

// How many lights are lit per pixel (specular, shadows); 0 lights everything per vertex only.
// Default 4.
int pixelLightCount();
void setPixelLightCount(int count);

}  // namespace pinrova::render_state

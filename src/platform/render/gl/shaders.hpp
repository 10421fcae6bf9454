#pragma once
// The renderer's shaders. Each is written once, without a #version line, in the common ground of
// GLSL 3.30 core and GLSL ES 3.00 (explicit float literals, layout locations, `texture`), and gets
// the dialect's prelude when it is compiled, so the same text serves desktop and WebGL 2.

#include <string>
#include <string_view>

namespace pinrova {

enum class GlslDialect { Desktop330, Es300 };

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

// The #version line and precision statements of the dialect, followed by `body`.
std::string withPrelude(std::string_view body, GlslDialect dialect);

// The #define lines of a variant of the lit shader. What a surface needs is compiled in, not
// chosen by a uniform: a software rasteriser runs both sides of every branch on every pixel.
//   LANE_SURFACE     the lane's wood (samples spread along the lane) and its mirror image
//   RECEIVE_SHADOWS  the key light's shadow map
//   FOG              the scene's fog
std::string litDefines(bool laneSurface, bool receiveShadows, bool fog);

namespace shaders {
extern const ShaderSource kLit;        // Standard, Lane and Transparent surfaces (see litDefines)
extern const ShaderSource kUnlit;      // Unlit and Additive surfaces
extern const ShaderSource kShadowDepth;
extern const ShaderSource kSky;
extern const ShaderSource kParticle;
extern const ShaderSource kUi;
extern const ShaderSource kBlit;  // copies a texture to the screen
// Copies the drawn scene, softening the stair steps of its edges (antialiasing without multisampling).
extern const ShaderSource kSmoothEdges;
// Every shader above, for compile checks.
extern const ShaderSource* const kAll[8];
}  // namespace shaders

}  // namespace pinrova

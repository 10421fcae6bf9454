/*
 * Holds the GLSL text of the renderer's shader programs and the two helpers that complete it. Each
 * ShaderSource carries a name, a vertex body and a fragment body, none with a #version line;
 * withPrelude adds that for the dialect in use, and litDefines gives the switches that kLit's
 * #ifdef blocks test. The scene shaders work in linear light and share encodeColor, pasted in by
 * macro, to turn their result into display values. The interface, blit and edge shaders take
 * display values and pass them on unencoded, so a colour is encoded once on its way to the screen.
 */
#include "platform/render/gl/shaders.hpp"

namespace pinrova {

// The three flags give eight variants of kLit; with all of them false the string is empty. The
// lines come in a fixed order, so equal flags give equal text: lane and fog give LANE_SURFACE,
// then FOG. The result belongs ahead of kLit's body in what withPrelude receives, because GLSL
// wants #version before any #define.
std::string litDefines(bool laneSurface, bool receiveShadows, bool fog) {
  std::string defines;
  // Switches two things in kLit: the wood is sampled several times along v, and the reflection
  // camera's picture may replace the plain room reflection.
  if (laneSurface) defines += "#define LANE_SURFACE\n";
  // Without it the shadow term is a constant 1.0 and the shadow map is never sampled. It dims
  // u_lightColor only; u_vertexLightColor and the hemisphere light get no shadow.
  if (receiveShadows) defines += "#define RECEIVE_SHADOWS\n";
  // Fog goes on after the reflection and before encoding, so it mixes in linear light. With
  // density 0.02 at distance 50, exp(-1) leaves about 37% of the surface's own colour.
  if (fog) defines += "#define FOG\n";
  return defines;
}

// Puts the version line first, as GLSL requires. ES fragment shaders have no default precision for
// float or for sampler2DShadow, so without the precision lines the shadowed kLit would not compile
// there; desktop GLSL needs none. Any dialect other than Desktop330 gets the ES text.
std::string withPrelude(std::string_view body, GlslDialect dialect) {
  std::string out = dialect == GlslDialect::Desktop330
                        ? "#version 330 core\n"
                        : "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                          "precision highp sampler2DShadow;\n";
  out += body;
  return out;
}

namespace shaders {

namespace {

// Shared by every shader that writes a lit colour: exposure, a filmic curve and sRGB encoding, so
// lighting is done in linear light and the screen gets display values. The sRGB curve is fitted
// with three square roots (never more than one step of 255 from the exact power, which costs a
// software rasteriser three logarithms and three exponentials a pixel).
#define PINROVA_ENCODE                                                                      \
  "uniform float u_exposure;\n"                                                             \
  "vec3 encodeColor(vec3 c) {\n"                                                            \
  "  c *= u_exposure;\n"                                                                    \
  "  c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n"      \
  "  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);\n"                                     \
  "  vec3 curve = 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;\n"                 \
  "  return mix(c * 12.92, curve, step(0.0031308, c));\n"                                   \
  "}\n"

// The alley around the lane as a reflection sees it: a dim room with rows of ceiling lamps
// across the lane. Rough surfaces see the lamps spread and dimmer. The rows are cos(9θ) and
// cos(5θ) of the direction's angle from straight up, across and along: from cos θ by the
// Chebyshev polynomials, which is exact and spares an arctangent and a cosine each.
#define PINROVA_ENVIRONMENT                                                                 \
  "uniform vec3 u_skyColor;\n"                                                              \
  "uniform vec3 u_groundColor;\n"                                                           \
  "float chebyshev9(float x) {\n"                                                           \
  "  float x2 = x * x;\n"                                                                   \
  "  return x * (9.0 + x2 * (-120.0 + x2 * (432.0 + x2 * (-576.0 + x2 * 256.0))));\n"       \
  "}\n"                                                                                     \
  "float chebyshev5(float x) {\n"                                                           \
  "  float x2 = x * x;\n"                                                                   \
  "  return x * (5.0 + x2 * (-20.0 + x2 * 16.0));\n"                                        \
  "}\n"                                                                                     \
  "vec3 environment(vec3 d, float rough) {\n"                                               \
  "  vec3 base = mix(u_groundColor, u_skyColor, smoothstep(-0.4, 0.7, d.y));\n"             \
  "  float ceiling = smoothstep(0.15, 0.55, d.y);\n"                                        \
  "  float up = max(d.y, 0.05);\n"                                                          \
  "  float across = 0.5 + 0.5 * chebyshev9(up * inversesqrt(up * up + d.z * d.z));\n"       \
  "  float along = 0.5 + 0.5 * chebyshev5(up * inversesqrt(up * up + d.x * d.x));\n"        \
  "  float sharp = mix(60.0, 3.0, rough);\n"                                                \
  "  float lamp = exp2(sharp * (log2(max(across, 1e-6)) + 0.5 * log2(max(along, 1e-6)))) * ceiling;\n" \
  "  return base + vec3(1.0, 0.93, 0.82) * lamp * mix(6.0, 0.5, rough);\n"                  \
  "}\n"

}  // namespace

// Attribute locations 0, 1 and 2 match what uploadMesh sets up. u_lightDir points from the surface
// toward the light, and back faces are lit with their normal turned round. A shadow matrix of all
// zeros gives w = 0, which shadowFactor takes as fully lit. On the lane, a pixel covering 40
// texels along and 5 across asks for 8 taps; if u_alongTaps is 4, each covers 10 texels, read from
// level 3 at -1.5, -0.5, 0.5 and 1.5 steps. mirrorImage undoes encodeColor's sRGB step, so the
// reflection picture must hold encoded colours.
const ShaderSource kLit{
    "lit",
    R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadowPos;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv;
  // A small push along the normal keeps lit faces from shadowing themselves.
  v_shadowPos = u_shadowMatrix * vec4(world.xyz + normalize(v_normal) * 0.04, 1.0);
  gl_Position = u_viewProj * world;
}
)",
    "in vec3 v_worldPos;\n"
    "in vec3 v_normal;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_shadowPos;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    "uniform sampler2D u_mainTex;\n"
    "uniform sampler2D u_reflectionTex;\n"
    "uniform sampler2DShadow u_shadowMap;\n"
    "uniform vec4 u_color;\n"
    "uniform float u_glossiness;\n"
    "uniform float u_reflectivity;\n"
    "uniform float u_useReflectionTex;\n"
    "uniform vec2 u_reflectionTexel;\n"
    "uniform vec2 u_targetTexel;\n"
    "uniform vec3 u_cameraPos;\n"
    "uniform vec3 u_lightDir;\n"
    "uniform vec3 u_lightColor;\n"
    "uniform vec3 u_vertexLightColor;\n"
    "uniform float u_shadowStrength;\n"
    "uniform float u_alongTaps;\n"
    "uniform vec3 u_fogColor;\n"
    "uniform float u_fogDensity;\n" PINROVA_ENCODE PINROVA_ENVIRONMENT
    R"(const float PI = 3.14159265;
float pow5(float x) {
  float x2 = x * x;
  return x2 * x2 * x;
}
float shadowFactor() {
  if (v_shadowPos.w <= 0.0) return 1.0;  // no shadow map this frame
  vec3 p = v_shadowPos.xyz / v_shadowPos.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One tap: the map filters its comparisons linearly, which softens the edge as four spread
  // taps did, at a quarter of the texel reads.
  return mix(1.0, texture(u_shadowMap, p), u_shadowStrength);
}
vec4 mirrorImage(float rough) {
  // The reflection camera drew the mirrored world with this camera's framing: sample it where this
  // fragment lands on screen, blurred a little for a satin finish. Its alpha says where it drew
  // something: the scene's camera clears to a colour of alpha 0, so the rest is left to the room.
  // Two bilinear taps on a diagonal around the spot: each already averages four texels, and a
  // picture seen this blurred shows no difference from four taps.
  vec2 uv = gl_FragCoord.xy * u_targetTexel;
  vec2 r = u_reflectionTexel * (0.6 + rough * 4.5);
  vec4 s1 = texture(u_reflectionTex, uv + vec2(r.x, r.y));
  vec4 s2 = texture(u_reflectionTex, uv + vec2(-r.x, -r.y));
  vec3 c = (s1.rgb * s1.a + s2.rgb * s2.a) * 0.5;
  float a = (s1.a + s2.a) * 0.5;
  // Back to linear light: x^2.2 within a few hundredths, without a power per channel.
  vec3 x = c / max(a, 0.001);
  return vec4(x * x * (0.75 + 0.25 * x), a);
}
vec4 mainTexture() {
  // The lane's wood is seen at a grazing angle, squeezed along the lane (v) many times more than
  // across it: up to u_alongTaps samples spread along v, each filtered for its share of the
  // squeeze, keep the boards sharp far away. Anisotropic filtering does this too, at several
  // times the cost on a software rasteriser.
#ifndef LANE_SURFACE
  return texture(u_mainTex, v_uv);
#else
  // No shortcut for a single tap: a software rasteriser runs both sides of a branch.
  vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
  vec2 size = vec2(textureSize(u_mainTex, 0));
  float across = max(abs(dx.x), abs(dy.x)) * size.x, along = max(abs(dx.y), abs(dy.y)) * size.y;
  float taps = clamp(ceil(along / max(across, 0.001)), 1.0, u_alongTaps);
  vec2 step = (abs(dx.y) > abs(dy.y) ? dx : dy) / taps;
  // One level of detail for all taps, from the footprint each one covers: explicit gradients
  // per tap would make the rasteriser work the level out again for every sample. A whole level
  // reads one mip instead of blending two: half the texels.
  float lod = floor(max(log2(max(across, along / taps)), 0.0) + 0.5);
  vec4 sum = vec4(0.0);
  for (float i = 0.5; i < taps; i += 1.0) {
    sum += textureLod(u_mainTex, v_uv + step * (i - 0.5 * taps), lod);
  }
  return sum / taps;
#endif
}
void main() {
  vec4 tex = mainTexture();
  vec3 albedo = tex.rgb * u_color.rgb;
  float alpha = tex.a * u_color.a;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = u_cameraPos - v_worldPos;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 0.0001);
  vec3 l = u_lightDir;  // unit length
  float ndl = max(dot(n, l), 0.0);
#ifdef RECEIVE_SHADOWS
  float shadow = shadowFactor();
#else
  float shadow = 1.0;
#endif
  float rough = clamp(1.0 - u_glossiness, 0.02, 1.0);
  vec3 hemi = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
  vec3 color = albedo * (u_lightColor * ndl * shadow + u_vertexLightColor * ndl + hemi);
  float ndv = max(dot(n, v), 0.0);
  float fresnel = 0.04 + 0.96 * pow5(1.0 - ndv);
  vec3 h = normalize(l + v);
  float power = exp2(u_glossiness * 11.0 + 1.0);
  float highlight = (power + 8.0) / (8.0 * PI) * pow(max(dot(n, h), 0.0), power);
  float hFresnel = 0.04 + 0.96 * pow5(1.0 - max(dot(h, v), 0.0));
  color += u_lightColor * highlight * hFresnel * ndl * shadow;
  float weight = u_reflectivity * mix(0.2, 1.0, fresnel);
  vec3 mirrorDir = reflect(-v, n);
  vec3 reflected = environment(mirrorDir, rough);
#ifdef LANE_SURFACE
  if (u_useReflectionTex > 0.5) {
    // A clear coat: faint where the bowler looks down at the lane, clearer toward the pins where
    // the view grazes it. There the lane mirrors the dark pit end of the alley, which the
    // reflection camera leaves out: its image goes over that darkness, not over the room's glow.
    vec4 mirror = mirrorImage(rough);
    vec3 room = reflected * smoothstep(0.02, 0.35, mirrorDir.y);
    reflected = mix(room, mirror.rgb, mirror.a);
    weight = min(u_reflectivity * (0.5 + 1.5 * fresnel), 1.0);
  }
#endif
  color = mix(color, reflected, weight);
#ifdef FOG
  color = mix(u_fogColor, color, exp(-u_fogDensity * dist));
#endif
  fragColor = vec4(encodeColor(color), alpha);
}
)"};

// Draws the same mesh layout as kLit but skips location 1, the normals. The colour ignores lights,
// yet still goes through exposure and the filmic curve: white at exposure 1 comes out near 0.91,
// not 1.0. Alpha is passed on as it is.
const ShaderSource kUnlit{"unlit",
                          R"(layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
)",
                          "in vec2 v_uv;\n"
                          "layout(location = 0) out vec4 fragColor;\n"
                          "uniform sampler2D u_mainTex;\n"
                          "uniform vec4 u_color;\n" PINROVA_ENCODE
                          R"(void main() {
  vec4 c = texture(u_mainTex, v_uv) * u_color;
  fragColor = vec4(encodeColor(c.rgb), c.a);
}
)"};

// Reads positions only, and the empty fragment body is enough because depth is written without it.
// No texture is read, so a see-through texel casts a shadow like a solid one. The offset against
// self-shadowing is applied in kLit when the map is read, not here.
const ShaderSource kShadowDepth{"shadowDepth",
                                R"(layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() {
  gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
)",
                                R"(void main() {
}
)"};

// Needs a draw of three vertices and no attributes: numbers 0, 1 and 2 give the corners (-1, -1),
// (3, -1) and (-1, 3), which cover the screen. Depth comes out at exactly 1.0, so a GL_LESS test
// against a buffer cleared to 1.0 would reject it. Taking the far point minus the near one gives
// the view direction for perspective and orthographic cameras alike. Alpha is 1, which kLit's
// mirrorImage would read as something drawn.
const ShaderSource kSky{"sky",
                        R"(uniform mat4 u_inverseViewProj;
out vec3 v_direction;
void main() {
  // One triangle covering the screen, made from the vertex number alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 farPoint = u_inverseViewProj * vec4(p, 1.0, 1.0);
  vec4 nearPoint = u_inverseViewProj * vec4(p, -1.0, 1.0);
  v_direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)",
                        "in vec3 v_direction;\n"
                        "layout(location = 0) out vec4 fragColor;\n"
                        "uniform vec3 u_background;\n" PINROVA_ENCODE
                        R"(void main() {
  vec3 d = normalize(v_direction);
  vec3 c = u_background * mix(0.35, 1.2, smoothstep(-0.3, 0.8, d.y));
  fragColor = vec4(encodeColor(c), 1.0);
}
)"};

// Positions are already in world space, so there is no model matrix. Location 1 is the uv and
// location 2 the colour, unlike the mesh layout, so a GpuMesh cannot be drawn with it. The tint is
// applied in linear light, but encoding comes before blending, so overlapping particles blend as
// display values.
const ShaderSource kParticle{"particle",
                             R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)",
                             "in vec2 v_uv;\n"
                             "in vec4 v_color;\n"
                             "layout(location = 0) out vec4 fragColor;\n"
                             "uniform sampler2D u_mainTex;\n" PINROVA_ENCODE
                             R"(void main() {
  vec4 c = texture(u_mainTex, v_uv) * v_color;
  fragColor = vec4(encodeColor(c.rgb), c.a);
}
)"};

// Positions run from 0 to u_screenSize with y = 0 at the bottom of the target: x = 960 on a screen
// 1920 wide lands at 0, the middle. A mode above 0.5 takes the glyph atlas's red channel as alpha
// over white, so the vertex colour becomes the text colour. All corners of a triangle need the
// same mode, or the interpolated value would switch textures part way across. Images for u_texture
// should be uploaded without sRGB decoding, since nothing here encodes them again.
const ShaderSource kUi{"ui",
                       R"(layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_mode = a_mode;
  gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)",
                       R"(in vec2 v_uv;
in vec4 v_color;
in float v_mode;
layout(location = 0) out vec4 fragColor;
uniform sampler2D u_texture;
uniform sampler2D u_glyphs;
void main() {
  // Interface colours are display values: they blend as the artist picked them, without encoding.
  vec4 c = v_mode > 0.5 ? vec4(1.0, 1.0, 1.0, texture(u_glyphs, v_uv).r) : texture(u_texture, v_uv);
  fragColor = c * v_color;
}
)"};

// Uses the three-vertex triangle of kSky; the uv reaches 2 at the far corners, but stays within 0
// to 1 on screen. Sampling by uv lets the source and target differ in size, with the texture's own
// filter doing the scaling. Colour and alpha are copied unchanged, so the source must already be
// encoded.
const ShaderSource kBlit{"blit",
                         R"(out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
                         R"(in vec2 v_uv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D u_texture;
void main() {
  fragColor = texture(u_texture, v_uv);
}
)"};

// Expects encoded colours, a linear filter on u_texture and u_texel equal to one over its size.
// Say the pixel above is black and the other four are white: the contrast 1 passes the threshold
// 0.125, and dir is (1, 0), along the edge. Dividing by reduce, 0.09375, gives 10.7, which is
// clamped to 8, so the two taps sit 1.33 texels to either side. Up to a brightness of 0.4 the
// fixed threshold 0.05 applies, above it an eighth of the brightest value. The output alpha is
// always 1.
const ShaderSource kSmoothEdges{"smoothEdges",
                                R"(out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
                                R"(in vec2 v_uv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D u_texture;
uniform vec2 u_texel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// The scene's texel `d` away from `at`, clamped at the picture's edge.
vec3 texel(ivec2 at, ivec2 d) { return texelFetch(u_texture, clamp(at + d, ivec2(0), textureSize(u_texture, 0) - 1), 0).rgb; }
void main() {
  // The brightness of the pixel and its four neighbours finds an edge and its direction; where
  // there is one, the colour is averaged along it, so a stair step turns into a ramp. Flat areas
  // and fine texture of low contrast are left as they are.
  // Texels are read unfiltered and only five of them: on a software rasteriser each read is a
  // large share of the pass, and a filtered one costs twice as much. The pass draws at the
  // scene's own size, so a fragment is a texel.
  // The two taps along an edge are taken at level 0 explicitly: they sit in a branch, where a
  // texture's own level of detail is undefined.
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec3 m = texel(at, ivec2(0, 0));
  float lM = luma(m);
  float lN = luma(texel(at, ivec2(0, -1))), lS = luma(texel(at, ivec2(0, 1)));
  float lW = luma(texel(at, ivec2(-1, 0))), lE = luma(texel(at, ivec2(1, 0)));
  float lo = min(lM, min(min(lN, lS), min(lW, lE)));
  float hi = max(lM, max(max(lN, lS), max(lW, lE)));
  fragColor = vec4(m, 1.0);
  // Most of the picture has no edge: a GPU skips the taps along one there (a software
  // rasteriser runs both sides of a branch).
  if (hi - lo >= max(0.05, hi * 0.125)) {
    // The edge runs at right angles to the brightness gradient (lE - lW, lS - lN).
    vec2 dir = vec2(lS - lN, lW - lE);
    float reduce = max((lN + lS + lW + lE) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * u_texel;
    fragColor = vec4(0.5 * (textureLod(u_texture, v_uv - dir / 6.0, 0.0).rgb + textureLod(u_texture, v_uv + dir / 6.0, 0.0).rgb), 1.0);
  }
}
)"};

// Pointers to the constants above, not copies. A new shader has to be added here and the count
// raised: too many entries fail to compile, but too few leave null pointers at the end for whoever
// walks the list.
const ShaderSource* const kAll[8] = {&kLit, &kUnlit, &kShadowDepth, &kSky, &kParticle, &kUi, &kBlit, &kSmoothEdges};

}  // namespace shaders

}  // namespace pinrova

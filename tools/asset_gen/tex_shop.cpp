// The shop's pictures: the particles of the ball trails, the trail cards' streak, the select
// buttons, the lock and advert badges, and the alley themes' thumbnails and frames.

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "noise.hpp"
#include "textures.hpp"

namespace pinrova::gen {

namespace {

using glm::vec2;

constexpr float kPi = 3.14159265f;

// A white picture whose alpha is `alpha(q)`, q in -1..1 across the square.
template <class Alpha>
Image whiteShape(int size, Alpha alpha) {
  Image img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const vec2 q = (vec2(float(x) + 0.5f, float(y) + 0.5f) / float(size)) * 2.0f - 1.0f;
      img.at(x, y) = rgb(1, 1, 1, clamp01(alpha(q)));
    }
  }
  return img;
}

// [SECTION] Trail particles (white, tinted by each trail's colours)

Image flame() {
  // A tongue: round at the bottom, drawn out and ragged toward the top.
  return whiteShape(64, [](vec2 q) {
    const float up = clamp01(0.5f - 0.5f * q.y);  // 0 bottom .. 1 top
    const float width = 0.62f * (1.0f - up * up);
    const float wobble = 0.18f * fbm3(q.x * 2.5f, q.y * 3.0f, 0.5f, 77, 3);
    const float d = std::fabs(q.x + wobble * up) / std::max(width, 0.01f);
    const float core = std::exp(-d * d * 2.2f) * (1.0f - smoothstep(0.75f, 1.0f, up)) * smoothstep(-1.0f, -0.55f, q.y + 0.2f * up);
    return core * 1.15f;
  });
}

Image smoke() {
  return whiteShape(64, [](vec2 q) {
    const float r = glm::length(q);
    const float n = 0.5f + 0.5f * fbm3(q.x * 2.2f, q.y * 2.2f, 1.3f, 91, 4);
    return (1.0f - smoothstep(0.35f, 1.0f, r + 0.25f * (n - 0.5f))) * (0.45f + 0.55f * n);
  });
}

Image snowflake() {
  // Six arms with two pairs of side twigs, over a faint glow.
  Image img(64, 64);
  const vec2 c(32, 32);
  for (int arm = 0; arm < 6; ++arm) {
    const float a = float(arm) * kPi / 3.0f;
    const vec2 dir(std::cos(a), std::sin(a));
    fillShape(img, [&](vec2 p) { return sdf::capsule(p, c, c + dir * 27.0f, 2.2f); }, [](vec2, float) { return rgb(1, 1, 1); });
    for (float at : {12.0f, 19.0f}) {
      for (float side : {-1.0f, 1.0f}) {
        const float b = a + side * kPi / 3.0f;
        const vec2 base = c + dir * at;
        fillShape(img, [&](vec2 p) { return sdf::capsule(p, base, base + vec2(std::cos(b), std::sin(b)) * 7.0f, 1.6f); },
                  [](vec2, float) { return rgb(1, 1, 1); });
      }
    }
  }
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float r = glm::length(vec2(float(x) + 0.5f, float(y) + 0.5f) - c) / 32.0f;
      Rgba& p = img.at(x, y);
      p = rgb(1, 1, 1, std::max(p.a, 0.35f * std::exp(-r * r * 5.0f)));
    }
  }
  return img;
}

Image bubble() {
  // A thin bright rim, a clear middle and a small highlight.
  return whiteShape(64, [](vec2 q) {
    const float r = glm::length(q);
    const float rim = std::exp(-std::pow((r - 0.78f) / 0.09f, 2.0f));
    const float inside = 0.12f * (1.0f - smoothstep(0.7f, 0.8f, r));
    const float glint = std::exp(-glm::dot(q - vec2(-0.32f, -0.35f), q - vec2(-0.32f, -0.35f)) / 0.02f);
    return rim + inside + glint;
  });
}

Image heart() {
  return whiteShape(64, [](vec2 q) {
    // The classic implicit heart, y flipped so the point is at the bottom.
    const float x = q.x * 1.25f, y = -q.y * 1.25f + 0.25f;
    const float f = std::pow(x * x + y * y - 1.0f, 3.0f) - x * x * y * y * y;
    return smoothstep(0.02f, -0.06f, f);
  });
}

Image spark() {
  // A bright dot with a long and a short cross of rays: electric crackle when spun.
  return whiteShape(64, [](vec2 q) {
    const vec2 a = glm::abs(q);
    const float core = std::exp(-glm::dot(q, q) * 18.0f);
    const float rays = std::max(std::exp(-a.y * 30.0f) * (1.0f - a.x), 0.6f * std::exp(-a.x * 30.0f) * (1.0f - a.y * 1.6f));
    return core + rays;
  });
}

// [SECTION] Cards and buttons

Image trailStreak() {
  // A comet tail fading to the left, for the trail cards (tinted by each card).
  const int w = 320, h = 120;
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h) * 2.0f - 1.0f;
      const float width = 0.15f + 0.75f * u * u;
      const float across = std::exp(-std::pow(v / width, 2.0f) * 2.0f);
      const float along = smoothstep(0.0f, 0.85f, u) * (1.0f - smoothstep(0.93f, 1.0f, u));
      const float flicker = 0.8f + 0.2f * std::sin(u * 40.0f + v * 3.0f);
      img.at(x, y) = rgb(1, 1, 1, clamp01(across * along * flicker));
    }
  }
  return img;
}

Image pillButton(int w, int h, Rgba top, Rgba bottom, bool withTick) {
  Image img(w, h);
  const float fw = float(w), fh = float(h);
  const vec2 c(fw / 2, fh / 2 - 2);
  const vec2 half(fw / 2 - 8, fh / 2 - 8);
  const float radius = half.y;
  fillShape(img, [&](vec2 p) { return sdf::roundedBox(p, c + vec2(0, 6), half, radius); }, [](vec2, float) { return rgb(0, 0, 0, 0.3f); });
  fillShape(img, [&](vec2 p) { return sdf::roundedBox(p, c, half, radius); }, [&](vec2 p, float d) {
    Rgba col = mix(top, bottom, clamp01((p.y - c.y + half.y) / (2 * half.y)));
    if (d > -3.0f) col = mix(col, rgb(1, 1, 1), 0.35f);       // a light rim
    if (p.y < c.y - half.y * 0.2f) col = mix(col, rgb(1, 1, 1), 0.1f);  // gloss on the upper half
    return col;
  });
  if (withTick) {
    const float s = fh / 112.0f;
    const vec2 a = vec2(44, 56) * s, b = vec2(58, 70) * s, e = vec2(82, 38) * s;
    fillShape(img, [&](vec2 p) { return sdf::unite(sdf::capsule(p, a, b, 6 * s), sdf::capsule(p, b, e, 6 * s)); },
              [](vec2, float) { return rgb(1, 1, 1); });
  }
  return img;
}

// A rounded panel with a soft vertical gradient and a thin light border, drawn at its size on screen.
Image roundedPanel(int w, int h, float radius, Rgba top, Rgba bottom) {
  Image img(w, h);
  const vec2 c(float(w) / 2, float(h) / 2), half(float(w) / 2 - 2, float(h) / 2 - 2);
  fillShape(img, [&](vec2 p) { return sdf::roundedBox(p, c, half, radius); }, [&](vec2 p, float d) {
    Rgba col = mix(top, bottom, clamp01(p.y / float(h)));
    if (d > -3.0f) col = mix(col, rgb(1, 1, 1, 0.9f), 0.25f);
    return col;
  });
  return img;
}

Image padlock() {
  Image img(96, 96);
  fillShape(img, [](vec2 p) { return sdf::arc(p, vec2(48, 42), 20, 6, kPi, 2 * kPi); }, [](vec2, float) { return rgb(1, 1, 1); });
  fillShape(img, [](vec2 p) { return sdf::unite(sdf::capsule(p, vec2(28, 42), vec2(28, 50), 6), sdf::capsule(p, vec2(68, 42), vec2(68, 50), 6)); },
            [](vec2, float) { return rgb(1, 1, 1); });
  fillShape(img, [](vec2 p) { return sdf::roundedBox(p, vec2(48, 66), vec2(32, 24), 8); }, [](vec2 p, float) {
    const float hole = std::min(sdf::circle(p, vec2(48, 62), 6), sdf::capsule(p, vec2(48, 62), vec2(48, 76), 3));
    return hole < 0 ? rgb(0.25f, 0.25f, 0.3f) : rgb(1, 1, 1);
  });
  return img;
}

Image videoBadge() {
  // A rounded screen with a play triangle: "watch an advert".
  Image img(96, 96);
  fillShape(img, [](vec2 p) { return sdf::roundedBox(p, vec2(48, 48), vec2(40, 30), 10); }, [](vec2 p, float) {
    const bool inTriangle = sdf::polygon(p, {vec2(40, 34), vec2(40, 62), vec2(64, 48)}) < 0;
    return inTriangle ? rgb(0.95f, 0.55f, 0.15f) : rgb(1, 1, 1);
  });
  return img;
}

Image glow() {
  return whiteShape(256, [](vec2 q) {
    const float r = glm::length(q);
    return 0.9f * std::exp(-r * r * 3.0f) * (1.0f - smoothstep(0.85f, 1.0f, r));
  });
}

// [SECTION] Alley themes: a lane running into the distance, in each theme's colours

struct ThemeLook {
  Rgba sky, wall, lane, light;
};
const ThemeLook kThemes[] = {
    {hex(0x0A090B), hex(0x3A2A22), hex(0xD9A66B), hex(0xFFF1D6)},  // 1 classic wood
    {hex(0x07031A), hex(0x2A0E4D), hex(0xB57BFF), hex(0x3EF2FF)},  // 2 neon night
    {hex(0x2A0F0A), hex(0x7A3418), hex(0xF2A35E), hex(0xFFC27A)},  // 3 sunset
    {hex(0x06141F), hex(0x1E4560), hex(0xCFEFFF), hex(0xE6FBFF)},  // 4 arctic
};

Image themePicture(int theme) {
  const ThemeLook& t = kThemes[std::clamp(theme - 1, 0, 3)];
  const int w = 280, h = 360;
  Image img(w, h);
  fillShape(img, [&](vec2 p) { return sdf::roundedBox(p, vec2(140, 180), vec2(136, 176), 26); }, [&](vec2 p, float) {
    const float v = p.y / float(h);
    Rgba c = mix(t.sky, t.wall, smoothstep(0.1f, 0.6f, v));
    // The lane: a trapezoid from the bottom edge to a vanishing point.
    const float half = 18.0f + 96.0f * smoothstep(0.28f, 1.0f, v);
    if (v > 0.28f && std::fabs(p.x - 140.0f) < half) {
      const float boards = 0.9f + 0.1f * std::sin((p.x - 140.0f) / half * 20.0f);
      c = shade(t.lane, boards * (0.55f + 0.45f * v));
    }
    // A glow over the pins.
    const float g = std::exp(-glm::dot(p - vec2(140, 96), p - vec2(140, 96)) / 1800.0f);
    return mix(c, t.light, 0.65f * g);
  });
  // Three pins far down the lane.
  for (int i = -1; i <= 1; ++i) {
    const vec2 at(140.0f + float(i) * 14.0f, 104.0f);
    fillShape(img, [&](vec2 p) { return sdf::unite(sdf::ellipse(p, at, vec2(5, 10)), sdf::circle(p, at - vec2(0, 12), 3.5f)); },
              [](vec2, float) { return rgb(0.97f, 0.97f, 0.95f); });
  }
  return img;
}

Image themeFrame(bool active) {
  // The frame round a theme's picture: gold and thick for the theme in use.
  const int w = 300, h = 380;
  Image img(w, h);
  const float width = active ? 10.0f : 4.0f;
  const Rgba c = active ? hex(0xFFC93C) : rgb(1, 1, 1, 0.35f);
  fillShape(img, [&](vec2 p) {
    const float outer = sdf::roundedBox(p, vec2(150, 190), vec2(146, 186), 32);
    return sdf::subtract(outer, sdf::roundedBox(p, vec2(150, 190), vec2(146 - width, 186 - width), 32 - width));
  }, [&](vec2, float) { return c; });
  return img;
}

}  // namespace

Image makeShopPicture(const std::string& name) {
  if (name == "FX/flame") return flame();
  if (name == "FX/smoke") return smoke();
  if (name == "FX/snowflake") return snowflake();
  if (name == "FX/bubble") return bubble();
  if (name == "FX/heart") return heart();
  if (name == "FX/spark") return spark();
  if (name == "Shop/trail") return trailStreak();
  if (name == "Shop/select") return pillButton(360, 112, hex(0x3D8BFF), hex(0x1F4FBF), false);
  if (name == "Shop/selected") return pillButton(360, 112, hex(0x4CD964), hex(0x1E8E3E), true);
  // White buttons and panels, tinted by the element's colour, each drawn at the size it is shown.
  if (name == "Shop/pill") return pillButton(360, 112, rgb(1, 1, 1), rgb(0.78f, 0.78f, 0.8f), false);
  if (name == "Shop/pillShort") return pillButton(230, 112, rgb(1, 1, 1), rgb(0.78f, 0.78f, 0.8f), false);
  if (name == "Shop/pillTiny") return pillButton(170, 112, rgb(1, 1, 1), rgb(0.78f, 0.78f, 0.8f), false);
  if (name == "Shop/tab") return pillButton(400, 120, rgb(1, 1, 1), rgb(0.8f, 0.8f, 0.82f), false);
  if (name == "Shop/wide") return pillButton(470, 140, rgb(1, 1, 1), rgb(0.78f, 0.78f, 0.8f), false);
  if (name == "Shop/round") return pillButton(130, 130, rgb(1, 1, 1), rgb(0.78f, 0.78f, 0.8f), false);
  if (name == "Shop/card") return roundedPanel(560, 800, 48, hex(0x222A4A), hex(0x141A30));
  if (name == "Shop/detail") return roundedPanel(900, 1300, 60, hex(0x1E2646), hex(0x10142A));
  if (name == "Shop/wallet") return roundedPanel(300, 100, 48, rgb(0, 0, 0, 0.55f), rgb(0, 0, 0, 0.45f));
  if (name == "Shop/lock") return padlock();
  if (name == "Shop/video") return videoBadge();
  if (name == "Shop/glow") return glow();
  if (name == "Shop/themeOn") return themeFrame(true);
  if (name == "Shop/themeOff") return themeFrame(false);
  if (name.rfind("Shop/theme", 0) == 0) return themePicture(std::stoi(name.substr(10)));
  return Image(4, 4, rgb(1, 0, 1));
}

const std::vector<std::string>& shopPictureNames() {
  static const std::vector<std::string> names = {
      "FX/flame",    "FX/smoke",     "FX/snowflake", "FX/bubble",  "FX/heart",   "FX/spark",    "Shop/trail",
      "Shop/select", "Shop/selected", "Shop/lock",   "Shop/video", "Shop/glow",  "Shop/themeOn", "Shop/themeOff",
      "Shop/theme1", "Shop/theme2",  "Shop/theme3",  "Shop/theme4", "Shop/pill", "Shop/pillShort", "Shop/pillTiny",
      "Shop/tab",    "Shop/wide",    "Shop/round",   "Shop/card",   "Shop/detail", "Shop/wallet"};
  return names;
}

}  // namespace pinrova::gen

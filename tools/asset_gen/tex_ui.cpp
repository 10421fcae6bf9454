// Interface pictures: the stretchable button and panel, icons, announcement lettering, the logo,
// the menu background, the help picture, the opponents' portraits and particle sprites.
//
// Sprites the scene tints (buttons, panels, most icons) are drawn in white and greys so that the
// tint gives their colour; the coin, the medal, the hand, the avatars and the lettering carry
// their own colours.

#include <array>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "lettering.hpp"
#include "noise.hpp"
#include "pin_profile.hpp"
#include "rng.hpp"
#include "textures.hpp"

namespace pinrova::gen {

namespace {

using glm::vec2;

constexpr float kPi = 3.14159265f;

// With y pointing down, a positive angle turns clockwise on screen: a quarter turn takes (1, 0) to
// (0, 1), which is straight down.
vec2 rotate(vec2 p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A filled shape with a dark rim `rim` pixels wide inside its edge.
template <class Sdf>
void fillWithRim(Image& img, Sdf&& shape, Rgba fill, Rgba rimColour, float rim) {
  // Distances are negative inside. With a rim of 2, the colour is pure fill at d = -2.5 and pure
  // rim at d = -1.5, so the change takes one pixel.
  fillShape(img, shape, [&](vec2, float d) { return mix(fill, rimColour, clamp01((d + rim) * 1.0f + 0.5f)); });
}

// A soft shadow under a shape: offset, spread over `blur` pixels.
template <class Sdf>
void dropShadow(Image& img, Sdf&& shape, vec2 offset, float blur, float alpha, PixelBox box = {0, 0, 1 << 30, 1 << 30}) {
  // The box is cut to the image, so the huge default simply means the whole picture. The shadow is
  // blended over what is already there, so call this before painting the shape that casts it.
  for (int y = std::max(0, box.y0); y < std::min(img.height(), box.y1); ++y) {
    for (int x = std::max(0, box.x0); x < std::min(img.width(), box.x1); ++x) {
      // Sampling the shape at the point minus the offset moves the shadow by plus the offset, so a
      // positive y drops it downward.
      const float d = shape(vec2(float(x) + 0.5f, float(y) + 0.5f) - offset);
      // With blur 6 and alpha 0.35, the shadow is at its full 0.35 from 3 pixels inside the
      // shape's edge and gone 6 pixels outside it.
      const float a = alpha * (1.0f - smoothstep(-blur * 0.5f, blur, d));
      if (a > 0.001f) img.blend(x, y, rgb(0, 0, 0), a);
    }
  }
}

// [SECTION] The pin as a flat picture
// Outline of a standing pin `height` pixels tall with its base centre at `base`, leaning `angle`.
struct FlatPin {
  vec2 base;
  float height;
  float angle;
  // Built once in the constructor from the three fields above. Changing one of them later would
  // leave the outline stale while `local` used the new value.
  std::vector<vec2> outline;

  // Turns the pin's profile into a polygon: each station gives a point on both sides, scaled from
  // inches to pixels and rotated about the base. Heights are negated because y points down, and a
  // positive lean tips the pin to the right.
  FlatPin(vec2 baseAt, float pixelsTall, float lean) : base(baseAt), height(pixelsTall), angle(lean) {
    const auto stations = pinProfileStations(48);
    const float scale = height / kPinHeightInches;
    std::vector<vec2> right, left;
    for (float h : stations) {
      const float r = pinRadiusInches(h) * scale;
      right.push_back(base + rotate(vec2(r, -h * scale), angle));
      left.push_back(base + rotate(vec2(-r, -h * scale), angle));
    }
    outline = right;
    // The left side is appended in reverse, so the outline goes along one side and returns along
    // the other. In the same order it would cross itself and the polygon would not enclose the
    // pin.
    outline.insert(outline.end(), left.rbegin(), left.rend());
  }
  float sdf(vec2 p) const { return sdf::polygon(p, outline); }
  PixelBox bounds(int margin) const {
    // The box starts inside out, so the first outline point sets all four limits. The upper limits
    // get one more because the pixel loops stop before them.
    PixelBox b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (vec2 p : outline) {
      b.x0 = std::min(b.x0, int(p.x) - margin), b.y0 = std::min(b.y0, int(p.y) - margin);
      b.x1 = std::max(b.x1, int(p.x) + margin + 1), b.y1 = std::max(b.y1, int(p.y) + margin + 1);
    }
    return b;
  }
  // Height in inches and sideways position (-1 .. 1 of the local radius) of a point.
  vec2 local(vec2 p) const {
    // Undoes the constructor's steps in the opposite order: shift to the base, turn back by the
    // lean, then scale pixels to inches. Shading and stripes therefore follow a leaning pin.
    const vec2 q = rotate(p - base, -angle) * (kPinHeightInches / height);
    const float h = -q.y;
    // The floor of 0.01 keeps the division below finite where the profile narrows to nothing, or
    // for edge pixels just past the pin's ends.
    const float r = std::max(pinRadiusInches(h), 0.01f);
    return {h, q.x / r};
  }
  void draw(Image& img, float rim) const {
    fillShape(img, bounds(2), [&](vec2 p) { return sdf(p); }, [&](vec2 p, float d) {
      const vec2 l = local(p);
      // Rounded shading across, a bright highlight a little left of the middle.
      const float across = l.y;
      // The side edges get about 0.78 and the middle about 1.0. At -0.35, the centre of the
      // highlight, the sum is about 0.99 + 0.12 = 1.11.
      const float light = 0.78f + 0.22f * std::sqrt(std::max(0.0f, 1.0f - across * across)) +
                          0.12f * std::exp(-std::pow((across + 0.35f) / 0.18f, 2.0f));
      Rgba c = shade(rgb(0.97f, 0.96f, 0.93f), light);
      // Two red stripes, each 0.4 inches tall, measured in the pin's own height so that they scale
      // and lean with it. They use the same light as the white, which keeps the pin looking round.
      if ((l.x > 9.05f && l.x < 9.45f) || (l.x > 10.35f && l.x < 10.75f)) c = shade(rgb(0.85f, 0.08f, 0.14f), light);
      // A rim of 0 switches the outline off altogether; without that test, the formula would still
      // darken the edge pixels.
      return mix(c, rgb(0.12f, 0.12f, 0.18f), rim > 0 ? clamp01((d + rim) + 0.5f) : 0.0f);
    });
  }
};

// A shaded bowling ball with its three holes.
void drawBall(Image& img, vec2 c, float r, Rgba base, float holesAngle) {
  fillShape(img, [&](vec2 p) { return sdf::circle(p, c, r); }, [&](vec2 p, float) {
    const vec2 q = (p - c) / r;
    // Height of the sphere's surface above the picture plane. Soft-edge pixels can lie slightly
    // outside the circle, where the root's argument would be negative, hence the clamp to 0.
    const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
    // The surface position doubles as the normal, since the ball has radius 1 in these
    // coordinates. The light comes from the upper left, in front of the picture.
    const glm::vec3 n(q.x, q.y, z), l = glm::normalize(glm::vec3(-0.5f, -0.6f, 0.65f));
    // The 0.35 is ambient light that keeps the far side visible. A point facing the light reaches
    // 0.35 + 0.75 = 1.10.
    const float diffuse = 0.35f + 0.75f * std::max(0.0f, glm::dot(n, l));
    // The highlight compares the normal with the direction halfway between the light and a viewer
    // straight ahead. The power of 40 keeps it to a small spot.
    const float specular = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(l + glm::vec3(0, 0, 1)))), 40.0f);
    // The swirl is sampled in ball coordinates, so it looks the same wherever the ball is drawn
    // and at whatever size.
    const float swirl = fbm2(q.x * 2.2f + 3, q.y * 2.2f, 77, 4);
    Rgba col = shade(mix(base, shade(base, 1.6f), 0.5f + 0.5f * swirl), diffuse);
    return mix(col, rgb(1, 1, 1), specular * 0.9f);
  });
  // Hole centres are fractions of the radius, turned by `holesAngle` and scaled with the ball. On
  // a 54-pixel ball, the third hole is 54 × 0.13, about 7 pixels in radius, and the other two 5.4.
  const vec2 holes[3] = {{-0.22f, -0.30f}, {0.10f, -0.40f}, {-0.05f, 0.05f}};
  for (int i = 0; i < 3; ++i) {
    const vec2 h = c + rotate(holes[i], holesAngle) * r;
    const float hr = r * (i == 2 ? 0.13f : 0.10f);
    // The gradient stays dark down to the hole's centre and brightens toward its lower edge, as if
    // light from above caught the inner wall.
    fillShape(img, [&](vec2 p) { return sdf::circle(p, h, hr); },
              [&](vec2 p, float) { return mix(rgb(0.02f, 0.02f, 0.03f), rgb(0.25f, 0.25f, 0.3f), clamp01((p.y - h.y) / hr)); });
  }
}

// [SECTION] Lettering
struct LetterStyle {
  Rgba top, bottom, ring, outline;
  // Both widths are measured outward from the letters, in pixels of the picture asked for. The
  // ring is painted over the outline, so `ringPx` must be the smaller: with 16 and 7, a dark
  // border of 9 stays visible.
  float outlinePx, ringPx;
  bool stars;
};

// Bold slanted lettering with a light ring, a dark outline and a soft shadow, drawn at twice the
// size and halved for smooth edges.
Image letteredPicture(const std::string& text, int width, int height, const LetterStyle& style, float boxW,
                      float boxH, float centreY) {
  // Everything from here to the final `resized` works at double size, so each length taken from
  // the caller must be doubled as well.
  const int w = width * 2, h = height * 2;
  Image big(w, h);
  const auto font = findBoldFont();
  // Without a font, the result is an unlettered picture of the requested size, so callers carry
  // on. The message on stderr is the sign that the text is absent.
  if (font.empty()) {
    std::fprintf(stderr, "asset_gen: no DejaVuSans-Bold.ttf found (install fonts-dejavu-core)\n");
    return resized(big, width, height);
  }
  const Mask mask = letter(font, text, w, h, float(w) / 2, centreY * 2, boxW * 2, boxH * 2, 0.2f, 0.02f);
  // One distance per pixel, stored row by row, serves the shadow, the outline and the ring, so the
  // three follow the letters exactly.
  const std::vector<float> dist = distanceToInk(mask);
  float inkTop = float(h), inkBottom = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Finds the first and last rows with solid ink, so that the colour gradient spans the
      // letters and not the picture. Faint edge pixels do not count.
      if (mask.at(x, y) > 0.5f) inkTop = std::min(inkTop, float(y)), inkBottom = std::max(inkBottom, float(y));
    }
  }
  const float outline = style.outlinePx * 2, ring = style.ringPx * 2;
  // Offsets in the doubled picture: the shadow ends up 5 pixels right and 7 down in the result.
  const int shadowDx = 10, shadowDy = 14;
  if (style.stars) {
    // The seed comes from the text's length and first letter, so a given text keeps its stars
    // between runs. Texts that share both share the same layout.
    Rng rng(hash64(std::uint64_t(text.size()), std::uint64_t(text[0])));
    for (int i = 0; i < 9; ++i) {
      const vec2 c(rng.rangef(0.06f, 0.94f) * float(w), rng.rangef(0.12f, 0.88f) * float(h));
      const float r = rng.rangef(14, 34);
      // The box limits the work to the star's own square. Stars go in before the loop below, so
      // shadow and letters cover them.
      fillShape(big, PixelBox{int(c.x - r) - 2, int(c.y - r) - 2, int(c.x + r) + 3, int(c.y + r) + 3}, [&](vec2 p) {
        const vec2 q = glm::abs(p - c);
        // A four-pointed star: the union of two thin diamonds.
        return std::min(q.x / r + q.y / (r * 0.22f), q.y / r + q.x / (r * 0.22f)) * r * 0.22f - r * 0.22f;
      }, [&](vec2, float) { return rgb(1, 1, 0.92f, 0.9f); });
    }
  }
  // Each pixel gets its shadow, outline, ring and ink in that order, and the loop writes to that
  // one pixel alone. The shadow of one letter therefore cannot darken another, and a single pass
  // is enough.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = std::size_t(y) * w + x;
      // The shadow at a pixel is read from the distance up and to the left of it. Pixels in the
      // first 10 columns or 14 rows have no such source and get none.
      const int sx = x - shadowDx, sy = y - shadowDy;
      if (sx >= 0 && sy >= 0) {
        const float ds = dist[std::size_t(sy) * w + sx];
        // With an outline of 32 doubled pixels, the shadow holds 0.45 up to distance 26 and fades
        // out at 46, so a soft margin shows beyond the outline.
        const float a = 0.45f * (1.0f - smoothstep(outline - 6, outline + 14, ds));
        if (a > 0) big.blend(x, y, rgb(0, 0, 0), a);
      }
      const float d = dist[i];
      // Full colour up to half a pixel short of the width and nothing half a pixel past it, which
      // gives a one-pixel soft edge. The ring below works the same way.
      big.blend(x, y, style.outline, clamp01(outline + 0.5f - d));
      big.blend(x, y, style.ring, clamp01(ring + 0.5f - d));
      const float ink = mask.values[i];
      if (ink > 0) {
        // Runs from 0 on the top row of ink to 1 on the bottom one. The lower bound of 1 avoids
        // dividing by zero when the ink is a single row high.
        const float t = clamp01((float(y) - inkTop) / std::max(1.0f, inkBottom - inkTop));
        Rgba fill = mix(style.top, style.bottom, t);
        // A glossy band over the upper half.
        if (t < 0.45f) fill = mix(fill, rgb(1, 1, 1), 0.25f * (1.0f - t / 0.45f));
        big.blend(x, y, fill, ink);
      }
    }
  }
  return resized(big, width, height);
}

// [SECTION] Icons, 128 × 128, white unless they are things with their own colour
Image icon(const std::string& name) {
  // Each branch paints into this one picture, and a name that matches none returns it as created.
  // "pinFront" is the exception: it returns its own smaller image.
  const int s = 128;
  Image img(s, s);
  const vec2 c(64, 64);
  const Rgba white = rgb(1, 1, 1);
  // Paints the shadow first, then the same shape in white over it. Branches that need their own
  // colours or a fading alpha call the two helpers directly.
  auto whiteShape = [&](auto&& shape) {
    dropShadow(img, shape, vec2(0, 3), 5, 0.25f);
    fillShape(img, shape, [&](vec2, float) { return white; });
  };
  if (name == "pause") {
    whiteShape([&](vec2 p) {
      return sdf::unite(sdf::roundedBox(p, c - vec2(20, 0), vec2(11, 38), 5), sdf::roundedBox(p, c + vec2(20, 0), vec2(11, 38), 5));
    });
  } else if (name == "back" || name == "arrow") {
    const float dir = name == "back" ? -1.0f : 1.0f;
    std::vector<vec2> pts = {{-40, 0}, {0, -38}, {0, -14}, {40, -14}, {40, 14}, {0, 14}, {0, 38}};
    // The points describe an arrow to the left. For "back" the factor is +1 and keeps it; for
    // "arrow" it is -1 and mirrors it to the right.
    for (vec2& p : pts) p = c + vec2(p.x * -dir, p.y) * 0.92f;
    // Subtracting 3 from a distance grows the shape by 3 pixels and rounds its outer corners.
    // Other polygons in this function use the same trick.
    whiteShape([&](vec2 p) { return sdf::polygon(p, pts) - 3.0f; });
  } else if (name == "settings") {
    whiteShape([&](vec2 p) {
      const vec2 q = p - c;
      const float a = std::atan2(q.y, q.x);
      // The cosine peaks eight times round the circle, giving eight teeth. The narrow smoothstep
      // turns the wave into flat tops and gaps, so the radius switches between 38 and 49.
      const float teeth = smoothstep(-0.25f, 0.25f, std::cos(a * 8.0f));
      const float gear = glm::length(q) - (38.0f + 11.0f * teeth);
      // The radius difference is not a true distance along the sides of the teeth, where it
      // changes too fast; the factor 0.8 eases it. The centre hole is cut last.
      return sdf::subtract(gear * 0.8f, sdf::circle(p, c, 17));
    });
  } else if (name == "sound") {
    const std::vector<vec2> body = {{22, 50}, {42, 50}, {66, 28}, {66, 100}, {42, 78}, {22, 78}};
    whiteShape([&](vec2 p) {
      float d = sdf::polygon(p, body) - 2.0f;
      d = sdf::unite(d, sdf::arc(p, vec2(62, 64), 22, 5, -0.85f, 0.85f));
      return sdf::unite(d, sdf::arc(p, vec2(62, 64), 40, 5, -0.85f, 0.85f));
    });
  } else if (name == "music") {
    whiteShape([&](vec2 p) {
      // Turns the point about the head's own centre and then adds the centre back, because
      // `sdf::ellipse` is given an absolute position.
      auto head = [&](vec2 at) { return sdf::ellipse(rotate(p - at, 0.35f) + at, at, vec2(15, 11)); };
      float d = sdf::unite(head(vec2(42, 94)), head(vec2(92, 84)));
      d = sdf::unite(d, sdf::roundedBox(p, vec2(53, 62), vec2(4, 32), 1));
      d = sdf::unite(d, sdf::roundedBox(p, vec2(103, 52), vec2(4, 32), 1));
      // The beam runs from x = 49 to 107, the outer sides of the stems at 53 - 4 and 103 + 4. Move
      // a stem and the beam must follow.
      const std::vector<vec2> beam = {{49, 28}, {107, 16}, {107, 34}, {49, 46}};
      return sdf::unite(d, sdf::polygon(p, beam));
    });
  } else if (name == "coin") {
    dropShadow(img, [&](vec2 p) { return sdf::circle(p, c, 56); }, vec2(0, 4), 6, 0.3f);
    fillShape(img, [&](vec2 p) { return sdf::circle(p, c, 56); }, [&](vec2 p, float) {
      return mix(hex(0xF2B632), hex(0xB7791F), clamp01((p.y - 8) / 112));
    });
    // The face has radius 45 on a disc of 56, which leaves an 11-pixel rim. Its outer 3 pixels or
    // so turn darker to separate the two.
    fillShape(img, [&](vec2 p) { return sdf::circle(p, c, 45); }, [&](vec2 p, float d) {
      const Rgba face = mix(hex(0xFFE27A), hex(0xF5A623), clamp01((p.y - 20) / 90));
      return mix(face, hex(0xC98A1B), clamp01(d + 3.5f));
    });
    // An embossed five-pointed star.
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
      // Radii alternate between 30 and 13 in steps of 36 degrees, giving five points. Starting at
      // -π/2 puts the first one at the top, since y points down.
      const float r = i % 2 ? 13.0f : 30.0f, a = -kPi / 2 + float(i) * kPi / 5;
      star.push_back(c + vec2(std::cos(a), std::sin(a)) * r + vec2(0, 2));
    }
    // The dark star, shifted 1.5 right and 2 down, must come before the light one, which covers
    // all but a thin edge of it and so looks raised.
    fillShape(img, [&](vec2 p) { return sdf::polygon(p - vec2(1.5f, 2), star); }, [](vec2, float) { return hex(0xC98A1B); });
    fillShape(img, [&](vec2 p) { return sdf::polygon(p, star); }, [](vec2, float) { return hex(0xFFF1B8); });
    fillShape(img, [&](vec2 p) { return sdf::ellipse(p, vec2(44, 38), vec2(16, 9)); },
              [](vec2, float) { return rgb(1, 1, 1, 0.45f); });
  } else if (name == "hand") {
    // A cartoon glove pointing up: the hint for swipes and drags.
    auto hand = [&](vec2 p) {
      float d = sdf::roundedBox(p, vec2(70, 80), vec2(28, 24), 14);
      // The pointing finger, with its tip at (54, 17 - 11.5), about (54, 5.5). `makeHelpStep`
      // places the whole picture by its corner, so moving this finger changes what the hand points
      // at there.
      d = sdf::unite(d, sdf::capsule(p, vec2(54, 17), vec2(54, 66), 11.5f));
      d = sdf::unite(d, sdf::capsule(p, vec2(76, 58), vec2(76, 70), 10.5f));
      d = sdf::unite(d, sdf::capsule(p, vec2(92, 62), vec2(92, 74), 10));
      d = sdf::unite(d, sdf::capsule(p, vec2(104, 70), vec2(104, 80), 8.5f));
      return sdf::unite(d, sdf::capsule(p, vec2(46, 88), vec2(30, 70), 10));
    };
    auto cuff = [&](vec2 p) { return sdf::roundedBox(p, vec2(72, 110), vec2(27, 10), 5); };
    // Hand and cuff share one shadow, drawn before either. They are then filled separately, so
    // each keeps its own dark outline where they meet.
    dropShadow(img, [&](vec2 p) { return sdf::unite(hand(p), cuff(p)); }, vec2(2, 4), 6, 0.3f);
    auto glove = [&](vec2 p, float d) {
      const Rgba cloth = mix(rgb(1, 1, 1), rgb(0.86f, 0.88f, 0.92f), clamp01((p.x - 40) / 70));
      return mix(cloth, hex(0x26262E), clamp01(d + 4.5f));
    };
    fillShape(img, hand, glove);
    fillShape(img, cuff, glove);
  } else if (name == "medal") {
    const std::vector<vec2> left = {{34, 4}, {58, 4}, {76, 62}, {56, 66}};
    const std::vector<vec2> right = {{70, 4}, {94, 4}, {72, 66}, {52, 62}};
    // The ribbons come first, so that the disc hides their lower ends: they reach y = 66, while
    // the disc begins at 86 - 36 = 50.
    fillWithRim(img, [&](vec2 p) { return sdf::polygon(p, left); }, hex(0xD6263B), hex(0x8E1022), 2);
    fillWithRim(img, [&](vec2 p) { return sdf::polygon(p, right); }, hex(0x2F6BD6), hex(0x173C85), 2);
    const vec2 m(64, 86);
    dropShadow(img, [&](vec2 p) { return sdf::circle(p, m, 36); }, vec2(0, 3), 5, 0.3f);
    fillShape(img, [&](vec2 p) { return sdf::circle(p, m, 36); }, [&](vec2 p, float) {
      return mix(hex(0xF7C948), hex(0xB7791F), clamp01((p.y - 50) / 72));
    });
    fillShape(img, [&](vec2 p) { return sdf::circle(p, m, 27); }, [&](vec2 p, float d) {
      return mix(mix(hex(0xFFE27A), hex(0xF5A623), clamp01((p.y - 60) / 54)), hex(0xC98A1B), clamp01(d + 2.5f));
    });
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
      const float r = i % 2 ? 8.0f : 19.0f, a = -kPi / 2 + float(i) * kPi / 5;
      star.push_back(m + vec2(std::cos(a), std::sin(a)) * r + vec2(0, 1));
    }
    fillShape(img, [&](vec2 p) { return sdf::polygon(p, star); }, [](vec2, float) { return hex(0xFFF6CC); });
    fillShape(img, [&](vec2 p) { return sdf::ellipse(p, vec2(52, 70), vec2(11, 6)); },
              [](vec2, float) { return rgb(1, 1, 1, 0.4f); });
  } else if (name == "loadingRound") {
    // A ring that fades round its length; the game spins it.
    fillShape(img, [&](vec2 p) { return sdf::arc(p, c, 46, 8, -kPi + 0.05f, kPi - 0.05f); }, [&](vec2 p, float) {
      const vec2 q = p - c;
      // Maps the angle to 0..1 round the ring, clockwise on screen. Squaring it keeps much of the
      // ring faint: halfway round, alpha is 0.08 + 0.92 × 0.25 = 0.31.
      const float t = (std::atan2(q.y, q.x) + kPi) / (2 * kPi);
      return rgb(1, 1, 1, 0.08f + 0.92f * t * t);
    });
  } else if (name == "play") {
    whiteShape([&](vec2 p) { return sdf::polygon(p, {{50, 34}, {96, 64}, {50, 94}}) - 6.0f; });
  } else if (name == "restart") {
    // The arc covers 4.9 radians, about 281 degrees, and leaves a gap of some 79 degrees for the
    // arrowhead.
    const float a0 = -1.0f, a1 = a0 + 4.9f, r = 34;
    const vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0));
    // `n` points outward at the arc's start, and `t` runs along the circle away from the arc,
    // toward falling angles. The head is therefore 38 wide across the band and 22 long, pointing
    // anticlockwise.
    const vec2 n(std::cos(a0), std::sin(a0)), t(std::sin(a0), -std::cos(a0));
    const std::vector<vec2> head = {e0 + n * 19.0f, e0 + t * 22.0f, e0 - n * 19.0f};
    whiteShape([&](vec2 p) { return sdf::unite(sdf::arc(p, c, r, 8, a0, a1), sdf::polygon(p, head) - 2.0f); });
  } else if (name == "home") {
    whiteShape([&](vec2 p) {
      const float roof = sdf::polygon(p, {{64, 20}, {110, 62}, {18, 62}}) - 3.0f;
      const float body = sdf::roundedBox(p, vec2(64, 82), vec2(32, 26), 5);
      // The door is cut after roof and body are joined. It reaches y = 112, past the body's bottom
      // at 108, so it opens at the bottom edge.
      return sdf::subtract(sdf::unite(roof, body), sdf::roundedBox(p, vec2(64, 96), vec2(10, 16), 4));
    });
  } else if (name == "question") {
    whiteShape([&](vec2 p) {
      // The hook ends at angle 0.95, near (76, 63), which is exactly where the stroke below
      // starts. Change the radius or the end angle and the two come apart.
      float d = sdf::arc(p, vec2(64, 46), 21, 9, -kPi - 0.2f, 0.95f);
      d = sdf::unite(d, sdf::capsule(p, vec2(76, 63), vec2(65, 76), 9));
      return sdf::unite(d, sdf::circle(p, vec2(64, 102), 10));
    });
  } else if (name == "trophy") {
    auto cup = [&](vec2 p) {
      float d = sdf::polygon(p, {{34, 20}, {94, 20}, {88, 58}, {64, 78}, {40, 58}}) - 2.0f;
      d = sdf::unite(d, sdf::arc(p, vec2(34, 40), 14, 5, kPi * 0.5f, kPi * 1.5f));
      d = sdf::unite(d, sdf::arc(p, vec2(94, 40), 14, 5, -kPi * 0.5f, kPi * 0.5f));
      d = sdf::unite(d, sdf::roundedBox(p, vec2(64, 88), vec2(7, 12), 2));
      return sdf::unite(d, sdf::roundedBox(p, vec2(64, 106), vec2(26, 8), 4));
    };
    dropShadow(img, cup, vec2(0, 3), 5, 0.3f);
    fillShape(img, cup, [&](vec2 p, float d) {
      const Rgba gold = mix(hex(0xFFE27A), hex(0xE09A1E), clamp01((p.y - 16) / 100));
      return mix(gold, hex(0xA86B12), clamp01(d + 3.0f));
    });
    fillShape(img, [&](vec2 p) { return sdf::ellipse(p, vec2(52, 34), vec2(8, 12)); }, [](vec2, float) { return rgb(1, 1, 1, 0.5f); });
  } else if (name == "stats") {
    whiteShape([&](vec2 p) {
      float d = sdf::roundedBox(p, vec2(34, 84), vec2(11, 22), 4);
      d = sdf::unite(d, sdf::roundedBox(p, vec2(64, 70), vec2(11, 36), 4));
      return sdf::unite(d, sdf::roundedBox(p, vec2(94, 54), vec2(11, 52), 4));
    });
  } else if (name == "info") {
    whiteShape([&](vec2 p) {
      return sdf::unite(sdf::circle(p, vec2(64, 30), 11), sdf::roundedBox(p, vec2(64, 80), vec2(10, 32), 4));
    });
  } else if (name == "close") {
    whiteShape([&](vec2 p) {
      return sdf::unite(sdf::capsule(p, vec2(36, 36), vec2(92, 92), 10), sdf::capsule(p, vec2(92, 36), vec2(36, 92), 10));
    });
  } else if (name == "globe") {
    whiteShape([&](vec2 p) {
      const float disc = sdf::circle(p, c, 44);
      // The absolute value turns the disc into a ring centred on its edge, 10 pixels wide. The
      // ellipse on the next line becomes a meridian in the same way.
      float d = std::fabs(disc) - 5.0f;
      d = sdf::unite(d, std::fabs(sdf::ellipse(p, c, vec2(18, 44))) - 4.5f);
      // The horizontal lines are drawn longer than the globe is wide and then trimmed by
      // intersecting with the disc, so their ends follow its curve.
      d = sdf::unite(d, sdf::intersect(sdf::capsule(p, vec2(10, 64), vec2(118, 64), 4.5f), disc));
      d = sdf::unite(d, sdf::intersect(sdf::capsule(p, vec2(10, 42), vec2(118, 42), 4), disc));
      return sdf::unite(d, sdf::intersect(sdf::capsule(p, vec2(10, 86), vec2(118, 86), 4), disc));
    });
  } else if (name == "shield") {
    whiteShape([&](vec2 p) {
      const float body = sdf::polygon(p, {{64, 16}, {102, 30}, {99, 72}, {64, 112}, {29, 72}, {26, 30}}) - 2.0f;
      const float tick = sdf::unite(sdf::capsule(p, vec2(46, 64), vec2(59, 78), 6), sdf::capsule(p, vec2(59, 78), vec2(84, 50), 6));
      // The tick is a hole rather than a second colour, so it shows whatever lies behind the icon
      // and stays visible under any tint.
      return sdf::subtract(body, tick);
    });
  } else if (name == "ball") {
    dropShadow(img, [&](vec2 p) { return sdf::circle(p, c, 54); }, vec2(0, 4), 6, 0.3f);
    drawBall(img, c, 54, hex(0x2F6BD6), 0.3f);
  } else if (name == "swipeUp") {
    // A thick arrow whose tail fades out: the direction of a throw.
    fillShape(img, [&](vec2 p) {
      // There is no drop shadow here, because a dark copy would show through the tail as its alpha
      // falls from 1 at y = 50.
      return sdf::unite(sdf::polygon(p, {{64, 10}, {106, 56}, {22, 56}}) - 4.0f, sdf::capsule(p, vec2(64, 50), vec2(64, 116), 13));
    }, [&](vec2 p, float) { return rgb(1, 1, 1, 1.0f - 0.85f * clamp01((p.y - 50) / 70)); });
  } else if (name == "spin") {
    // An arc over the top from left to right. In contrast to "restart", the head sits at the end
    // of the arc and `t` follows rising angles, so it points clockwise.
    const float a0 = -kPi + 0.35f, a1 = -0.35f, r = 40;
    const vec2 centre(64, 84);
    const vec2 e1 = centre + r * vec2(std::cos(a1), std::sin(a1));
    const vec2 n(std::cos(a1), std::sin(a1)), t(-std::sin(a1), std::cos(a1));
    const std::vector<vec2> head = {e1 + n * 19.0f, e1 + t * 22.0f, e1 - n * 19.0f};
    whiteShape([&](vec2 p) { return sdf::unite(sdf::arc(p, centre, r, 8, a0, a1), sdf::polygon(p, head) - 2.0f); });
  } else if (name == "person" || name == "group" || name == "cpu") {
    auto person = [](vec2 p, vec2 at, float scale) {
      // The point is divided by the scale and the distance multiplied by it again at the end.
      // Without the second step, a figure at 0.78 would get edges of a different softness.
      const vec2 q = (p - at) / scale;
      const float head = sdf::circle(q, vec2(0, -34), 20);
      // A circle cut off at y = 38, which leaves a dome for the shoulders with a flat bottom.
      const float body = sdf::intersect(sdf::circle(q, vec2(0, 42), 42), q.y - 38.0f);
      return sdf::unite(head, body) * scale;
    };
    if (name == "person") {
      whiteShape([&](vec2 p) { return person(p, vec2(64, 64), 1.0f); });
    } else if (name == "group") {
      whiteShape([&](vec2 p) {
        const float back = sdf::unite(person(p, vec2(40, 70), 0.78f), person(p, vec2(88, 70), 0.78f));
        // The front figure, grown by 6 pixels, is cut from the two behind before it is added. This
        // leaves a clear gap; in plain white the three would otherwise merge.
        return sdf::unite(sdf::subtract(back, person(p, vec2(64, 64), 1.0f) - 6.0f), person(p, vec2(64, 64), 1.0f));
      });
    } else {
      whiteShape([&](vec2 p) {
        float head = sdf::roundedBox(p, vec2(64, 74), vec2(38, 30), 12);
        head = sdf::subtract(head, sdf::circle(p, vec2(49, 70), 8));
        head = sdf::subtract(head, sdf::circle(p, vec2(79, 70), 8));
        head = sdf::subtract(head, sdf::roundedBox(p, vec2(64, 89), vec2(15, 3.5f), 3));
        float d = sdf::unite(head, sdf::capsule(p, vec2(64, 44), vec2(64, 30), 4));
        d = sdf::unite(d, sdf::circle(p, vec2(64, 24), 8));
        d = sdf::unite(d, sdf::roundedBox(p, vec2(22, 74), vec2(5, 12), 3));
        return sdf::unite(d, sdf::roundedBox(p, vec2(106, 74), vec2(5, 12), 3));
      });
    }
  } else if (name == "check") {
    whiteShape([&](vec2 p) { return sdf::unite(sdf::capsule(p, vec2(32, 66), vec2(54, 88), 10), sdf::capsule(p, vec2(54, 88), vec2(98, 40), 10)); });
  } else if (name == "facebook") {
    whiteShape([&](vec2 p) {
      float d = sdf::roundedBox(p, vec2(62, 76), vec2(10, 40), 3);
      // The hook's left end is at x = 84 - 22 = 62, the stem's centre line, so it grows straight
      // out of the stem.
      d = sdf::unite(d, sdf::arc(p, vec2(84, 40), 22, 10, -kPi, -kPi * 0.45f));
      return sdf::unite(d, sdf::roundedBox(p, vec2(66, 62), vec2(26, 8), 3));
    });
  } else if (name == "twitter") {
    whiteShape([&](vec2 p) {
      float d = sdf::ellipse(p, vec2(60, 72), vec2(32, 24));
      d = sdf::unite(d, sdf::circle(p, vec2(84, 50), 15));
      d = sdf::unite(d, sdf::polygon(p, {{94, 40}, {112, 36}, {98, 54}}));
      d = sdf::unite(d, sdf::polygon(p, {{40, 62}, {12, 44}, {20, 74}, {42, 86}}));
      return d;
    });
  } else if (name == "youtube") {
    whiteShape([&](vec2 p) {
      return sdf::subtract(sdf::roundedBox(p, c, vec2(48, 34), 16), sdf::polygon(p, {{54, 46}, {84, 64}, {54, 82}}));
    });
  } else if (name == "pinFront") {
    Image small(64, 64);
    // Drawn with a rim of 0, so without a dark outline. The base sits at y = 62 and the 60-pixel
    // pin reaches up to about y = 2.
    FlatPin(vec2(32, 62), 60, 0).draw(small, 0);
    return small;
  }
  return img;
}

// [SECTION] Portraits of the computer opponents
Image avatar(int index) {
  const int s = 256;
  Image img(s, s);
  // The seed depends on the index alone, so an opponent keeps the same face between runs. Skin,
  // hair and shirt are drawn in that order; an extra draw between them would change existing
  // portraits.
  Rng rng(hash64(0xA7A7, std::uint64_t(index)));
  static const std::uint32_t backgrounds[] = {0x4FA3D9, 0xF28C38, 0x7ACB5B, 0xB57BE0, 0xF2C94C, 0x56CCB2,
                                              0xEB5757, 0x6C8CF2, 0xF29EC4, 0x9B8B6E, 0x45B0A8, 0xD97B5B};
  static const std::uint32_t skins[] = {0xF6D2B8, 0xE8B48F, 0xC98E64, 0xA86B47, 0x7D4A2C, 0xF1C7A1};
  static const std::uint32_t hairs[] = {0x2B1B12, 0x5A3A1E, 0xC58B3A, 0x111111, 0x8E4B25, 0xD9C08C, 0x7A7A7A};
  static const std::uint32_t shirts[] = {0x1B2F7A, 0xC8192E, 0x2E7D32, 0x4A148C, 0xF5F5F5, 0x263238, 0xE65100};
  // Background and hair style follow the index directly, so neighbours differ and the pairing
  // repeats after 12. The index must not be negative, since the remainder would be too.
  const Rgba bg = hex(backgrounds[index % 12]);
  // The bound given to `below` must match the table's length: 6 skins here, 7 hairs and 7 shirts
  // below.
  const Rgba skin = hex(skins[std::size_t(rng.below(6))]);
  const Rgba hair = hex(hairs[std::size_t(rng.below(7))]);
  const Rgba shirt = hex(shirts[std::size_t(rng.below(7))]);
  const int hairStyle = index % 6;
  const vec2 c(128, 128);
  // Cuts a shape to the portrait's disc. Hair behind the shoulders and the shirt need it because
  // they can extend past the circle.
  auto clip = [&](float d, vec2 p) { return sdf::intersect(d, sdf::circle(p, c, 120)); };

  // The portrait is painted from back to front: backdrop, long hair, shoulders, neck, ears, face,
  // hair, features. Later fills cover earlier ones, so the order of the calls decides what is
  // hidden.
  fillShape(img, [&](vec2 p) { return sdf::circle(p, c, 120); }, [&](vec2 p, float) {
    return mix(shade(bg, 1.12f), shade(bg, 0.85f), clamp01(p.y / 256));
  });
  // Long hair falls behind the shoulders.
  if (hairStyle == 2 || hairStyle == 4) {
    fillShape(img, [&](vec2 p) { return clip(sdf::roundedBox(p, vec2(128, 150), vec2(62, 70), 40), p); }, [&](vec2, float) { return shade(hair, 0.9f); });
  }
  fillShape(img, [&](vec2 p) { return clip(sdf::ellipse(p, vec2(128, 262), vec2(96, 70)), p); },
            [&](vec2 p, float) { return mix(shirt, shade(shirt, 0.8f), clamp01((p.y - 190) / 66)); });
  fillShape(img, [&](vec2 p) { return sdf::roundedBox(p, vec2(128, 180), vec2(18, 24), 8); }, [&](vec2, float) { return shade(skin, 0.88f); });
  // Ears, then the face.
  for (float side : {-1.0f, 1.0f}) {
    // The ears are centred at x = 78 and 178, exactly on the sides of the face, which is painted
    // next and hides their inner halves.
    fillShape(img, [&](vec2 p) { return sdf::ellipse(p, vec2(128 + side * 50, 124), vec2(10, 14)); }, [&](vec2, float) { return shade(skin, 0.93f); });
  }
  fillShape(img, [&](vec2 p) { return sdf::ellipse(p, vec2(128, 118), vec2(50, 60)); }, [&](vec2 p, float) {
    return mix(skin, shade(skin, 0.9f), clamp01((p.y - 90) / 90));
  });
  // Hair on top.
  auto hairShape = [&](vec2 p) {
    switch (hairStyle) {
      // A cap of hair with an ellipse cut from its lower part, so that the face painted before
      // shows through. The cut begins at y = 128 - 32 = 96, which is where the fringe ends.
      case 0: return sdf::subtract(sdf::ellipse(p, vec2(128, 92), vec2(54, 40)), sdf::ellipse(p, vec2(128, 128), vec2(52, 32)));
      case 1: {  // spiky
        float d = sdf::ellipse(p, vec2(128, 84), vec2(50, 28));
        for (int k = 0; k < 6; ++k) {
          // Six spikes 16 pixels apart, each 20 wide at its foot, so neighbours overlap by 4 and
          // leave no gaps. Each tip leans 4 pixels right of its spike's centre.
          const float x = 88 + float(k) * 16;
          d = sdf::unite(d, sdf::polygon(p, {{x - 10, 80}, {x + 4, 46}, {x + 10, 80}}));
        }
        return d;
      }
      case 2: return sdf::subtract(sdf::ellipse(p, vec2(128, 96), vec2(58, 46)), sdf::roundedBox(p, vec2(128, 128), vec2(40, 26), 18));
      case 3: return sdf::subtract(sdf::ellipse(p, vec2(128, 78), vec2(44, 20)), sdf::ellipse(p, vec2(128, 100), vec2(60, 18)));  // short crop
      case 4: {  // bun
        const float top = sdf::subtract(sdf::ellipse(p, vec2(128, 92), vec2(54, 38)), sdf::ellipse(p, vec2(128, 124), vec2(52, 30)));
        return sdf::unite(top, sdf::circle(p, vec2(128, 50), 22));
      }
      // Hair and cut-out are shifted in opposite directions, 10 pixels left and 18 right of the
      // middle, which makes the fringe heavier on the left.
      default: return sdf::subtract(sdf::ellipse(p, vec2(118, 88), vec2(58, 36)), sdf::ellipse(p, vec2(146, 122), vec2(60, 34)));  // side part
    }
  };
  fillShape(img, hairShape, [&](vec2 p, float) { return mix(shade(hair, 1.15f), hair, clamp01((p.y - 50) / 60)); });
  // Eyes, brows, cheeks and a smile.
  for (float side : {-1.0f, 1.0f}) {
    const vec2 eye(128 + side * 19, 120);
    fillShape(img, [&](vec2 p) { return sdf::ellipse(p, eye, vec2(6, 7.5f)); }, [](vec2, float) { return hex(0x1E1E24); });
    // The glint is offset up and to the left in both eyes, not mirrored, as a single light would
    // give.
    fillShape(img, [&](vec2 p) { return sdf::circle(p, eye + vec2(-2, -3), 2); }, [](vec2, float) { return rgb(1, 1, 1); });
    // The left end stays 15 above the eye, while the right end is 18.5 above for the left eye and
    // 15.5 for the right. So one brow slants and the other is almost level.
    fillShape(img, [&](vec2 p) { return sdf::capsule(p, eye + vec2(-9, -15), eye + vec2(8, -17 + side * 1.5f), 2.8f); },
              [&](vec2, float) { return shade(hair, 0.8f); });
    fillShape(img, [&](vec2 p) { return sdf::ellipse(p, vec2(128 + side * 30, 142), vec2(10, 6)); },
              [](vec2, float) { return rgb(1.0f, 0.45f, 0.45f, 0.25f); });
  }
  // Angles between 0 and π lie in the lower half because y points down, so the arc is a smile.
  // Trimming 0.45 from both ends shortens it.
  fillShape(img, [&](vec2 p) { return sdf::arc(p, vec2(128, 134), 18, 3, 0.45f, kPi - 0.45f); }, [](vec2, float) { return hex(0x8A3A2E); });
  // A white ring round the portrait.
  fillShape(img, [&](vec2 p) { return std::fabs(sdf::circle(p, c, 120)) - 4; }, [](vec2, float) { return rgb(1, 1, 1); });
  return img;
}

}  // namespace

Image makeButton() {
  // 128 × 128; nine-slice border 44 on every side (see kNineSlices).
  Image img(128, 128);
  // The body spans y from 4 to 120, leaving more room below for the shadow. Its curves end at 4 +
  // 34 = 38, inside the 44-pixel border, so stretching the middle does not distort the corners.
  auto body = [](vec2 p) { return sdf::roundedBox(p, vec2(64, 62), vec2(60, 58), 34); };
  dropShadow(img, body, vec2(0, 4), 6, 0.35f);
  fillShape(img, body, [](vec2 p, float d) {
    // Light top, a darker lip along the bottom edge, a thin darker rim.
    float v = 1.0f - 0.12f * clamp01((p.y - 8) / 110);
    // The lip starts at y = 104, inside the bottom border that begins at 84, so it keeps its
    // thickness when the button is stretched.
    if (p.y > 104) v *= 0.82f;
    v = d > -2.0f ? v * 0.8f : v;
    return rgb(v, v, v);
  });
  return img;
}

Image makePanel() {
  // 128 × 128; nine-slice border 40 on every side.
  Image img(128, 128);
  // The curves end at 2 + 30 = 32, inside the 40-pixel border, so the corners keep their shape at
  // any panel size.
  auto body = [](vec2 p) { return sdf::roundedBox(p, vec2(64, 64), vec2(62, 62), 30); };
  fillShape(img, body, [](vec2, float d) {
    // A lighter band just inside the edge reads as a bevel once tinted.
    const float v = d > -3.0f ? 1.0f : 0.9f;
    return rgb(v, v, v);
  });
  return img;
}

Image makeIcon(const std::string& name) { return icon(name); }

// The circle and the two switches return early. Any remaining name falls through to the radio
// ring, and "radioOn" alone adds the dot.
Image makeControl(const std::string& name) {
  if (name == "circle") {
    // A plain disc, white for tinting: round buttons, the slider's knob.
    Image img(128, 128);
    auto disc = [](vec2 p) { return sdf::circle(p, vec2(64, 62), 58); };
    dropShadow(img, disc, vec2(0, 4), 6, 0.35f);
    fillShape(img, disc, [](vec2 p, float d) {
      float v = 1.0f - 0.12f * clamp01((p.y - 8) / 110);
      v = d > -2.0f ? v * 0.82f : v;
      return rgb(v, v, v);
    });
    return img;
  }
  if (name == "switchOff" || name == "switchOn") {
    // An on/off switch, 192 × 96, in its own colours: a grey track with the knob left, or an
    // orange track with the knob right.
    const bool on = name == "switchOn";
    Image img(192, 96);
    // The corner radius equals half the track's height, 38, so both ends are full half circles.
    auto track = [](vec2 p) { return sdf::roundedBox(p, vec2(96, 48), vec2(88, 38), 38); };
    fillShape(img, track, [&](vec2 p, float d) {
      const Rgba base = on ? mix(hex(0xFFB347), hex(0xF07A1A), clamp01((p.y - 10) / 76)) : mix(hex(0x4A5470), hex(0x394259), clamp01((p.y - 10) / 76));
      return mix(base, shade(base, 0.75f), clamp01(d + 3.0f));
    });
    const vec2 knob(on ? 144.0f : 48.0f, 48.0f);
    dropShadow(img, [&](vec2 p) { return sdf::circle(p, knob, 30); }, vec2(0, 3), 5, 0.35f);
    fillShape(img, [&](vec2 p) { return sdf::circle(p, knob, 30); }, [&](vec2 p, float) {
      return mix(rgb(1, 1, 1), rgb(0.88f, 0.9f, 0.95f), clamp01((p.y - 20) / 56));
    });
    return img;
  }
  // Radio buttons, 96 × 96, white for tinting: a ring, and the ring with its dot.
  Image img(96, 96);
  const vec2 c(48, 48);
  // The ring covers radii 31 to 41, which leaves a 9-pixel gap round the dot of radius 22.
  fillShape(img, [&](vec2 p) { return std::fabs(sdf::circle(p, c, 36)) - 5.0f; }, [](vec2, float) { return rgb(1, 1, 1); });
  if (name == "radioOn") fillShape(img, [&](vec2 p) { return sdf::circle(p, c, 22); }, [](vec2, float) { return rgb(1, 1, 1); });
  return img;
}

namespace {

// The lane seen from the bowler, 360 × 360: wood narrowing toward the pins at the top.
struct HelpLane {
  static constexpr float kTop = 70, kBottom = 350, kTopHalf = 44, kBottomHalf = 132;
  // Interpolates in a straight line between the two ends: 44 at y = 70, 88 at y = 210 and 132 at y
  // = 350. It must stay linear to match the straight sides of the lane polygon.
  static float halfWidthAt(float y) { return kTopHalf + (kBottomHalf - kTopHalf) * (y - kTop) / (kBottom - kTop); }
  // Places things by lane position instead of pixels, so the same `across` draws closer to the
  // centre line at x = 180 toward the pins.
  static vec2 at(float across, float y) { return {180.0f + across * halfWidthAt(y), y}; }  // across: -1 .. 1
};

void drawHelpLane(Image& img) {
  fillShape(img, [&](vec2 p) { return sdf::roundedBox(p, vec2(180, 180), vec2(176, 176), 34); }, [](vec2 p, float) {
    return mix(hex(0x25325A), hex(0x111830), clamp01(p.y / 360));
  });
  const auto lanePoly = [](float k) {
    return std::vector<vec2>{HelpLane::at(-k, HelpLane::kTop), HelpLane::at(k, HelpLane::kTop), HelpLane::at(k, HelpLane::kBottom),
                             HelpLane::at(-k, HelpLane::kBottom)};
  };
  // The gutter shape is the lane widened by 22 percent and painted first, so it shows only as a
  // strip on both sides. At the bottom it is 161 pixels to a side against the lane's 132.
  const std::vector<vec2> gutter = lanePoly(1.22f), lane = lanePoly(1.0f);
  auto clip = [](vec2 p, float d) { return sdf::intersect(d, sdf::roundedBox(p, vec2(180, 180), vec2(176, 176), 34)); };
  fillShape(img, [&](vec2 p) { return clip(p, sdf::polygon(p, gutter)); }, [](vec2, float) { return hex(0x1A1D26); });
  fillShape(img, [&](vec2 p) { return clip(p, sdf::polygon(p, lane)); }, [&](vec2 p, float) {
    // Dividing by the width at this row makes the boards narrow toward the pins along with the
    // lane.
    const float across = (p.x - 180.0f) / HelpLane::halfWidthAt(p.y);
    // Adding 20 keeps the value positive, as `fmod` of a negative number is negative. Across the
    // lane it runs from 11 to 29, giving 18 boards with a dark line where two meet.
    const float board = std::fabs(std::fmod(across * 9.0f + 20.0f, 1.0f) - 0.5f);
    const Rgba wood = mix(hex(0xF1CF98), hex(0xD9A866), clamp01((p.y - HelpLane::kTop) / 300));
    return shade(wood, board > 0.46f ? 0.9f : 1.0f);
  });
  // Aiming arrows on the lane, and the pins at the far end.
  for (int i = -2; i <= 2; ++i) {
    const vec2 a = HelpLane::at(float(i) * 0.32f, 212);
    fillShape(img, [&](vec2 p) { return sdf::polygon(p, {a + vec2(0, -12), a + vec2(6, 6), a + vec2(-6, 6)}); },
              [](vec2, float) { return rgb(0.55f, 0.25f, 0.12f, 0.8f); });
  }
  // Row and place within the row for the ten pins, as a triangle of 1, 2, 3 and 4. Both tables are
  // read with the same index.
  static const float row[10] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3};
  static const float place[10] = {0, 0, 1, 0, 1, 2, 0, 1, 2, 3};
  // Goes from the back row to the front, so nearer pins cover those behind. The front pin stands
  // at y = 96 and is 40 tall; the back row stands at 69 and is 34 tall.
  for (int i = 9; i >= 0; --i) {
    const float y = 96 - row[i] * 9, x = 180 + (place[i] - row[i] * 0.5f) * 18;
    FlatPin(vec2(x, y), 40 - row[i] * 2, 0).draw(img, 1.2f);
  }
}

// A white arrow with a dark outline, from `from` to `to`.
void drawArrow(Image& img, vec2 from, vec2 to, float width) {
  // The two ends must differ, as a zero-length direction cannot be normalised. Leave more than 2.2
  // widths between them so that some shaft shows behind the head.
  const vec2 dir = glm::normalize(to - from), side(-dir.y, dir.x);
  // The head's length and breadth follow from the width: at 14 it is about 31 long and 36 across.
  const vec2 headBase = to - dir * (width * 2.2f);
  auto shape = [&](vec2 p) {
    const float shaft = sdf::capsule(p, from, headBase, width * 0.5f);
    return sdf::unite(shaft, sdf::polygon(p, {to, headBase + side * width * 1.3f, headBase - side * width * 1.3f}));
  };
  dropShadow(img, shape, vec2(0, 3), 5, 0.35f);
  fillWithRim(img, shape, rgb(1, 1, 1), hex(0x1E2540), 2.5f);
}

void overlay(Image& dst, const Image& src, vec2 at, float size) {
  // One size serves both directions, so the source should be square to keep its proportions.
  const Image scaled = resized(src, int(size), int(size));
  for (int y = 0; y < scaled.height(); ++y) {
    for (int x = 0; x < scaled.width(); ++x) {
      const int tx = int(at.x) + x, ty = int(at.y) + y;
      // `at` is the top left corner, and pixels outside the target are dropped, so a picture may
      // hang over the edge. In help step 0 the hand spans y from 300 to 396 in a 360-pixel image.
      if (tx >= 0 && ty >= 0 && tx < dst.width() && ty < dst.height()) dst.blend(tx, ty, scaled.at(x, y));
    }
  }
}

}  // namespace

// Paints the lane first, then ball, arrows and finally the hand, so that the hand stays on top. A
// step other than 0 or 1 gives the spin picture.
Image makeHelpStep(int step) {
  // 0 aim: drag the ball sideways; 1 throw: swipe up; 2 spin: the ball curves.
  Image img(360, 360);
  drawHelpLane(img);
  const Image hand = icon("hand");
  if (step == 0) {
    const vec2 ball(180, 292);
    dropShadow(img, [&](vec2 p) { return sdf::circle(p, ball, 26); }, vec2(0, 4), 6, 0.35f);
    drawBall(img, ball, 26, hex(0x2F6BD6), 0.3f);
    // The arrows start 36 pixels from the ball's centre, clear of its 26-pixel radius.
    drawArrow(img, ball + vec2(-36, 0), ball + vec2(-110, 0), 14);
    drawArrow(img, ball + vec2(36, 0), ball + vec2(110, 0), 14);
    // At 96 pixels the hand is scaled by 0.75, so its fingertip lands about (20, 12) from the
    // ball's centre, which is still on the ball.
    overlay(img, hand, ball + vec2(-20, 8), 96);
  } else if (step == 1) {
    const vec2 ball(180, 250);
    dropShadow(img, [&](vec2 p) { return sdf::circle(p, ball, 24); }, vec2(0, 4), 6, 0.35f);
    drawBall(img, ball, 24, hex(0x2F6BD6), 0.3f);
    drawArrow(img, vec2(180, 330), vec2(180, 140), 18);
    overlay(img, hand, vec2(150, 262), 96);
  } else {
    // The ball's path: out to the right, hooking back into the pocket.
    std::vector<vec2> path;
    for (int i = 0; i <= 24; ++i) {
      const float t = float(i) / 24.0f;
      const float y = 320 - t * 200;
      // Starts at 0.05 across, swings out to about 0.75 a little past halfway, and returns to
      // about 0.18. `at` turns these into pixels, so the curve also tightens with distance.
      path.push_back(HelpLane::at(0.05f + 0.75f * std::sin(t * kPi * 0.9f) - 0.1f * t, y));
    }
    // Taking every second segment of the 24 leaves 12 dashes with gaps of equal steps.
    for (std::size_t i = 0; i + 1 < path.size(); i += 2) {
      fillShape(img, [&](vec2 p) { return sdf::capsule(p, path[i], path[i + 1], 4); }, [](vec2, float) { return rgb(1, 1, 1, 0.9f); });
    }
    // The ball sits on a point of the path itself, so it stays on the dashes if the curve changes.
    // Point 10 is about 0.70 across at y = 237.
    const vec2 ball = path[10];
    dropShadow(img, [&](vec2 p) { return sdf::circle(p, ball, 20); }, vec2(0, 4), 6, 0.35f);
    drawBall(img, ball, 20, hex(0x2F6BD6), 1.2f);
    drawArrow(img, vec2(92, 300), vec2(34, 300), 12);
    overlay(img, hand, vec2(96, 262), 84);
  }
  return img;
}

Image makeTerm(int index) {
  static const char* texts[] = {"STRIKE", "SPARE", "DOUBLE", "TURKEY", "GUTTER BALL"};
  // Read with the same index as `texts`, so both tables must keep the same order and length.
  static const LetterStyle styles[] = {
      {hex(0xFFF27A), hex(0xFF8A00), rgb(1, 1, 1), hex(0x7A1F00), 16, 7, true},
      {hex(0xA8F5FF), hex(0x1E88E5), rgb(1, 1, 1), hex(0x0D2A5C), 16, 7, true},
      {hex(0xC6FF9A), hex(0x1FAF3A), rgb(1, 1, 1), hex(0x0B3D16), 16, 7, true},
      {hex(0xFFD59A), hex(0xE0561B), rgb(1, 1, 1), hex(0x4A1606), 16, 7, true},
      {hex(0xE9DDFF), hex(0x8A5CD6), rgb(0.92f, 0.92f, 0.96f), hex(0x23123F), 14, 6, false},
  };
  // An index out of range falls back to the nearest end: below 0 gives STRIKE, above 4 gives
  // GUTTER BALL.
  index = std::clamp(index, 0, 4);
  // Drawn at 1024 × 384 and kept at half that: the banner is 400 pixels wide on a 540-pixel
  // screen, and each one shown stays in memory for the rest of the run.
  const Image drawn = letteredPicture(texts[index], 1024, 384, styles[index], 900, index == 4 ? 200 : 250, 192);
  // This is a second reduction, as `letteredPicture` has already worked at 2048 × 768 and halved
  // it.
  return resized(drawn, kTermWidth, kTermHeight);
}

Image makeLogo() {
  const int w = 1024, h = 512;
  Image img(w, h);
  // Pins knocked about by a ball, over the name.
  const FlatPin pins[] = {FlatPin(vec2(560, 270), 210, 0.30f), FlatPin(vec2(640, 262), 220, 0.05f),
                          FlatPin(vec2(725, 272), 200, 0.50f)};
  // All shadows go down before any pin, so no pin is darkened by its neighbour's shadow. The
  // margin of 24 covers the largest offset plus the blur, 8 + 10 = 18; a smaller one could cut the
  // shadow off.
  for (const FlatPin& pin : pins) {
    dropShadow(img, [&](vec2 p) { return pin.sdf(p); }, vec2(6, 8), 10, 0.3f, pin.bounds(24));
  }
  for (const FlatPin& pin : pins) pin.draw(img, 4);
  // Speed lines behind the ball.
  for (int i = 0; i < 3; ++i) {
    const float y = 190 + float(i) * 30;
    // The lines grow shorter and thinner downward and all end at x = 400. The ball, whose left
    // edge is at 470 - 78 = 392, is painted afterwards and covers where they meet it.
    fillShape(img, [&](vec2 p) { return sdf::capsule(p, vec2(250 + float(i) * 20, y), vec2(400, y), 7 - float(i)); },
              [](vec2, float) { return rgb(0.55f, 0.85f, 1.0f, 0.8f); });
  }
  drawBall(img, vec2(470, 210), 78, hex(0x1F4FBF), 0.3f);
  const LetterStyle style{hex(0xFFFFFF), hex(0xFFC93C), hex(0x2FD6FF), hex(0x0B1340), 18, 8, false};
  // The name must have the logo's full size, because the loop below pairs pixels one to one. Its
  // box is centred at y = 400, so it spans 325 to 475, below the feet of the pins.
  const Image name = letteredPicture("PINROVA", w, h, style, 900, 150, 400);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.blend(x, y, name.at(x, y));
  }
  // Drawn at 1024 × 512 and kept at half that: the menu shows it 360 pixels wide on a 540-pixel
  // screen, and it stays in memory for the whole run.
  return resized(img, kLogoWidth, kLogoHeight);
}

Image makeMenuBackground() {
  // Greys, tinted by the scene's colour: a glow from the top and soft beams of light.
  const int w = 540, h = 960;
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const vec2 p(float(x) / float(w), float(y) / float(h));
      // Centred at the middle, 15 percent down. Scaling y by 0.8 stretches the glow downward, and
      // at distance 0.55 it has fallen to about 37 percent.
      const float glow = std::exp(-std::pow(glm::length((p - vec2(0.5f, 0.15f)) * vec2(1.0f, 0.8f)) / 0.55f, 2.0f));
      // The beams fan out from a point above the picture, at y = -0.3. The first argument is
      // therefore positive throughout, so the angle never jumps and the beams have no seam.
      const float a = std::atan2(p.y + 0.3f, p.x - 0.5f);
      const float beams = 0.5f + 0.5f * std::sin(a * 14.0f);
      const float grain = 0.02f * noise2(float(x) * 0.7f, float(y) * 0.7f, 99);
      // The beams weigh 0.06 at the top and fade to nothing at the bottom, while 0.55 is the base
      // grey that the other terms build on.
      const float v = 0.55f + 0.4f * glow + 0.06f * beams * (1 - p.y) + grain;
      img.at(x, y) = rgb(v, v, v);
    }
  }
  // A row of faint pins along the bottom.
  for (int i = 0; i < 7; ++i) {
    const FlatPin pin(vec2(40 + float(i) * 77, 955), 150, 0);
    fillShape(img, pin.bounds(2), [&](vec2 p) { return pin.sdf(p); }, [](vec2, float) { return rgb(1, 1, 1, 0.12f); });
  }
  // Drawn at the screen's size and kept at two thirds of it: smooth light and faint shapes lose
  // nothing when scaled up, and the background stays in memory for the whole run. Not smaller:
  // within half a sprite page it would be packed, and take most of a second page.
  return resized(img, kMenuBackgroundWidth, kMenuBackgroundHeight);
}

Image makeHelpPicture() {
  // Behind the help text: a lane running into the distance and a swipe, in light greys.
  const int w = 480, h = 700;
  Image img(w, h);
  fillShape(img, [&](vec2 p) { return sdf::roundedBox(p, vec2(240, 350), vec2(236, 346), 30); },
            [](vec2, float) { return rgb(1, 1, 1); });
  const std::vector<vec2> lane = {{200, 60}, {280, 60}, {400, 690}, {80, 690}};
  fillShape(img, [&](vec2 p) { return sdf::intersect(sdf::polygon(p, lane), sdf::roundedBox(p, vec2(240, 350), vec2(236, 346), 30)); },
            [](vec2, float) { return rgb(0.86f, 0.86f, 0.9f); });
  // Runs from about (231, 527) to (381, 424), so the swipe rises to the right and flattens as it
  // goes.
  fillShape(img, [&](vec2 p) { return sdf::arc(p, vec2(420, 640), 220, 6, -2.6f, -1.75f); },
            [](vec2, float) { return rgb(0.7f, 0.7f, 0.78f); });
  return img;
}

Image makeAvatar(int index) { return avatar(index); }

Image makeEffect(const std::string& name) {
  if (name == "ballShadow") {
    Image img(128, 128);
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        const float r = glm::length(vec2(float(x) + 0.5f, float(y) + 0.5f) - vec2(64)) / 64;
        // Alpha is 0.8 in the centre, about 0.28 at half the radius and 0 from the full radius on,
        // so the corners stay clear.
        img.at(x, y) = rgb(0, 0, 0, 0.8f * std::pow(1.0f - smoothstep(0.0f, 1.0f, r), 1.5f));
      }
    }
    return img;
  }
  Image img(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const vec2 q = vec2(float(x) + 0.5f, float(y) + 0.5f) - vec2(32);
      const float r = glm::length(q) / 32;
      // The plain round glow, which is the result for names other than the two tested. At the rim
      // it is down to about 0.0025, so no edge shows.
      float a = std::exp(-r * r * 6.0f);
      if (name == "star") {
        const vec2 aq = glm::abs(q) / 32.0f;
        // Each ray is brightest on its axis, falls to about 37 percent 1.5 pixels to the side and
        // fades to nothing at its tip. The maximum joins the two into a cross.
        const float rays = std::max(std::exp(-aq.x * 22.0f) * (1 - aq.y), std::exp(-aq.y * 22.0f) * (1 - aq.x));
        // The glow is dimmed to 70 percent so that the rays stand out. The last factor brings both
        // to zero at the full radius, which keeps the corners empty.
        a = std::max(a * 0.7f, rays) * (1 - smoothstep(0.8f, 1.0f, r));
      }
      img.at(x, y) = rgb(1, 1, 1, clamp01(a));
    }
  }
  return img;
}

}  // namespace pinrova::gen

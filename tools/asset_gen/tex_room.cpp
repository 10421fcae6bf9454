// The alley around our lane: neighbouring lanes, carpet, walls and ceiling, in one atlas.

#include <vector>

#include <glm/geometric.hpp>

#include "layout.hpp"
#include "noise.hpp"
#include "rng.hpp"
#include "textures.hpp"

namespace pinrova::gen {

using namespace layout;

namespace {

using glm::vec2;

// Scales the source to the region's exact width and height, so its proportions change when the
// region's differ. Regions are half-open: x1 and y1 lie just outside.
void copyInto(Image& atlas, const Image& src, const AtlasRegion& r) {
  blit(atlas, resized(src, r.x1 - r.x0, r.y1 - r.y0), r.x0, r.y0);
}

// Copies the half-open box, so column x1 and row y1 are left out. The loop does not clamp, so the
// box must lie inside `src` and must not be inverted.
Image crop(const Image& src, int x0, int y0, int x1, int y1) {
  Image out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) out.at(x - x0, y - y0) = src.at(x, y);
  }
  return out;
}

// Fills a square tile with shapes that wrap round its edges, so tiles meet without seams.
template <class Sdf, class Paint>
void fillWrapped(Image& tile, vec2 centre, float reach, Sdf&& sdfAt, Paint&& paint) {
  const float s = float(tile.width());
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      // On a 256-pixel tile, a shape centred at x = 250 with reach 20 spills over the right edge;
      // its copy at x = -6 draws the missing part on the left.
      const vec2 c = centre + vec2(float(ox), float(oy)) * s;
      // Copies that cannot touch the tile are skipped. `reach` must cover the shape's farthest
      // point, or a needed copy is dropped and a seam appears.
      if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > s || c.y - reach > s) continue;
      fillShape(tile, PixelBox{int(c.x - reach) - 2, int(c.y - reach) - 2, int(c.x + reach) + 3, int(c.y + reach) + 3},
                [&](vec2 p) { return sdfAt(p, c); }, paint);
    }
  }
}

// The cosmic carpet of a bowling centre: neon rings, planets, squiggles and stars on deep navy.
Image carpetTile(int size) {
  Image tile(size, size);
  const int period = 6;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The noise coordinate runs from 0 to 6 across the tile and the same 6 is passed as the
      // period, so opposite edges match. Change both together.
      const float n = fbm2(float(x) / float(size) * period, float(y) / float(size) * period, 301, 3, period, period);
      const float fibre = noise2(float(x) * 0.9f, float(y) * 0.9f, 302);
      tile.at(x, y) = shade(hex(0x12143A), 1.0f + 0.12f * n + 0.06f * fibre);
    }
  }
  const Rgba colours[] = {hex(0xFF3D8B), hex(0x2FD6FF), hex(0xFFE14D), hex(0x7CFF5B), hex(0xFF8A2B), hex(0xB07CFF)};
  // The fixed seed repeats the same sequence on each run. Adding or removing a draw in one branch
  // shifts the later shapes too.
  Rng rng(303);
  const float s = float(size);
  for (int i = 0; i < 26; ++i) {
    const vec2 c(rng.rangef(0, s), rng.rangef(0, s));
    const Rgba col = colours[rng.below(6)];
    const int kind = i % 4;
    if (kind == 0) {  // ring
      const float r = rng.rangef(10, 22);
      // Taking the absolute distance and subtracting 3 leaves a band 6 pixels wide centred on
      // radius r. The reach of r + 4 covers its outer half and a soft edge.
      fillWrapped(tile, c, r + 4, [&](vec2 p, vec2 at) { return std::fabs(sdf::circle(p, at, r)) - 3.0f; },
                  [&](vec2, float) { return col; });
    } else if (kind == 1) {  // planet with a ring
      const float r = rng.rangef(8, 15);
      fillWrapped(tile, c, r * 2.2f, [&](vec2 p, vec2 at) {
        const vec2 q = p - at;
        // Stretching y by 3.2 flattens the circle of radius 2r, and the x term tilts it. The line
        // flattens too: at the middle it is about 5 / 3.2 = 1.6 pixels thick.
        const float band = std::fabs(sdf::ellipse(vec2(q.x, q.y * 3.2f + q.x * 0.9f), vec2(0), vec2(r * 2, r * 2))) - 2.5f;
        return sdf::unite(sdf::circle(p, at, r), band);
      }, [&](vec2, float) { return col; });
    } else if (kind == 2) {  // squiggle
      const float len = rng.rangef(30, 60), amp = rng.rangef(4, 8), angle = rng.rangef(0, 3.14f);
      fillWrapped(tile, c, len * 0.6f + amp + 4, [&](vec2 p, vec2 at) {
        const vec2 d(std::cos(angle), std::sin(angle));
        const vec2 q = p - at;
        const float along = glm::dot(q, d), side = glm::dot(q, vec2(-d.y, d.x));
        const float wave = side - amp * std::sin(along * 0.25f);
        // The maximum intersects the wavy band with a length limit, cutting the ends off. One wave
        // takes 2π / 0.25, about 25 pixels, so a length of 50 shows two.
        return std::max(std::fabs(wave) - 2.5f, std::fabs(along) - len * 0.5f);
      }, [&](vec2, float) { return col; });
    } else {  // star
      const float r = rng.rangef(5, 9);
      fillWrapped(tile, c, r + 2, [&](vec2 p, vec2 at) {
        const vec2 q = glm::abs(p - at);
        // Each diamond reaches r along one axis and 0.3r along the other, and the minimum joins
        // them. Multiplying by 0.3r brings the result back to roughly pixels for the edge.
        return std::min(q.x / r + q.y / (r * 0.3f), q.y / r + q.x / (r * 0.3f)) * r * 0.3f - r * 0.3f;
      }, [&](vec2, float) { return col; });
    }
  }
  return tile;
}

// One wall section, 10 units wide and floor (bottom) to ceiling (top): a dark wainscot with a
// rail, panels with grooves, and a neon stripe.
Image wallTile(int size) {
  Image tile(size, size);
  const float s = float(size);
  for (int y = 0; y < size; ++y) {
    // Image rows run downward, so the height is flipped: the last row lies just above 0 and the
    // first just below the ceiling.
    const float heightUnits = kRoomCeilingY * (1.0f - (float(y) + 0.5f) / s);
    for (int x = 0; x < size; ++x) {
      Rgba c = mix(hex(0x222955), hex(0x141935), clamp01(heightUnits / kRoomCeilingY));
      if (heightUnits < 3.0f) c = hex(0x2A1A22);  // wainscot
      if (std::fabs(heightUnits - 3.0f) < 0.12f) c = hex(0x8C6A4F);  // rail
      const float groove = std::fmod(float(x), s / 4.0f);
      if (heightUnits > 3.1f && (groove < 1.5f || groove > s / 4.0f - 1.0f)) c = shade(c, 0.7f);
      const float n = fbm2(float(x) / s * 4, float(y) / s * 4, 401, 3, 4, 0);
      c = shade(c, 1.0f + 0.05f * n);
      // The neon stripes glow over the wall round them.
      for (auto [at, col] : {std::pair{6.0f, hex(0xFF3D8B)}, std::pair{6.6f, hex(0x2FD6FF)}}) {
        // The distance is turned from room units into pixels, so the stripe's core stays about 4
        // pixels thick and its glow fades at the same rate at any tile size.
        const float dist = std::fabs(heightUnits - at) * s / kRoomCeilingY;
        c = mix(c, col, 0.5f * std::exp(-dist / 5.0f));
        if (dist < 2.0f) c = mix(col, rgb(1, 1, 1), 0.5f);
      }
      tile.at(x, y) = c;
    }
  }
  return tile;
}

Image ceilingTile(int size) {
  Image tile(size, size);
  const float s = float(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float d = sdf::roundedBox(p, vec2(s / 2), vec2(s * 0.28f, s * 0.12f), 6);
      Rgba c = shade(hex(0x17171F), 1.0f + 0.04f * noise2(p.x * 0.2f, p.y * 0.2f, 501));
      // Clamping the distance at 0 holds the glow at 0.35 up to the lamp's edge; 18 pixels out it
      // has dropped to about 0.13.
      c = mix(c, hex(0xFFE9C4), 0.35f * std::exp(-std::max(d, 0.0f) / 18.0f));
      if (d < 0) c = mix(hex(0xFFF8EC), hex(0xFFFFFF), clamp01(-d / 10));
      // Tile seams at the edges.
      if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) c = shade(c, 0.6f);
      tile.at(x, y) = c;
    }
  }
  return tile;
}

}  // namespace

Image makeRoomTexture() {
  Image atlas(kRoomSize, kRoomSize, rgb(0.05f, 0.05f, 0.06f));
  const Image& wood = laneWood();
  copyInto(atlas, crop(wood, 0, 0, kWoodLaneColumns, kWoodHeight), kRoomLane);
  copyInto(atlas, crop(wood, kGutterCol0, 0, kGutterCol1, kWoodHeight), kRoomGutter);
  copyInto(atlas, crop(wood, kCappingCol0, 0, kCappingCol1, kWoodHeight), kRoomCapping);
  copyInto(atlas, makePinTexture(), kRoomPin);
  copyInto(atlas, crop(wood, kPictureCol0, kPitRow0, kPictureCol1, kPitRow1), kRoomPit);
  copyInto(atlas, makeMaskingPicture(kRoomMasking.x1 - kRoomMasking.x0, kRoomMasking.y1 - kRoomMasking.y0, false),
           kRoomMasking);
  // The wall, carpet and ceiling tiles are built square from the region's width and copied without
  // scaling, so these three regions must be square in the layout.
  blit(atlas, wallTile(kRoomWall.x1 - kRoomWall.x0), kRoomWall.x0, kRoomWall.y0);
  blit(atlas, carpetTile(kRoomCarpet.x1 - kRoomCarpet.x0), kRoomCarpet.x0, kRoomCarpet.y0);
  blit(atlas, ceilingTile(kRoomCeiling.x1 - kRoomCeiling.x0), kRoomCeiling.x0, kRoomCeiling.y0);
  return atlas;
}

}  // namespace pinrova::gen

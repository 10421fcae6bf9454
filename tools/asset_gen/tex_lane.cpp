// The lane's wood, with its marks, and the strips of the other lane parts; the pin's paint.

#include <array>
#include <vector>

#include "layout.hpp"
#include "lettering.hpp"
#include "noise.hpp"
#include "rng.hpp"
#include "textures.hpp"

namespace pinrova::gen {

using namespace layout;

namespace {

constexpr std::uint64_t kSeed = 0x1A2E;

enum Section { Approach, Heads, Pine, Deck };

// Where each board's maple heads give way to the pine: the stepped dovetail, a V every six boards.
float dovetailZ(int board) {
  const int phase = board % 6;
  const float tooth = float(phase <= 3 ? phase : 6 - phase) / 3.0f;
  return zAtFeet(16.5f) + tooth * 2.2f;
}

Section sectionAt(int board, float z) {
  if (z < kFoulLineZ) return Approach;
  if (z >= kDeckStartZ) return Deck;
  return z < dovetailZ(board) ? Heads : Pine;
}

// Each board is glued from pieces of random length; the joints are hairlines across the board.
struct BoardPieces {
  std::vector<float> joints;  // ascending z of the butt joints
};

std::vector<BoardPieces> makePieces() {
  std::vector<BoardPieces> boards(kBoards);
  for (int b = 0; b < kBoards; ++b) {
    Rng rng(hash64(kSeed, 7, std::uint64_t(b)));
    float z = kApproachStartZ - rng.rangef(0, 9);
    while (z < kPitEdgeZ) {
      z += rng.rangef(12.0f, 30.0f);
      boards[std::size_t(b)].joints.push_back(z);
    }
  }
  return boards;
}

int pieceIndex(const BoardPieces& board, float z, float& nearestJoint) {
  int index = 0;
  nearestJoint = 1e9f;
  for (float j : board.joints) {
    if (std::fabs(j - z) < std::fabs(nearestJoint - z)) nearestJoint = j;
    if (j <= z) ++index;
  }
  return index;
}

Rgba sectionTone(Section s) {
  switch (s) {
    case Approach: return rgb(0.87f, 0.71f, 0.48f);
    case Heads: return rgb(0.91f, 0.74f, 0.50f);
    case Pine: return rgb(0.89f, 0.69f, 0.45f);
    case Deck: return rgb(0.93f, 0.78f, 0.56f);
  }
  return {};
}

// The wood itself at a point of the lane surface; `pxPerBoard` sizes the seams.
Rgba woodAt(float x, float z, const std::vector<BoardPieces>& pieces, float pxPerUnitX, float pxPerUnitZ) {
  const float across = (x + kLaneHalfWidth) / kBoardWidth;
  const int board = std::clamp(int(std::floor(across)), 0, kBoards - 1);
  const float local = across - float(board);
  const Section section = sectionAt(board, z);
  float joint;
  const int piece = pieceIndex(pieces[std::size_t(board)], z, joint);
  const std::uint64_t seed = hash64(kSeed, std::uint64_t(board), std::uint64_t(piece), std::uint64_t(section));
  // Each board keeps its tone along the lane; its pieces differ only a little.
  const float boardTone = float(hashUnit(hash64(kSeed, 11, std::uint64_t(board), std::uint64_t(section == Approach))));
  Rng rng(seed);
  Rgba tone = sectionTone(section);
  const float lightness = 0.94f + 0.10f * boardTone + rng.rangef(-0.02f, 0.02f);
  const float warmth = rng.rangef(-0.02f, 0.02f);
  tone = {tone.r * lightness + warmth, tone.g * lightness, tone.b * lightness - warmth, 1};

  // Long streaks and the fine straight grain of maple; pine gets bolder stripes.
  const float streak = fbm2(local * 2.5f + float(seed % 97), z * 0.22f, seed, 4);
  const float wobble = fbm2(local * 1.3f, z * 0.05f + float(seed % 31), seed + 1, 3);
  const float lines = std::sin(6.2831853f * (local * (section == Pine ? 4.0f : 7.0f) + 1.7f * wobble));
  const float lineStrength = section == Pine ? 0.10f : 0.045f;
  const float fine = noise2(local * 40.0f, z * 1.5f, seed + 2);
  float k = 1.0f + 0.07f * streak - lineStrength * smoothstep(0.55f, 1.0f, lines) + 0.015f * fine;
  if (section == Pine) k -= 0.05f * smoothstep(0.2f, 0.8f, fbm2(local * 3, z * 0.6f, seed + 3, 2));

  // The seam between boards and the joints across them, about a pixel wide.
  const float seamPx = std::min(local, 1.0f - local) * kBoardWidth * pxPerUnitX;
  k *= 1.0f - 0.22f * clamp01(1.2f - seamPx);
  const float jointPx = std::fabs(z - joint) * pxPerUnitZ;
  k *= 1.0f - 0.28f * clamp01(1.0f - jointPx);
  return shade(tone, k);
}

// Lane coordinates to texture pixels.
glm::vec2 toPixel(float x, float z) {
  return {(x + kLaneHalfWidth) / (2 * kLaneHalfWidth) * float(kWoodLaneColumns), woodRowOfZ(z)};
}

void drawInlay(Image& img, const std::vector<glm::vec2>& worldPoints, const Rgba& colour) {
  std::vector<glm::vec2> pts;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (auto w : worldPoints) {
    const glm::vec2 p = toPixel(w.x, w.y);
    pts.push_back(p);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  fillShape(img, PixelBox{int(minX) - 2, int(minY) - 2, int(maxX) + 3, int(maxY) + 3},
            [&](glm::vec2 p) { return sdf::polygon(p, pts); }, [&](glm::vec2, float) { return colour; });
}

void drawDot(Image& img, float x, float z, float radius, const Rgba& colour) {
  const glm::vec2 c = toPixel(x, z);
  const glm::vec2 r(radius / (2 * kLaneHalfWidth) * float(kWoodLaneColumns),
                    radius / (kWoodFarZ - kWoodNearZ) * float(kWoodHeight));
  fillShape(img, PixelBox{int(c.x - r.x) - 2, int(c.y - r.y) - 2, int(c.x + r.x) + 3, int(c.y + r.y) + 3},
            [&](glm::vec2 p) { return sdf::ellipse(p, c, r); }, [&](glm::vec2, float) { return colour; });
}

void drawLaneMarks(Image& img) {
  const Rgba inlay = rgb(0.16f, 0.09f, 0.05f, 0.92f);
  // Targeting arrows on boards 5 .. 35, the middle one furthest out.
  for (int board = 5; board <= 35; board += 5) {
    const float step = float(std::abs(board - 20)) / 5.0f;
    const float tipZ = zAtFeet(15.5f - step) + 0.7f;
    const float cx = boardCentreX(board), half = 0.55f * kBoardWidth, length = 1.5f;
    drawInlay(img, {{cx, tipZ}, {cx + half, tipZ - length}, {cx, tipZ - length + 0.32f}, {cx - half, tipZ - length}},
              inlay);
  }
  // Guide dots at 7 ft and the approach dots behind the foul line.
  for (int board : {3, 5, 8, 11, 14}) {
    for (int side : {board, 40 - board}) drawDot(img, boardCentreX(side), zAtFeet(7.0f), 0.085f, inlay);
  }
  for (float z : {kFoulLineZ - 3.0f, kFoulLineZ - 8.0f}) {
    for (int board : {3, 5, 8, 11, 14, 20, 26, 29, 32, 35, 37}) drawDot(img, boardCentreX(board), z, 0.1f, inlay);
  }
  // Range finders: two long thin marks on boards 10 and 30 further down the lane.
  for (int board : {10, 30}) {
    const float cx = boardCentreX(board), half = 0.18f * kBoardWidth;
    drawInlay(img, {{cx - half, zAtFeet(34)}, {cx + half, zAtFeet(34)}, {cx + half, zAtFeet(40)}, {cx - half, zAtFeet(40)}},
              withAlpha(inlay, 0.75f));
  }
  // The foul line, across the whole width.
  const float fz = kFoulLineZ, w = 0.05f;
  drawInlay(img, {{-kLaneHalfWidth - 1, fz - w}, {kLaneHalfWidth + 1, fz - w}, {kLaneHalfWidth + 1, fz + w},
                  {-kLaneHalfWidth - 1, fz + w}},
            rgb(0.05f, 0.04f, 0.04f));
  // Pin spots, a dark ring round a lighter middle.
  for (int pin = 0; pin < 10; ++pin) {
    float x, z;
    pinSpot(pin, x, z);
    drawDot(img, x, z, 0.2f, rgb(0.22f, 0.13f, 0.08f, 0.9f));
    drawDot(img, x, z, 0.1f, rgb(0.55f, 0.40f, 0.26f, 0.8f));
  }
  // The tail plank at the pit edge, a little darker.
  for (int y = 0; y < int(woodRowOfZ(kPitEdgeZ - 0.35f)); ++y) {
    for (int x = 0; x < kWoodLaneColumns; ++x) img.at(x, y) = shade(img.at(x, y), 0.8f);
  }
}

void drawGutterStrip(Image& img) {
  const int foulRow = int(woodRowOfZ(kFoulLineZ));
  for (int y = 0; y < kWoodHeight; ++y) {
    const float z = woodZOfRow(float(y) + 0.5f);
    for (int x = kGutterCol0; x < kGutterCol1; ++x) {
      const float across = (float(x - kGutterCol0) + 0.5f) / float(kGutterCol1 - kGutterCol0);
      Rgba c;
      if (y < foulRow) {
        // The channel, in dark composite: a satin band down the middle where balls wear it.
        const float wear = std::exp(-std::pow((across - 0.5f) / 0.18f, 2.0f));
        const float grain = fbm2(across * 6, z * 0.8f, kSeed + 40, 3);
        c = shade(rgb(0.16f, 0.17f, 0.19f), 1.0f + 0.25f * wear + 0.05f * grain);
        if (across < 0.04f || across > 0.96f) c = shade(c, 1.4f);  // the lips catch the light
      } else {
        // Beside the approach: the same maple as the approach, boards running along z.
        const float board = across * 9.0f;
        const float local = board - std::floor(board);
        const std::uint64_t s = hash64(kSeed, 90, std::uint64_t(board));
        c = shade(sectionTone(Approach), 0.95f + 0.08f * float(hashUnit(s)) + 0.05f * fbm2(local * 2, z * 0.3f, s, 3));
        if (local < 0.06f) c = shade(c, 0.8f);
      }
      img.at(x, y) = c;
    }
  }
}

void drawCappingStrip(Image& img) {
  // Dark walnut laminate with a thin bright rail near each edge.
  for (int y = 0; y < kWoodHeight; ++y) {
    const float z = woodZOfRow(float(y) + 0.5f);
    for (int x = kCappingCol0; x < kCappingCol1; ++x) {
      const float across = (float(x - kCappingCol0) + 0.5f) / float(kCappingCol1 - kCappingCol0);
      const float grain = fbm2(across * 3, z * 0.4f, kSeed + 50, 4);
      Rgba c = shade(rgb(0.20f, 0.12f, 0.09f), 1.0f + 0.12f * grain);
      if (std::fabs(across - 0.12f) < 0.04f || std::fabs(across - 0.88f) < 0.04f) c = rgb(0.75f, 0.72f, 0.68f);
      img.at(x, y) = c;
    }
  }
}

}  // namespace

// The front of the masking unit over the pins: night blue with neon swooshes and the game's name.
Image makeMaskingPicture(int w, int h, bool withName) {
  Image pic(w, h, rgb(0.07f, 0.08f, 0.20f));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float v = float(y) / float(h);
      const float n = fbm2(float(x) * 0.01f, float(y) * 0.01f, kSeed + 60, 3);
      pic.at(x, y) = mix(rgb(0.10f, 0.10f, 0.28f), rgb(0.04f, 0.04f, 0.12f), v * 0.8f + 0.1f * n);
    }
  }
  // Two swooshes, magenta and cyan, across the whole width.
  const float fw = float(w), fh = float(h);
  auto swoosh = [&](float base, float amp, float phase, float width, Rgba colour) {
    fillShape(pic, [&](glm::vec2 p) {
      const float t = p.x / fw;
      const float centre = fh * (base + amp * std::sin(6.2831853f * (t * 1.5f + phase)));
      return std::fabs(p.y - centre) - width * (0.4f + 0.6f * std::sin(3.14159f * t));
    }, [&](glm::vec2, float d) { return withAlpha(colour, colour.a * clamp01(-d / 3.0f + 0.3f)); });
  };
  swoosh(0.72f, 0.10f, 0.1f, 7.0f, rgb(1.0f, 0.24f, 0.55f, 0.9f));
  swoosh(0.80f, 0.08f, 0.35f, 4.0f, rgb(0.2f, 0.85f, 1.0f, 0.9f));
  // Stars.
  Rng rng(kSeed + 61);
  for (int i = 0; i < 70; ++i) {
    const glm::vec2 c(rng.rangef(0, fw), rng.rangef(4, fh * 0.55f));
    const float r = rng.rangef(0.6f, 1.8f);
    fillShape(pic, PixelBox{int(c.x) - 4, int(c.y) - 4, int(c.x) + 5, int(c.y) + 5},
              [&](glm::vec2 p) { return sdf::circle(p, c, r); }, [&](glm::vec2, float) { return rgb(1, 1, 0.9f, 0.8f); });
  }
  // The name, in the middle.
  const auto font = withName ? findBoldFont() : std::filesystem::path();
  if (!font.empty()) {
    const Mask mask = letter(font, "PINROVA", w, h, fw / 2, fh * 0.40f, fw * 0.42f, fh * 0.42f, 0.18f, 0.06f);
    const std::vector<float> dist = distanceToInk(mask);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float d = dist[std::size_t(y) * w + x];
        const float glow = std::exp(-d / 6.0f) * 0.6f;
        if (glow > 0.01f) pic.blend(x, y, rgb(1.0f, 0.35f, 0.65f), glow);
        const float ink = mask.at(x, y);
        if (ink > 0) pic.blend(x, y, mix(rgb(1, 1, 1), rgb(1.0f, 0.85f, 0.95f), float(y) / fh), ink);
      }
    }
  }
  // Trim lines at the top and bottom edges.
  for (int x = 0; x < w; ++x) {
    for (int y : {0, 1, 2, h - 3, h - 2, h - 1}) pic.at(x, y) = rgb(0.55f, 0.55f, 0.62f);
  }
  return pic;
}

namespace {

void drawPictureStrip(Image& img) {
  // The masking picture, transposed: its x runs down the rows, its y across the columns. Drawn at
  // twice the rows it gets, so the front keeps its proportions, then halved along its length.
  const Image masking = makeMaskingPicture(2 * (kMaskingRow1 - kMaskingRow0), kPictureCol1 - kPictureCol0, true);
  for (int r = kMaskingRow0; r < kMaskingRow1; ++r) {
    const int x = 2 * (r - kMaskingRow0);
    for (int c = kPictureCol0; c < kPictureCol1; ++c) {
      img.at(c, r) = mix(masking.at(x, c - kPictureCol0), masking.at(x + 1, c - kPictureCol0), 0.5f);
    }
  }
  // Pit curtain and floor: nearly black, with soft vertical folds.
  for (int r = kPitRow0; r < kPitRow1; ++r) {
    for (int c = kPictureCol0; c < kPictureCol1; ++c) {
      const float fold = 0.5f + 0.5f * std::sin(float(c - kPictureCol0) * 0.25f);
      img.at(c, r) = shade(rgb(0.05f, 0.05f, 0.06f), 0.8f + 0.4f * fold);
    }
  }
  // Inside of the hood: flat dark grey.
  for (int r = kHoodRow0; r < kHoodRow1; ++r) {
    for (int c = kPictureCol0; c < kPictureCol1; ++c) {
      img.at(c, r) = shade(rgb(0.10f, 0.10f, 0.12f), 1.0f + 0.05f * noise2(float(c) * 0.1f, float(r) * 0.1f, kSeed + 70));
    }
  }
}

}  // namespace

Image makeLaneWood() {
  Image img(kWoodWidth, kWoodHeight, rgb(0.08f, 0.08f, 0.09f));
  const auto pieces = makePieces();
  const float pxPerUnitX = float(kWoodLaneColumns) / (2 * kLaneHalfWidth);
  const float pxPerUnitZ = float(kWoodHeight) / (kWoodFarZ - kWoodNearZ);
  for (int y = 0; y < kWoodHeight; ++y) {
    const float z = woodZOfRow(float(y) + 0.5f);
    for (int x = 0; x < kWoodLaneColumns; ++x) {
      const float lx = -kLaneHalfWidth + (float(x) + 0.5f) / pxPerUnitX;
      img.at(x, y) = woodAt(lx, z, pieces, pxPerUnitX, pxPerUnitZ);
    }
  }
  // The joint where the deck meets the lane.
  for (int x = 0; x < kWoodLaneColumns; ++x) {
    const int y = int(woodRowOfZ(kDeckStartZ));
    img.at(x, y) = shade(img.at(x, y), 0.7f);
  }
  drawLaneMarks(img);
  drawGutterStrip(img);
  drawCappingStrip(img);
  drawPictureStrip(img);
  return img;
}

const Image& laneWood() {
  static const Image wood = makeLaneWood();
  return wood;
}

Image makePinTexture() {
  // Rows follow the pin's height: row 0 is the top (15 in), the last row the base.
  const int w = 256, h = 512;
  Image img(w, h);
  const float pinHeight = 15.0f;
  for (int y = 0; y < h; ++y) {
    const float inches = pinHeight * (1.0f - (float(y) + 0.5f) / float(h));
    for (int x = 0; x < w; ++x) {
      const float u = (float(x) + 0.5f) / float(w);
      // Warm white plastic with a faint mottle.
      Rgba c = shade(rgb(0.96f, 0.95f, 0.92f), 1.0f + 0.015f * fbm2(u * 8, inches * 0.6f, kSeed + 80, 3, 8, 0));
      // Two red bands round the neck, with soft edges a pixel wide.
      const float pxPerInch = float(h) / pinHeight;
      for (auto [lo, hi] : {std::array<float, 2>{9.05f, 9.45f}, std::array<float, 2>{10.35f, 10.75f}}) {
        const float inside = std::min(inches - lo, hi - inches) * pxPerInch;
        c = mix(c, rgb(0.80f, 0.06f, 0.12f), clamp01(inside + 0.5f));
      }
      img.at(x, y) = c;
    }
  }
  // A small red crown between the bands at the front (u = 0.5 faces -z when the pin stands).
  const float bandMid = 9.9f;
  const glm::vec2 c(w * 0.5f, float(h) * (1.0f - bandMid / pinHeight));
  const float s = 9.0f;
  const std::vector<glm::vec2> crown = {{c.x - s, c.y + 4}, {c.x - s, c.y - 4},  {c.x - s * 0.5f, c.y},
                                        {c.x, c.y - 6},    {c.x + s * 0.5f, c.y}, {c.x + s, c.y - 4},
                                        {c.x + s, c.y + 4}};
  fillShape(img, PixelBox{int(c.x - s) - 3, int(c.y) - 9, int(c.x + s) + 4, int(c.y) + 7},
            [&](glm::vec2 p) { return sdf::polygon(p, crown); }, [](glm::vec2, float) { return rgb(0.80f, 0.06f, 0.12f); });
  return img;
}

}  // namespace pinrova::gen

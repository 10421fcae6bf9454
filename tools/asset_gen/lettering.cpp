/*
 * Sets one line of text as a coverage mask and turns masks into distances from their ink. letter()
 * opens the font and calls draw() three times, twice to measure and once to paint, then returns
 * the mask. distanceToInk() takes a mask and runs distance1d() down the columns and then along the
 * rows, the second pass building on the first. No state is kept between calls, as the FreeType
 * handles live in a local Glyphs.
 */
#include "lettering.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace pinrova::gen {

std::filesystem::path findBoldFont() {
  const std::filesystem::path usual = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::error_code ec;
  if (std::filesystem::is_regular_file(usual, ec)) return usual;
  // Other distributions file it elsewhere: look under the usual roots.
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    // A root that is missing or cannot be read sets ec instead of throwing, which ends this walk
    // and lets the search go on to the next root.
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename() == "DejaVuSans-Bold.ttf") return it->path();
    }
    ec.clear();
  }
  return {};
}

namespace {

struct Glyphs {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library, so it is released first; either may be null when opening
  // failed part way.
  ~Glyphs() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Draws the text at `pixelSize` with its pen starting at (penX, baseline); adds into `mask` if
// given and returns the ink's bounding box.
struct Box {
  // Starts inside out, so the first glyph with ink sets all four sides. Text without ink leaves x1
  // below x0.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
};

Box draw(FT_Face face, const std::string& text, int pixelSize, float shear, float tracking, float penX,
         float baseline, Mask* mask) {
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  // 16.16 fixed point: a shear of 0.25 becomes 16384, moving a point 8 pixels above the baseline 2
  // to the right.
  FT_Matrix matrix{0x10000, FT_Fixed(std::lround(shear * 65536.0)), 0, 0x10000};
  FT_Set_Transform(face, &matrix, nullptr);
  Box box;
  FT_UInt previous = 0;
  float pen = penX;
  for (char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(static_cast<unsigned char>(ch)));
    if (previous && index) {
      FT_Vector kern;
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0) pen += float(kern.x) / 64.0f;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    const float left = std::floor(pen) + float(slot->bitmap_left);
    // bitmap_top counts upward from the baseline while mask rows count downward, hence the
    // subtraction.
    const float top = std::floor(baseline) - float(slot->bitmap_top);
    if (bmp.width > 0 && bmp.rows > 0) {
      box.x0 = std::min(box.x0, left);
      box.y0 = std::min(box.y0, top);
      box.x1 = std::max(box.x1, left + float(bmp.width));
      box.y1 = std::max(box.y1, top + float(bmp.rows));
    }
    if (mask) {
      for (unsigned r = 0; r < bmp.rows; ++r) {
        for (unsigned c = 0; c < bmp.width; ++c) {
          const int x = int(left) + int(c), y = int(top) + int(r);
          if (x < 0 || y < 0 || x >= mask->width || y >= mask->height) continue;
          float& v = mask->values[std::size_t(y) * mask->width + x];
          // Neighbouring glyphs may overlap, so coverage adds up and stops at 1: 0.7 and 0.6 give
          // 1.
          v = std::min(1.0f, v + float(bmp.buffer[r * unsigned(bmp.pitch) + c]) / 255.0f);
        }
      }
    }
    pen += float(slot->advance.x) / 64.0f + tracking * float(pixelSize);
    previous = index;
  }
  return box;
}

}  // namespace

Mask letter(const std::filesystem::path& font, const std::string& text, int width, int height, float centreX,
            float centreY, float boxWidth, float boxHeight, float shear, float tracking) {
  Mask mask{width, height, std::vector<float>(std::size_t(width) * height, 0.0f)};
  Glyphs g;
  if (FT_Init_FreeType(&g.library) != 0 || FT_New_Face(g.library, font.c_str(), 0, &g.face) != 0) {
    std::fprintf(stderr, "asset_gen: cannot read the font %s\n", font.c_str());
    return mask;
  }
  // Measure at a reference size, then scale to fit the box.
  const int reference = 200;
  const Box measured = draw(g.face, text, reference, shear, tracking, 0, 0, nullptr);
  // The tighter side decides: ink of 800 × 150 in a box of 400 × 100 gives min(0.5, 0.67), so size
  // 100.
  const float scale = std::min(boxWidth / (measured.x1 - measured.x0), boxHeight / (measured.y1 - measured.y0));
  const int size = std::max(4, int(std::floor(float(reference) * scale)));
  // Measured again at the final size, because rounding to whole pixels keeps the ink from scaling
  // exactly; the centring below relies on this box.
  const Box fitted = draw(g.face, text, size, shear, tracking, 0, 0, nullptr);
  const float penX = centreX - 0.5f * (fitted.x0 + fitted.x1);
  const float baseline = centreY - 0.5f * (fitted.y0 + fitted.y1);
  draw(g.face, text, size, shear, tracking, penX, baseline, &mask);
  return mask;
}

namespace {

// One-dimensional squared distance transform of a sampled function: the lower envelope of the
// parabolas rooted at each sample.
void distance1d(const double* f, int n, double* out, std::vector<int>& v, std::vector<double>& z) {
  v.assign(std::size_t(n), 0);
  z.assign(std::size_t(n) + 1, 0.0);
  const double inf = std::numeric_limits<double>::infinity();
  // Where the parabolas rooted at q and p cross; q takes over to the right of it. With f = 0 at
  // both 0 and 3 that is 9 / 6 = 1.5.
  auto meet = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p); };
  int k = 0;
  z[0] = -inf;
  z[1] = inf;
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[std::size_t(k)]);
    // A crossing at or before the last parabola's start means that parabola is nowhere lowest, so
    // it is dropped. z[0] = -inf stops this before k falls below 0.
    while (s <= z[std::size_t(k)]) {
      --k;
      s = meet(q, v[std::size_t(k)]);
    }
    ++k;
    v[std::size_t(k)] = q;
    z[std::size_t(k)] = s;
    z[std::size_t(k) + 1] = inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[std::size_t(k) + 1] < double(q)) ++k;
    const int p = v[std::size_t(k)];
    out[q] = double(q - p) * (q - p) + f[p];
  }
}

}  // namespace

std::vector<float> distanceToInk(const Mask& mask) {
  // Finite on purpose: infinities would make meet() subtract inf from inf and give NaN. A mask
  // without ink yields 1e10 everywhere.
  const double far = 1e20;
  const int w = mask.width, h = mask.height;
  std::vector<double> grid(std::size_t(w) * h);
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = mask.values[i] >= 0.5f ? 0.0 : far;
  std::vector<double> line(std::size_t(std::max(w, h))), result(std::size_t(std::max(w, h)));
  std::vector<int> v;
  std::vector<double> z;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) line[std::size_t(y)] = grid[std::size_t(y) * w + x];
    distance1d(line.data(), h, result.data(), v, z);
    // Kept squared for the row pass: ink 4 rows and 3 columns away gives 16 here, then 16 + 9 =
    // 25, and the root is 5.
    for (int y = 0; y < h; ++y) grid[std::size_t(y) * w + x] = result[std::size_t(y)];
  }
  std::vector<float> distances(grid.size());
  for (int y = 0; y < h; ++y) {
    distance1d(&grid[std::size_t(y) * w], w, result.data(), v, z);
    for (int x = 0; x < w; ++x) distances[std::size_t(y) * w + x] = float(std::sqrt(result[std::size_t(x)]));
  }
  return distances;
}

}  // namespace pinrova::gen

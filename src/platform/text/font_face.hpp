#pragma once
// One font file, opened twice over: by HarfBuzz for shaping (in font units, so layout does not
// depend on the pixel size) and by FreeType for rasterising glyphs into the atlas.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace pinrova {

class FontFace {
 public:
  // Opens `file`; logs one line and returns null when it cannot be read as a font.
  // `id` is the face's number in its library (small, used in atlas keys).
  static std::unique_ptr<FontFace> load(FT_LibraryRec_* library, const std::filesystem::path& file, int id);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int id() const { return id_; }
  const std::filesystem::path& file() const { return file_; }

  // Vertical metrics in ems (1 em = the font size): ascender above the baseline (positive),
  // descender below it (negative), and the distance from one baseline to the next.
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }
  float lineHeight() const { return lineHeight_; }

  bool hasCodePoint(char32_t codePoint) const;

  // Font units per em; shaped positions are divided by it to get ems.
  float unitsPerEm() const { return unitsPerEm_; }
  hb_font_t* shapingFont() const { return hbFont_; }
  FT_FaceRec_* rasterFace() const { return ftFace_; }

 private:
  FontFace() = default;

  int id_ = 0;
  std::filesystem::path file_;
  FT_FaceRec_* ftFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
  float unitsPerEm_ = 1000.0f;
  float ascender_ = 0.8f;
  float descender_ = -0.2f;
  float lineHeight_ = 1.2f;
};

}  // namespace pinrova

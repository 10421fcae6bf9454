/*
 * Opens one font file in FreeType and again in HarfBuzz, and derives the line metrics in ems from
 * FreeType's header values. load() builds the object step by step; a failure part-way returns null
 * and leaves the destructor to release what was already opened.
 */
#include "platform/text/font_face.hpp"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "platform/core/log.hpp"

namespace pinrova {

std::unique_ptr<FontFace> FontFace::load(FT_LibraryRec_* library, const std::filesystem::path& file, int id) {
  std::unique_ptr<FontFace> face(new FontFace());
  face->id_ = id;
  face->file_ = file;

  const std::string name = file.string();
  if (FT_New_Face(library, name.c_str(), 0, &face->ftFace_) != 0 || !face->ftFace_) {
    // Keeps the destructor from releasing a face that was not opened.
    face->ftFace_ = nullptr;
    log::error("Font '{}' could not be opened by FreeType; skipped", log::printable(name));
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face->ftFace_) || face->ftFace_->units_per_EM == 0) {
    log::error("Font '{}' is not a scalable font; skipped", log::printable(name));
    return nullptr;
  }

  hb_blob_t* blob = hb_blob_create_from_file_or_fail(name.c_str());
  if (!blob) {
    log::error("Font '{}' could not be read for shaping; skipped", log::printable(name));
    return nullptr;
  }
  hb_face_t* hbFace = hb_face_create(blob, 0);
  // HarfBuzz counts references: the face keeps the blob and the font keeps the face, so both local
  // references can go at once.
  hb_blob_destroy(blob);
  face->hbFont_ = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  const int upem = static_cast<int>(face->ftFace_->units_per_EM);
  hb_font_set_scale(face->hbFont_, upem, upem);

  const FT_FaceRec_& ft = *face->ftFace_;
  face->unitsPerEm_ = static_cast<float>(upem);
  face->ascender_ = static_cast<float>(ft.ascender) / face->unitsPerEm_;
  // Usually negative, hence the subtraction below: with 1000 units per em, ascender 900, descender
  // -300 and height 1000, the line height is max(1.0, 1.2) = 1.2.
  face->descender_ = static_cast<float>(ft.descender) / face->unitsPerEm_;
  // Some fonts leave the line height below ascender + descender; never let lines overlap.
  face->lineHeight_ = std::max(static_cast<float>(ft.height) / face->unitsPerEm_, face->ascender_ - face->descender_);
  return face;
}

FontFace::~FontFace() {
  if (hbFont_) hb_font_destroy(hbFont_);
  if (ftFace_) FT_Done_Face(ftFace_);
}

bool FontFace::hasCodePoint(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(hbFont_, codePoint, &glyph) != 0;
}

}  // namespace pinrova

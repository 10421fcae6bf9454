#include "platform/text/text_shaper.hpp"

#include <hb.h>

#include <memory>

#include "platform/core/log.hpp"
#include "platform/text/font_face.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/utf8_decode.hpp"

namespace pinrova {

namespace {

enum class BidiType : std::uint8_t;

// Working lists of one shaping, kept between calls (per thread): a text laid out again when it
// changes, such as a score, then allocates nothing once they have grown to its size.
struct Scratch {
  DecodedText decoded;
  std::vector<hb_script_t> scripts;
  std::vector<std::uint8_t> levels;
  std::vector<const FontFace*> faces;
  std::vector<std::uint8_t> inherited;
  std::vector<BidiType> types;
  std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer{hb_buffer_create(), &hb_buffer_destroy};
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// [SECTION] Cleaning the text

void cleanText(std::string_view utf8, DecodedText& decoded, std::u32string& text) {
  decodeUtf8(utf8, decoded);
  if (decoded.invalidSequences > 0) {
    // The decoded form goes in the log: the bad bytes themselves would break it.
    const std::u32string_view head = std::u32string_view(decoded.codePoints).substr(0, 60);
    log::error("Text '{}' has {} invalid UTF-8 sequence(s) (first at byte {}); shown as U+FFFD",
               log::printable(encodeUtf8(head), 60), decoded.invalidSequences, decoded.firstInvalidByte);
  }
  text.clear();
  text.reserve(decoded.codePoints.size());
  for (char32_t c : decoded.codePoints) {
    if (c == U'\t') {
      text.push_back(U' ');
    } else if (c == U'\n' || !(c < 0x20 || (c >= 0x7F && c < 0xA0))) {
      text.push_back(c);
    }
  }
}

// [SECTION] Bidirectional levels
// A small part of the Unicode bidirectional algorithm, enough for the game's texts: strong
// letters by script, numbers (which read left to right even inside Urdu, with a separator
// between two digits kept in the number), marks that follow their base, and neutrals (spaces,
// punctuation) that take the direction around them or else the paragraph's. No explicit
// embeddings.

enum class BidiType : std::uint8_t { L, R, Number, Mark, Neutral };

bool isDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool isNumberSeparator(char32_t c) {
  return c == U'-' || c == U'+' || c == U'.' || c == U',' || c == U'/' || c == U':' || c == 0x066B || c == 0x066C;
}

BidiType bidiType(char32_t c, hb_script_t script) {
  if (isDigit(c)) return BidiType::Number;
  if (c == 0x200E) return BidiType::L;                  // left-to-right mark
  if (c == 0x200F || c == 0x061C) return BidiType::R;   // right-to-left and Arabic letter marks
  if (script == HB_SCRIPT_INHERITED) return BidiType::Mark;
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_UNKNOWN) return BidiType::Neutral;
  return hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL ? BidiType::R : BidiType::L;
}

// Fills `levels` for text[begin, end) and returns the paragraph's level.
std::uint8_t resolveLevels(const std::u32string& text, const std::vector<hb_script_t>& scripts, std::uint32_t begin,
                           std::uint32_t end, std::vector<std::uint8_t>& levels, std::vector<BidiType>& types) {
  types.assign(end - begin, BidiType::Neutral);
  for (std::uint32_t i = begin; i < end; ++i) types[i - begin] = bidiType(text[i], scripts[i]);
  const std::size_t n = types.size();

  std::uint8_t paragraphLevel = 0;
  for (BidiType t : types) {
    if (t == BidiType::L || t == BidiType::R) {
      paragraphLevel = t == BidiType::R ? 1 : 0;
      break;
    }
  }
  const BidiType paragraphType = paragraphLevel ? BidiType::R : BidiType::L;

  // Marks take the type of what they sit on.
  for (std::size_t i = 0; i < n; ++i) {
    if (types[i] == BidiType::Mark) types[i] = i > 0 ? types[i - 1] : paragraphType;
  }
  // "5-6": one separator between two numbers belongs to the number.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (types[i] == BidiType::Neutral && types[i - 1] == BidiType::Number && types[i + 1] == BidiType::Number &&
        isNumberSeparator(text[begin + i])) {
      types[i] = BidiType::Number;
    }
  }
  // A number after left-to-right letters is part of that left-to-right text.
  BidiType lastStrong = paragraphType;
  for (std::size_t i = 0; i < n; ++i) {
    if (types[i] == BidiType::L || types[i] == BidiType::R) lastStrong = types[i];
    if (types[i] == BidiType::Number && lastStrong == BidiType::L) types[i] = BidiType::L;
  }
  // Neutrals between two runs of one direction take it, else the paragraph's. Numbers count as
  // right to left here.
  auto strongOf = [](BidiType t) { return t == BidiType::Number ? BidiType::R : t; };
  for (std::size_t i = 0; i < n;) {
    if (types[i] != BidiType::Neutral) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && types[j] == BidiType::Neutral) ++j;
    const BidiType before = i > 0 ? strongOf(types[i - 1]) : paragraphType;
    const BidiType after = j < n ? strongOf(types[j]) : paragraphType;
    const BidiType resolved = before == after ? before : paragraphType;
    for (std::size_t k = i; k < j; ++k) types[k] = resolved;
    i = j;
  }

  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t level = 0;
    switch (types[i]) {
      case BidiType::L: level = paragraphLevel ? 2 : 0; break;
      case BidiType::R: level = 1; break;
      default: level = 2; break;  // numbers
    }
    levels[begin + i] = level;
  }
  return paragraphLevel;
}

// [SECTION] Fonts and runs

bool isRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

FontRole roleOf(hb_script_t script) {
  if (script == HB_SCRIPT_DEVANAGARI) return FontRole::Devanagari;
  if (script == HB_SCRIPT_ARABIC) return FontRole::Arabic;
  return FontRole::Latin;
}

// Spaces, digits and punctuation are set in the font of the script around them.
void inheritScripts(std::vector<hb_script_t>& scripts, std::uint32_t begin, std::uint32_t end) {
  hb_script_t current = HB_SCRIPT_INVALID;
  for (std::uint32_t i = begin; i < end; ++i) {
    if (isRealScript(scripts[i])) {
      current = scripts[i];
      break;
    }
  }
  if (current == HB_SCRIPT_INVALID) current = HB_SCRIPT_LATIN;
  for (std::uint32_t i = begin; i < end; ++i) {
    if (isRealScript(scripts[i])) current = scripts[i];
    scripts[i] = current;
  }
}

void shapeRun(const std::u32string& text, ShapedRun& run, hb_buffer_t* buffer, ShapedText& out) {
  hb_buffer_clear_contents(buffer);
  // The whole text goes in as context, so clusters are indices into it and joining at the
  // edges of the run is right.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                      run.begin, static_cast<int>(run.end - run.begin));
  hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(run.face->shapingFont(), buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  const float perUnit = 1.0f / run.face->unitsPerEm();
  run.firstGlyph = static_cast<std::uint32_t>(out.glyphs.size());
  run.glyphCount = count;
  for (unsigned g = 0; g < count; ++g) {
    ShapedGlyph glyph;
    glyph.glyphIndex = infos[g].codepoint;
    glyph.cluster = infos[g].cluster;
    glyph.advance = static_cast<float>(positions[g].x_advance) * perUnit;
    glyph.offsetX = static_cast<float>(positions[g].x_offset) * perUnit;
    glyph.offsetY = static_cast<float>(positions[g].y_offset) * perUnit;
    out.glyphs.push_back(glyph);
    out.clusterAdvance[glyph.cluster] += glyph.advance;
    out.clusterStart[glyph.cluster] = 1;
  }
  out.clusterStart[run.begin] = 1;
}

}  // namespace

ShapedText shapeText(const FontLibrary& fonts, std::string_view utf8, bool bold) {
  ShapedText out;
  shapeText(fonts, utf8, bold, out);
  return out;
}

void shapeText(const FontLibrary& fonts, std::string_view utf8, bool bold, ShapedText& out) {
  Scratch& work = scratch();
  cleanText(utf8, work.decoded, out.text);
  out.glyphs.clear();
  out.runs.clear();
  out.paragraphs.clear();
  const std::u32string& text = out.text;
  const auto length = static_cast<std::uint32_t>(text.size());
  out.clusterAdvance.assign(length, 0.0f);
  out.clusterStart.assign(length, 0);
  out.baseFace = fonts.face(FontRole::Latin, bold);

  for (std::uint32_t begin = 0;;) {
    std::uint32_t end = begin;
    while (end < length && text[end] != U'\n') ++end;
    out.paragraphs.push_back({begin, end, 0});
    if (end == length) break;
    begin = end + 1;
  }

  if (fonts.empty()) {
    for (ShapedParagraph& p : out.paragraphs) {
      if (p.end > p.begin) out.runs.push_back({p.begin, p.end, 0, nullptr, 0, 0});
      for (std::uint32_t i = p.begin; i < p.end; ++i) {
        out.clusterAdvance[i] = kFallbackAdvanceEm;
        out.clusterStart[i] = 1;
      }
    }
    return;
  }

  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t>& scripts = work.scripts;
  scripts.resize(length);
  for (std::uint32_t i = 0; i < length; ++i) scripts[i] = hb_unicode_script(unicode, text[i]);
  std::vector<std::uint8_t>& levels = work.levels;
  levels.assign(length, 0);
  std::vector<const FontFace*>& faces = work.faces;
  faces.assign(length, nullptr);

  hb_buffer_t* buffer = work.buffer.get();
  for (ShapedParagraph& paragraph : out.paragraphs) {
    if (paragraph.end == paragraph.begin) continue;
    paragraph.level = resolveLevels(text, scripts, paragraph.begin, paragraph.end, levels, work.types);
    // Marks and joiners stay in the font of the letter they belong to.
    std::vector<std::uint8_t>& inherited = work.inherited;
    inherited.assign(paragraph.end - paragraph.begin, 0);
    for (std::uint32_t i = paragraph.begin; i < paragraph.end; ++i) {
      inherited[i - paragraph.begin] = scripts[i] == HB_SCRIPT_INHERITED;
    }
    inheritScripts(scripts, paragraph.begin, paragraph.end);
    for (std::uint32_t i = paragraph.begin; i < paragraph.end; ++i) {
      const bool followsBase = inherited[i - paragraph.begin] && i > paragraph.begin;
      faces[i] = followsBase ? faces[i - 1] : fonts.faceFor(text[i], roleOf(scripts[i]), bold);
    }

    for (std::uint32_t i = paragraph.begin; i < paragraph.end;) {
      std::uint32_t j = i + 1;
      while (j < paragraph.end && levels[j] == levels[i] && faces[j] == faces[i] && scripts[j] == scripts[i]) ++j;
      ShapedRun run{i, j, levels[i], faces[i], 0, 0};
      shapeRun(text, run, buffer, out);
      out.runs.push_back(run);
      i = j;
    }
  }
}

}  // namespace pinrova

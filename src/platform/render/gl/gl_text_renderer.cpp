/*
 * Turns interface texts into glyph quads for a batch and keeps the glyph atlas's GL texture up to
 * date. Each text's layout is cached by instance id, so a text that has not changed only has its
 * stored quads placed and coloured again. A frame starts with beginFrame, then appends its texts;
 * glyphTexture comes after them, because laying out a text can change the atlas it uploads.
 */
#include "platform/render/gl/gl_text_renderer.hpp"

#include <algorithm>

#include "platform/render/ui_batch.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

namespace {
// Entries of texts not drawn for this many frames are dropped (destroyed or long hidden).
constexpr std::uint64_t kForgetAfterFrames = 600;
}  // namespace

GlTextRenderer::GlTextRenderer(const FontLibrary& fonts)
    : atlas_(GlyphAtlas::kDefaultSize, GlyphAtlas::kDefaultSize, GlyphAtlas::kDefaultLargestSize), layouter_(fonts, atlas_) {
  entries_.reserve(kPooledTexts);
  // Layouts reserved up front and handed to new entries, so a text appearing mid-game can reuse
  // their buffers.
  spareLayouts_.resize(kPooledTexts);
  for (TextLayout& layout : spareLayouts_) {
    layout.glyphs.reserve(kPooledGlyphs);
    layout.lines.reserve(kPooledLines);
  }
}

GlTextRenderer::~GlTextRenderer() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlTextRenderer::beginFrame() {
  ++frame_;
  atlas_.beginFrame();
  // The sweep runs every 600 frames, so an entry goes 601 to 1200 frames after its last use: one
  // last drawn in frame 599 goes at 1200, one drawn in 600 stays until 1800. Compacting in place
  // keeps the id order entryFor searches by.
  if (frame_ % kForgetAfterFrames == 0) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (frame_ - entries_[i].lastFrame > kForgetAfterFrames) {
        spareLayouts_.push_back(std::move(entries_[i].layout));
      } else {
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
      }
    }
    entries_.resize(kept);
  }
}

// Binary search by id; a miss inserts at the position found, keeping the order. The insertion can
// move other entries, so use the reference before the next call.
GlTextRenderer::Entry& GlTextRenderer::entryFor(InstanceId id) {
  const auto at =
      std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, InstanceId key) { return e.id < key; });
  if (at != entries_.end() && at->id == id) return *at;
  Entry entry;
  entry.id = id;
  if (!spareLayouts_.empty()) {
    entry.layout = std::move(spareLayouts_.back());
    spareLayouts_.pop_back();
  }
  return *entries_.insert(at, std::move(entry));
}

glm::vec2 GlTextRenderer::appendText(const Text& text, const Rect& pixelRect, float pixelsPerUnit, glm::vec4 color,
                                     UiBatch& batch) {
  if (pixelsPerUnit <= 0.0f) return pixelRect.min;
  const glm::vec2 box = pixelRect.size / pixelsPerUnit;
  Entry& e = entryFor(text.instanceId());
  e.lastFrame = frame_;
  // Position and colour are not compared, so a moving or fading text keeps its layout.
  const bool changed = e.revision != text.revision() || e.box != box || e.pixelsPerUnit != pixelsPerUnit;
  // Fitting a best-fit text measures it at every size it may take: only when the text changed.
  const int fontSize = changed ? text.fittedFontSize() : e.fontSize;
  if (changed || e.fontSize != fontSize || layouter_.isStale(e.layout)) {
    TextLayoutOptions options;
    options.pixelsPerUnit = pixelsPerUnit;
    layouter_.layoutText(text.text(), static_cast<float>(fontSize), box.x, text.alignment(), box, options, e.layout);
    e.revision = text.revision();
    e.box = box;
    e.pixelsPerUnit = pixelsPerUnit;
    e.fontSize = fontSize;
    ++layouts_;
  }
  for (const PositionedGlyph& g : e.layout.glyphs) {
    // Quads are stored in interface units relative to the rectangle's corner: at 1.5 pixels per
    // unit, an offset of 10 lands 15 pixels from it.
    batch.addGlyph(pixelRect.min + g.quadMin * pixelsPerUnit, pixelRect.min + g.quadMax * pixelsPerUnit,
                   {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y}, color);
  }
  return pixelRect.min + e.layout.caret * pixelsPerUnit;
}

std::uint32_t GlTextRenderer::glyphTexture() {
  if (!texture_ || textureSize_ != glm::ivec2(atlas_.width(), atlas_.height())) {
    // First use, or the atlas grew.
    if (!texture_) glGenTextures(1, &texture_);
    textureSize_ = {atlas_.width(), atlas_.height()};
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), atlas_.height(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas_.markUploaded();
  } else if (atlas_.dirty()) {
    // Only the rows that changed go up.
    const AtlasRect r = atlas_.dirtyRect();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Source rows are as wide as the atlas, not the changed rectangle.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas_.width());
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.pixels().data() + static_cast<std::size_t>(r.y) * static_cast<std::size_t>(atlas_.width()) +
                        static_cast<std::size_t>(r.x));
    // This is context-wide state; left set, it would skew later uploads of other widths.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    atlas_.markUploaded();
  }
  return texture_;
}

}  // namespace pinrova

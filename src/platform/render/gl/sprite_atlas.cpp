/*
 * Packs small images into shared texture pages, filling each page in horizontal shelves from one
 * edge, and gives images too big for that a texture of their own. A request by name is answered
 * from the sprites already placed, then from pictures read ahead, then from the image file, and
 * the outcome is kept under the name so later requests are a map lookup. Borders are read before
 * any sprite is added, because they are attached at that moment. Construction, placing and
 * destruction all make GL calls, so they need the same current context.
 */
#include "platform/render/gl/sprite_atlas.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/assets/generated_assets.hpp"
#include "platform/core/log.hpp"

namespace pinrova {

namespace {
constexpr int kMargin = 4;

// The image with `kMargin` pixels of its own edge repeated around it.
RgbaImage withMargin(const RgbaImage& image) {
  RgbaImage out;
  out.width = image.width + 2 * kMargin;
  out.height = image.height + 2 * kMargin;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  for (int y = 0; y < out.height; ++y) {
    // Clamping sends margin pixels to the nearest edge pixel: for a width of 10, output columns 0
    // to 4 read column 0 and columns 13 to 17 read column 9. Both dimensions must be at least 1
    // for the clamp range to be valid.
    const int sy = std::clamp(y - kMargin, 0, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int sx = std::clamp(x - kMargin, 0, image.width - 1);
      const std::size_t from = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(sx)) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) * 4;
      for (int c = 0; c < 4; ++c) out.pixels[to + static_cast<std::size_t>(c)] = image.pixels[from + static_cast<std::size_t>(c)];
    }
  }
  return out;
}
}  // namespace

SpriteAtlas::SpriteAtlas(std::filesystem::path spriteBordersFile) {
  loadBorders(spriteBordersFile);
  RgbaImage white;
  white.width = white.height = 4;
  white.pixels.assign(4 * 4 * 4, 255);
  place(white, white_);
  // Sample the middle of the white block only, so no margin or neighbour can show.
  const glm::vec2 mid((white_.uv.x + white_.uv.z) * 0.5f, (white_.uv.y + white_.uv.w) * 0.5f);
  // Both corners become one point while the size stays 4 x 4. The block is the first thing placed,
  // so it covers texels 4 to 8 and the point is 6/1024 on each axis.
  white_.uv = {mid.x, mid.y, mid.x, mid.y};
}

// Sprites handed out earlier carry these texture names, so they must not be drawn after this.
SpriteAtlas::~SpriteAtlas() {
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  if (!ownTextures_.empty()) glDeleteTextures(static_cast<GLsizei>(ownTextures_.size()), ownTextures_.data());
}

void SpriteAtlas::loadBorders(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    log::info("no sprite borders at {}; sliced images draw unsliced", file.string());
    return;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check catches.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("nineSlice") || !doc["nineSlice"].is_object()) {
    log::error("{}: expected {{\"nineSlice\": {{...}}}}", file.string());
    return;
  }
  for (const auto& [name, b] : doc["nineSlice"].items()) {
    if (!b.is_object() || !b.value("left", nlohmann::json()).is_number()) {
      log::error("{}: nineSlice/{} needs left, bottom, right and top", file.string(), name);
      continue;
    }
    // Stored in the order left, bottom, right, top; an absent bottom, right or top counts as 0.
    borders_[name] = {b.value("left", 0.0f), b.value("bottom", 0.0f), b.value("right", 0.0f), b.value("top", 0.0f)};
  }
}

// Needs no margin, since the image fills its texture and clamping to the edge does the same job.
// On false nothing has been created and `out` is unchanged.
bool SpriteAtlas::placeAlone(const RgbaImage& image, UiSprite& out) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (image.width > largest || image.height > largest) return false;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ownTextures_.push_back(texture);
  out.texture = texture;
  out.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
  out.uv = {0.0f, 0.0f, 1.0f, 1.0f};
  return true;
}

// With the margin, sides up to 504 pixels go into a page and 505 or more go alone, so a padded
// image always fits an empty page. Only the last page is tried; space left in earlier ones stays
// unused.
bool SpriteAtlas::place(const RgbaImage& image, UiSprite& out) {
  if (image.width + 2 * kMargin > kPageSize / 2 || image.height + 2 * kMargin > kPageSize / 2) return placeAlone(image, out);
  const RgbaImage padded = withMargin(image);
  Page* page = pages_.empty() ? nullptr : &pages_.back();
  // The shelf is full: at shelfX 900 a padded width of 200 would reach 1100, so the next shelf
  // starts above the tallest image of this one.
  if (page && page->shelfX + padded.width > kPageSize) {
    page->shelfY += page->shelfHeight;
    page->shelfX = 0;
    page->shelfHeight = 0;
  }
  if (!page || page->shelfY + padded.height > kPageSize) {
    Page fresh;
    glGenTextures(1, &fresh.texture);
    glBindTexture(GL_TEXTURE_2D, fresh.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(fresh);
    // Taken again because push_back may have moved the pages, leaving the old pointer dangling.
    page = &pages_.back();
  }
  glBindTexture(GL_TEXTURE_2D, page->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, page->shelfX, page->shelfY, padded.width, padded.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  padded.pixels.data());
  const float s = 1.0f / static_cast<float>(kPageSize);
  out.texture = page->texture;
  out.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
  // The rectangle leaves out the margin: a 100 pixel wide image at shelfX 0 spans u from 4/1024 to
  // 104/1024.
  out.uv = {static_cast<float>(page->shelfX + kMargin) * s, static_cast<float>(page->shelfY + kMargin) * s,
            static_cast<float>(page->shelfX + kMargin + image.width) * s,
            static_cast<float>(page->shelfY + kMargin + image.height) * s};
  page->shelfX += padded.width;
  page->shelfHeight = std::max(page->shelfHeight, padded.height);
  return true;
}

// Adding a name again replaces its entry, but the earlier pixels keep their place in the texture.
bool SpriteAtlas::add(const std::string& name, const RgbaImage& image) {
  UiSprite sprite;
  if (!place(image, sprite)) return false;
  if (auto b = borders_.find(name); b != borders_.end()) sprite.border = b->second;
  sprites_[name] = sprite;
  return true;
}

void SpriteAtlas::provide(std::string name, RgbaImage image) {
  if (!sprites_.contains(name)) readAhead_.insert_or_assign(std::move(name), std::move(image));
}

void SpriteAtlas::dropReadAhead() { readAhead_.clear(); }

UiSprite SpriteAtlas::get(const std::string& name) {
  if (name.empty()) return white_;
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  const auto file = generatedAssetFile(name, ".png");
  std::optional<RgbaImage> image;
  std::error_code ec;
  if (auto ahead = readAhead_.find(name); ahead != readAhead_.end()) {
    // Moved out and erased, so the pixels are freed when this call ends.
    image = std::move(ahead->second);
    readAhead_.erase(ahead);
  } else if (std::filesystem::exists(file, ec)) {
    image = loadImageFile(file);
  } else {
    log::error("no sprite named '{}' ({} is missing)", name, file.string());
  }
  if (!image || !add(name, *image)) {
    if (image) log::error("sprite '{}' ({} x {}) is larger than a texture can be here", name, image->width, image->height);
    // Remembering the failure as white keeps later requests from trying the file and logging
    // again; `add` can still replace it.
    sprites_[name] = white_;
  }
  return sprites_[name];
}

}  // namespace pinrova

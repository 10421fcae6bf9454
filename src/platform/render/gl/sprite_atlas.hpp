#pragma once
// Interface sprites packed into shared pages on first use, so a whole screen of buttons, panels
// and icons draws from one texture. Each sprite gets a margin of repeated edge pixels, so
// filtering never bleeds a neighbour in. Pictures larger than half a page (backgrounds, the logo,
// the announcement banners) get a texture of their own instead: packed, they would each claim
// most of a page that stays in memory for the whole run. Nine-slice borders come from the generator's
// "sprites.json" ({"nineSlice": {"UI/button": {"left": 44, "bottom": 44, "right": 44, "top": 44}}}).

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/gl/image_file.hpp"
#include "platform/render/ui_batch.hpp"

namespace pinrova {

class SpriteAtlas {
 public:
  static constexpr int kPageSize = 1024;

  explicit SpriteAtlas(std::filesystem::path spriteBordersFile);
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // The sprite of a generated image ("UI/button"); "" or an unreadable name is a white texel.
  UiSprite get(const std::string& name);
  // Adds a picture under `name` (tests, pictures made at run time). False when it is larger than
  // the GPU's textures can be.
  bool add(const std::string& name, const RgbaImage& image);
  // A picture read ahead of its first use (on another thread while the window opened): `get`
  // takes it instead of reading the file. `dropReadAhead` frees those never asked for.
  void provide(std::string name, RgbaImage image);
  void dropReadAhead();

  std::size_t pageCount() const { return pages_.size(); }
  std::size_t ownTextureCount() const { return ownTextures_.size(); }

 private:
  struct Page {
    GLuint texture = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  bool place(const RgbaImage& image, UiSprite& out);
  bool placeAlone(const RgbaImage& image, UiSprite& out);
  void loadBorders(const std::filesystem::path& file);

  std::vector<Page> pages_;
  std::vector<GLuint> ownTextures_;  // of the large pictures
  std::unordered_map<std::string, UiSprite> sprites_;
  std::unordered_map<std::string, glm::vec4> borders_;
  std::unordered_map<std::string, RgbaImage> readAhead_;
  UiSprite white_;
};

}  // namespace pinrova

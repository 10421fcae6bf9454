// Pictures on the GPU: mipmap levels made on the CPU (gamma-correct), textures that carry all of
// them, and the interface's sprite atlas (icons share pages, large pictures get a texture of
// their own). The GL cases run on a real (hidden) window and skip without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "display_session.hpp"
#include "platform/core/log.hpp"
#include "platform/render/gl/gpu_resources.hpp"
#include "platform/render/gl/image_file.hpp"
#include "platform/render/gl/sprite_atlas.hpp"
#include "platform/window/sdl_window.hpp"

namespace pinrova::testing {
namespace {

RgbaImage filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, 255});
  return image;
}

// Every texel of a texture's mipmap `level`, read back (desktop GL can).
RgbaImage levelImage(GLuint texture, int level) {
  glBindTexture(GL_TEXTURE_2D, texture);
  RgbaImage image;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &image.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &image.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  return image;
}

// The texel of `texture`'s mipmap `level` at uv (u, v), v from the top row.
std::array<int, 3> texel(GLuint texture, glm::vec2 uv, int level = 0) {
  const RgbaImage image = levelImage(texture, level);
  const int x = std::min(static_cast<int>(uv.x * static_cast<float>(image.width)), image.width - 1);
  const int y = std::min(static_cast<int>(uv.y * static_cast<float>(image.height)), image.height - 1);
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

TEST(HalfSizeImage, AveragesSrgbInLinearLightAndPlainBytesAsTheyAre) {
  // Two black and two white pixels: half of the light, which sRGB stores as 188, not 128.
  RgbaImage image{2, 2, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0}};
  const RgbaImage srgb = halfSizeImage(image, true), plain = halfSizeImage(image, false);
  ASSERT_EQ(srgb.width, 1);
  ASSERT_EQ(srgb.height, 1);
  EXPECT_EQ((std::vector<int>(srgb.pixels.begin(), srgb.pixels.end())), (std::vector<int>{188, 188, 188, 128}));
  EXPECT_EQ((std::vector<int>(plain.pixels.begin(), plain.pixels.end())), (std::vector<int>{128, 128, 128, 128}));
}

TEST(HalfSizeImage, OddSidesRoundDownAndNeverReachZero) {
  struct Case {
    int width, height, halfWidth, halfHeight;
  };
  for (const Case c : {Case{5, 3, 2, 1}, Case{1, 1, 1, 1}, Case{1, 8, 1, 4}, Case{768, 4096, 384, 2048}}) {
    const RgbaImage half = halfSizeImage(filled(c.width, c.height, 10, 20, 30), true);
    EXPECT_EQ(half.width, c.halfWidth) << c.width << " x " << c.height;
    EXPECT_EQ(half.height, c.halfHeight) << c.width << " x " << c.height;
    EXPECT_EQ(half.pixels.size(), static_cast<std::size_t>(c.halfWidth * c.halfHeight * 4));
    EXPECT_EQ(half.pixels[0], 10);  // a flat colour stays itself
  }
}

class GpuResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PINROVA_REQUIRE_DISPLAY();
    WindowConfig config;
    config.width = config.height = 32;
    config.hidden = true;
    std::string error;
    window = SdlWindow::open(config, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 window: " << error;
    log::setEchoToStderr(false);
    atlas = std::make_unique<SpriteAtlas>("no-such-borders.json");
    log::setEchoToStderr(true);
  }
  void TearDown() override {
    atlas.reset();
    window.reset();
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SpriteAtlas> atlas;
};

TEST_F(GpuResourcesTest, ATextureCarriesEveryMipmapLevelDownToOnePixel) {
  // Left half black, right half white: the last level holds the mean of the light.
  RgbaImage image = filled(8, 4, 0, 0, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 4; x < 8; ++x) std::fill_n(&image.pixels[static_cast<std::size_t>(y * 8 + x) * 4], 3, std::uint8_t{255});
  }
  const auto texture = uploadTexture(image, true, true);
  glBindTexture(GL_TEXTURE_2D, texture->id);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(texel(texture->id, {0, 0}, 3), (std::array<int, 3>{188, 188, 188}));
  EXPECT_EQ(texel(texture->id, {0.9f, 0.5f}, 1), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(GpuResourcesTest, AGeneratedPictureReadBandByBandMatchesTheWholePictureAtEveryLevel) {
  // Odd sides and a last band of a few rows; a noisy picture so a misplaced row shows.
  RgbaImage image = filled(150, 133, 0, 0, 0);
  std::uint32_t seed = 12345;
  for (std::uint8_t& byte : image.pixels) byte = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pinrova_bands_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Test");
  ASSERT_TRUE(savePngFile(dir / "Test/noise.png", image));
  const char* previous = std::getenv("PINROVA_GENERATED_ASSETS");
  const std::string restore = previous ? previous : "";
  ::setenv("PINROVA_GENERATED_ASSETS", dir.c_str(), 1);
  {
    TextureCache cache;
    const GpuTexture& banded = cache.get("Test/noise", true);
    const auto whole = uploadTexture(*loadImageFile(dir / "Test/noise.png"), true, true);
    EXPECT_EQ(banded.width, 150);
    EXPECT_EQ(banded.height, 133);
    for (int level = 0; level < 8; ++level) {
      EXPECT_EQ(levelImage(banded.id, level).pixels, levelImage(whole->id, level).pixels) << "level " << level;
    }
  }
  if (previous) ::setenv("PINROVA_GENERATED_ASSETS", restore.c_str(), 1);
  else ::unsetenv("PINROVA_GENERATED_ASSETS");
  std::filesystem::remove_all(dir);
}

TEST_F(GpuResourcesTest, IconsSharePagesAndLargePicturesGetTheirOwnTexture) {
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(atlas->add("icon" + std::to_string(i), filled(128, 128, 0, 200, 0)));
  ASSERT_TRUE(atlas->add("logo", filled(1024, 512, 200, 0, 0)));
  ASSERT_TRUE(atlas->add("background", filled(540, 960, 0, 0, 200)));
  EXPECT_EQ(atlas->pageCount(), 1u);
  EXPECT_EQ(atlas->ownTextureCount(), 2u);

  const UiSprite icon = atlas->get("icon7"), logo = atlas->get("logo"), background = atlas->get("background");
  EXPECT_EQ(icon.texture, atlas->get("icon0").texture);
  EXPECT_NE(logo.texture, icon.texture);
  EXPECT_NE(logo.texture, background.texture);
  EXPECT_EQ(logo.size, glm::vec2(1024, 512));
  EXPECT_EQ(logo.uv, glm::vec4(0, 0, 1, 1));
  // What each stores is its own picture.
  const glm::vec2 iconMiddle((icon.uv.x + icon.uv.z) / 2, (icon.uv.y + icon.uv.w) / 2);
  EXPECT_EQ(texel(icon.texture, iconMiddle), (std::array<int, 3>{0, 200, 0}));
  EXPECT_EQ(texel(logo.texture, {0.5f, 0.5f}), (std::array<int, 3>{200, 0, 0}));
  EXPECT_EQ(texel(background.texture, {0.99f, 0.99f}), (std::array<int, 3>{0, 0, 200}));
}

TEST_F(GpuResourcesTest, APictureReadAheadIsTakenInsteadOfItsFileUntilTheRestAreDropped) {
  // No such files: the pictures exist only as read ahead.
  atlas->provide("ahead/shown", filled(64, 32, 0, 0, 200));
  atlas->provide("ahead/neverShown", filled(64, 32, 0, 200, 0));
  const UiSprite shown = atlas->get("ahead/shown");
  EXPECT_EQ(shown.size, glm::vec2(64, 32));
  EXPECT_EQ(texel(shown.texture, {(shown.uv.x + shown.uv.z) / 2, (shown.uv.y + shown.uv.w) / 2}), (std::array<int, 3>{0, 0, 200}));

  // Providing again what is in the atlas already changes nothing.
  atlas->provide("ahead/shown", filled(8, 8, 200, 0, 0));
  EXPECT_EQ(atlas->get("ahead/shown").size, glm::vec2(64, 32));

  atlas->dropReadAhead();
  EXPECT_EQ(atlas->get("ahead/neverShown").size, atlas->get("").size);  // missing: the white texel
}

}  // namespace
}  // namespace pinrova::testing

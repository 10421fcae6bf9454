// Reading a scene's first pictures ahead: only what its active objects show, each once, within
// the budget, and nothing (rather than a failure) from a broken scene.

#include "app/first_screen_pictures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/scoped_env.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

// Gives each test a temporary folder that PINROVA_GENERATED_ASSETS points to, holding four small
// pictures and a folder named like a fifth one.
class FirstScreenPicturesTest : public ::testing::Test {
 protected:
  FirstScreenPicturesTest() : assets_("PINROVA_GENERATED_ASSETS", dir_.path().c_str()) {
    std::filesystem::create_directories(dir_.path() / "UI");
    for (const char* name : {"UI/a", "UI/b", "UI/c", "UI/d"}) picture(name, 10, 10);
    std::filesystem::create_directories(dir_.path() / "UI/broken.png");  // a folder, not a picture
  }

  // Saves a plain picture of four bytes a pixel, so 10 by 10 takes 400 bytes. It returns void
  // because ASSERT_TRUE leaves the function with a bare return.
  void picture(const std::string& name, int width, int height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200)};
    ASSERT_TRUE(savePngFile(dir_.path() / (name + ".png"), image));
  }

  // Writes the scene to disk and returns the picture names in the order they were read. The
  // default budget is far above the 400 pixels the four pictures hold together, so it does not cut
  // a list short.
  std::vector<std::string> namesRead(const std::string& sceneJson, std::size_t budget = 1'000'000) {
    std::vector<std::string> names;
    for (const NamedPicture& p : readFirstScreenPictures(dir_.write("scene.json", sceneJson), budget)) {
      EXPECT_EQ(p.second.width, 10) << p.first;
      names.push_back(p.first);
    }
    return names;
  }

  // Declared before assets_, whose initialiser already needs the folder's path.
  test::TempDir dir_;
  test::ScopedEnv assets_;
};

// BG gives UI/b and its child Logo gives UI/a; Again repeats UI/b and adds nothing. Hidden takes
// its child out with it, so UI/d comes from Odd alone.
TEST_F(FirstScreenPicturesTest, ReadsTheSpritesOfActiveObjectsInFileOrderOnce) {
  const std::string scene = R"({"objects": [
    {"name": "BG", "components": [{"type": "Image", "sprite": "UI/b"}],
     "children": [{"name": "Logo", "components": [{"type": "Image", "sprite": "UI/a"}]},
                  {"name": "Again", "components": [{"type": "Image", "sprite": "UI/b"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Image", "sprite": "UI/c"}],
     "children": [{"name": "UnderHidden", "components": [{"type": "Image", "sprite": "UI/d"}]}]},
    {"name": "Odd", "active": "yes", "components": [{"type": "Image", "sprite": "UI/d"}, {"type": "Image", "sprite": 3},
                                                      {"type": "Image", "sprite": ""}, "not a component"]},
    {"name": "Missing", "components": [{"type": "Image", "sprite": "UI/none"}, {"type": "Image", "sprite": "UI/broken"}]}
  ]})";
  // An "active" that is not true or false counts as active: the scene's own loader refuses it.
  EXPECT_EQ(namesRead(scene), (std::vector<std::string>{"UI/b", "UI/a", "UI/d"}));
}

TEST_F(FirstScreenPicturesTest, StopsOnceTheBudgetIsSpent) {
  const std::string scene = R"({"objects": [{"components": [{"sprite": "UI/a"}, {"sprite": "UI/b"}, {"sprite": "UI/c"}]}]})";
  // Each picture is 100 pixels: after UI/a 100 of 150 are spent, so UI/b is still read and brings
  // the total to 200, which stops UI/c.
  EXPECT_EQ(namesRead(scene, 150), (std::vector<std::string>{"UI/a", "UI/b"}));
  EXPECT_EQ(namesRead(scene, 0), std::vector<std::string>{});
}

TEST_F(FirstScreenPicturesTest, ABrokenSceneReadsNothing) {
  for (const char* broken : {"{\"objects\": [", "[1, 2]", "{\"objects\": 5}", ""}) {
    EXPECT_EQ(namesRead(broken), std::vector<std::string>{}) << broken;
  }
  EXPECT_TRUE(readFirstScreenPictures(dir_.path() / "no_such_scene.json", 1000).empty());
}

}  // namespace
}  // namespace pinrova

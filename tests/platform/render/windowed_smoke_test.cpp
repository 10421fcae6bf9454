// The whole game in a window: starts pinrova on the game scene, plays into a match through an
// automation script, takes screenshots, and checks what a player would see in a few places of
// them. Runs on $DISPLAY or a private Xvfb; skips when neither can be had.

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "display_session.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/gl/image_file.hpp"

namespace pinrova::testing {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The mean colour of a box given in fractions of the picture (so any window size works).
Rgb meanColour(const RgbaImage& image, double x0, double y0, double x1, double y1) {
  Rgb sum;
  int n = 0;
  for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y) {
    for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      ++n;
    }
  }
  return {sum.r / n, sum.g / n, sum.b / n};
}

// How many pixels of the box match `test`.
template <class Test>
int countPixels(const RgbaImage& image, double x0, double y0, double x1, double y1, Test test) {
  int n = 0;
  for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y) {
    for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
      n += test(p[0], p[1], p[2]) ? 1 : 0;
    }
  }
  return n;
}

// The mean difference per colour channel of two same-sized pictures over a box (fractions).
double meanDifference(const RgbaImage& a, const RgbaImage& b, double x0, double y0, double x1, double y1) {
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y) {
    for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 4;
      for (std::size_t c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.pixels[i + c]) - static_cast<int>(b.pixels[i + c]));
      n += 3;
    }
  }
  return n ? sum / n : 0.0;
}

class WindowedSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PINROVA_REQUIRE_DISPLAY();
    dir = fs::temp_directory_path() / ("pinrova_smoke_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  // Runs the game windowed (540 × 960) with `steps` as its script; the exit code.
  int play(const std::string& steps) {
    const fs::path script = dir / "script.json";
    std::ofstream(script) << "{\"steps\": [" << steps << "]}";
    const std::string command = std::string(PINROVA_BINARY_DIR) + "/src/app/pinrova --windowed --size 540x960 --scene 1 --seed 7" +
                                " --data-dir " + (dir / "data").string() + " --script " + script.string() + " > " +
                                (dir / "log.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string log() const {
    std::ifstream in(dir / "log.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  RgbaImage shot(const std::string& name) {
    log::setEchoToStderr(false);
    auto image = loadImageFile(dir / name);
    log::setEchoToStderr(true);
    return image ? *image : RgbaImage{};
  }
  std::string shotStep(const std::string& name) const {
    return "{\"do\": \"screenshot\", \"to\": \"" + (dir / name).string() + "\"}";
  }

  fs::path dir;
};

TEST_F(WindowedSmokeTest, TheMenuAndTheLaneShowWhatAPlayerExpects) {
  const std::string steps =
      R"({"do": "waitUntil", "screen": "MainMenu", "timeout": 20},
         {"do": "setActive", "path": "Canvas/MoreGames", "active": false},
         {"do": "wait", "seconds": 2.0}, )" +  // the menu's buttons have animated in
      shotStep("menu.png") +
      R"(, {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
         {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
         {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
         {"do": "call", "target": "mainScript", "method": "startGame"},
         {"do": "waitUntil", "screen": "Help", "timeout": 10},
         {"do": "tap", "at": [270, 750]},
         {"do": "waitUntil", "screen": "InGame", "timeout": 10},
         {"do": "wait", "seconds": 1.0}, )" +
      shotStep("lane.png") +
      // The same view with nothing mirrored in the lane.
      R"(, {"do": "set", "field": "levelParent/laneVisual:DiffuseReflection.m_ReflectLayers", "value": 0},
         {"do": "wait", "seconds": 0.1}, )" +
      shotStep("lane_unmirrored.png") +
      // The player's screenshot key.
      R"(, {"do": "key", "key": "space"}, {"do": "wait", "seconds": 0.1})";
  ASSERT_EQ(play(steps), 0) << log();

  const RgbaImage menu = shot("menu.png");
  ASSERT_EQ(menu.width, 540) << log();
  ASSERT_EQ(menu.height, 960);
  // Not a black frame, and the menu's orange buttons in the middle band.
  const Rgb whole = meanColour(menu, 0, 0, 1, 1);
  EXPECT_GT(whole.r + whole.g + whole.b, 60.0);
  const int orange = countPixels(menu, 0.2, 0.35, 0.8, 0.9, [](int r, int g, int b) { return r > 200 && g > 100 && g < 190 && b < 90; });
  EXPECT_GT(orange, 5000) << "no orange buttons on the main menu";
  // The title's text: bright pixels in the top fifth.
  const int bright = countPixels(menu, 0.1, 0.1, 0.9, 0.25, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  EXPECT_GT(bright, 500) << "no title text";

  // The game reads its scenes from $PINROVA_ASSETS when set, as this check does.
  const char* assets = std::getenv("PINROVA_ASSETS");
  std::ifstream scene((assets ? std::string(assets) : std::string(PINROVA_SOURCE_DIR) + "/assets") + "/scenes/1.json");
  const std::string sceneText((std::istreambuf_iterator<char>(scene)), {});
  if (sceneText.find("\"MeshRenderer\"") == std::string::npos) {
    GTEST_SKIP() << "assets/scenes/1.json gives no object a MeshRenderer yet: the lane is not checked";
  }
  const RgbaImage lane = shot("lane.png");
  ASSERT_EQ(lane.width, 540);
  // The lane's wood fills the middle between the arrows and the ball: warm and light.
  const Rgb wood = meanColour(lane, 0.35, 0.45, 0.65, 0.6);
  EXPECT_GT(wood.r, 120.0);
  EXPECT_GT(wood.r, wood.b + 30.0) << "the lane is not wood-coloured";
  // Pins stand at the far end, white against the dark pit: near-white pixels around the middle.
  const int pinWhite = countPixels(lane, 0.35, 0.25, 0.65, 0.45, [](int r, int g, int b) { return r > 200 && g > 200 && b > 190; });
  EXPECT_GT(pinWhite, 60) << "no pins at the end of the lane";

  // The rack's reflection on the polished wood in front of the pins: the picture there changes
  // when the mirror reflects nothing, and bare wood beside it does not.
  const RgbaImage unmirrored = shot("lane_unmirrored.png");
  ASSERT_EQ(unmirrored.width, lane.width);
  ASSERT_EQ(unmirrored.height, lane.height);
  EXPECT_GT(meanDifference(lane, unmirrored, 0.42, 0.352, 0.58, 0.383), 5.0) << "no reflection of the pins on the lane";
  EXPECT_LT(meanDifference(lane, unmirrored, 0.1, 0.44, 0.3, 0.5), 1.0) << "switching the mirror off changed bare wood";

  // The space key wrote "screenshot.png" into the data folder at the scene's 1080 x 1920.
  const RgbaImage keyShot = shot("data/screenshot.png");
  ASSERT_EQ(keyShot.width, 1080) << log();
  ASSERT_EQ(keyShot.height, 1920);
  const Rgb keyWood = meanColour(keyShot, 0.35, 0.45, 0.65, 0.6);
  EXPECT_GT(keyWood.r, wood.r - 20.0) << "the key's screenshot is not the lane";
}

// The window's close button reaches the game as SDL's quit event, as a termination signal does:
// the game ends at once with success, its saved data intact.
TEST_F(WindowedSmokeTest, ClosingTheWindowQuitsCleanlyWithTheSettingsSaved) {
  const fs::path script = dir / "script.json";
  std::ofstream(script) << R"({"steps": [{"do": "waitUntil", "screen": "MainMenu", "timeout": 20},
      {"do": "call", "target": "mainScript", "method": "setSpinToggleOption", "arg": false},
      {"do": "call", "target": "mainScript", "method": "saveSettings"},
      {"do": "log", "message": "ready to close"},
      {"do": "wait", "seconds": 600}]})";
  const std::string game = std::string(PINROVA_BINARY_DIR) + "/src/app/pinrova --windowed --size 540x960 --scene 1 --seed 7" +
                           " --data-dir " + (dir / "data").string() + " --script " + script.string();
  const std::string logFile = (dir / "log.txt").string();
  // Start the game, wait (up to two minutes) for its line, close it, and hand back its exit code.
  const std::string command = game + " > " + logFile + " 2>&1 & pid=$!; i=0; until grep -q 'ready to close' " + logFile +
                              "; do i=$((i+1)); [ $i -gt 1200 ] && break; sleep 0.1; done; kill -TERM $pid; wait $pid";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << log();
  EXPECT_EQ(WEXITSTATUS(status), 0) << log();
  EXPECT_THAT(log(), ::testing::HasSubstr("ready to close"));

  const auto prefs = PreferenceStore::open(dir / "data" / "preferences.sqlite");
  EXPECT_EQ(prefs->getInt("spinAfterThrow", -1), 0);
}

}  // namespace
}  // namespace pinrova::testing

// The asset generator: it makes the same bytes every run, and everything the game loads is there
// with the properties the game relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/generated_assets.hpp"
#include "platform/assets/mesh_file.hpp"
#include "platform/assets/wav_file.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

// What the build wrote (the folder the game reads unless told otherwise).
const std::filesystem::path kBuilt = PINROVA_GENERATED_ASSETS_DIR;

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runGenerator(const std::filesystem::path& out, const std::string& only) {
  const std::string command = std::string("\"") + PINROVA_ASSET_GEN + "\" --out \"" + out.string() + "\" --only \"" + only + "\" > /dev/null";
  return std::system(command.c_str());
}

struct PngSize {
  int width = 0, height = 0;
};

// Width and height from the IHDR chunk, or zeros when the file is not a PNG.
PngSize pngSize(const std::filesystem::path& file) {
  const std::string b = bytesOf(file);
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](std::size_t at) {
    return int((unsigned char)b[at]) << 24 | int((unsigned char)b[at + 1]) << 16 | int((unsigned char)b[at + 2]) << 8 |
           int((unsigned char)b[at + 3]);
  };
  return {be32(16), be32(20)};
}

TEST(AssetGenerator, TwoRunsWriteTheSameBytesAsTheBuild) {
  const std::vector<std::string> sample = {"BallTextures/5.png", "Terms/0.png",      "UI/coin.png",
                                           "Meshes/ball.mesh",   "Meshes/lane.mesh", "Sounds/strike1.wav",
                                           "Sounds/strikeCheers1.wav", "Musics/gameComplete.wav", "Sounds/ballRolling.wav"};
  std::string only;
  for (const auto& file : sample) only += (only.empty() ? "" : ",") + file.substr(0, file.rfind('.'));
  test::TempDir first, second;
  ASSERT_EQ(runGenerator(first.path(), only), 0);
  ASSERT_EQ(runGenerator(second.path(), only), 0);
  for (const auto& file : sample) {
    const std::string a = bytesOf(first.path() / file);
    ASSERT_FALSE(a.empty()) << file;
    EXPECT_TRUE(a == bytesOf(second.path() / file)) << file << " differs between runs";
    EXPECT_TRUE(a == bytesOf(kBuilt / file)) << file << " differs from the build's copy";
  }
}

TEST(AssetGenerator, AnUnknownNameFailsTheRun) {
  test::TempDir dir;
  EXPECT_NE(runGenerator(dir.path(), "Textures/nothing"), 0);
}

TEST(GeneratedTextures, EveryPictureIsThereAtItsSize) {
  struct Case {
    std::string name;
    int width, height;
  };
  std::vector<Case> cases = {{"Lane/wood", 768, 2048}, {"Pins/pin", 256, 512},   {"Room/room", 1024, 1024},
                             {"UI/button", 128, 128},  {"UI/panel", 128, 128},   {"UI/logo", 512, 256},
                             {"UI/menuBg", 360, 640},  {"UI/help", 480, 700},    {"UI/pinFront", 64, 64},
                             {"FX/ballShadow", 128, 128}, {"FX/softDot", 64, 64}, {"FX/star", 64, 64}};
  for (int i = 0; i < 16; ++i) cases.push_back({"BallTextures/" + std::to_string(i), 512, 256});
  for (int i = 0; i < 5; ++i) cases.push_back({"Terms/" + std::to_string(i), 512, 192});
  for (int i = 0; i < 12; ++i) cases.push_back({"Avatars/avatar" + std::to_string(i), 256, 256});
  for (const char* icon : {"pause", "back", "settings", "sound", "music", "coin", "arrow", "hand", "medal", "loadingRound"}) {
    cases.push_back({std::string("UI/") + icon, 128, 128});
  }
  // The names the game scene uses for some of them.
  for (const char* term : {"strike", "spare", "double", "turkey", "gutterball"}) cases.push_back({std::string("Terms/") + term, 512, 192});
  cases.push_back({"UI/helpHand", 128, 128});
  for (const Case& c : cases) {
    const PngSize size = pngSize(kBuilt / (c.name + ".png"));
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
  }
  // Ball textures differ from one another: a carousel of sixteen copies would be no choice.
  for (int i = 1; i < 16; ++i) {
    EXPECT_NE(bytesOf(kBuilt / "BallTextures/0.png"), bytesOf(kBuilt / ("BallTextures/" + std::to_string(i) + ".png"))) << i;
  }
}

TEST(GeneratedTextures, NineSliceBordersAreListedForTheStretchingSprites) {
  const auto doc = nlohmann::json::parse(bytesOf(kBuilt / "sprites.json"));
  for (const char* sprite : {"UI/button", "UI/panel"}) {
    const auto& border = doc.at("nineSlice").at(sprite);
    for (const char* side : {"left", "bottom", "right", "top"}) {
      EXPECT_GT(border.at(side).get<int>(), 0) << sprite;
      EXPECT_LT(border.at(side).get<int>(), 64) << sprite << ": the middle must be left to stretch";
    }
  }
}

TEST(GeneratedSounds, EveryClipIsThereWithAPlausibleLength) {
  struct Case {
    std::string name;
    std::uint32_t rate;
    double minSeconds, maxSeconds;
  };
  std::vector<Case> cases = {{"Sounds/onePinFall", 44100, 0.5, 3},     {"Sounds/ballRolling", 44100, 2, 10},
                             {"Sounds/gutterball1", 44100, 1, 5},     {"Sounds/buttonClick", 44100, 0.02, 0.3},
                             {"Sounds/gameComplete", 44100, 1, 5},    {"Musics/gameComplete", 22050, 3, 20},
                             {"Musics/Jamaican Roots", 22050, 60, 180}, {"Musics/Lane Lights", 22050, 60, 180}};
  for (int i = 1; i <= 4; ++i) cases.push_back({"Sounds/strike" + std::to_string(i), 44100, 0.8, 4});
  for (int i = 1; i <= 3; ++i) cases.push_back({"Sounds/strikeCheers" + std::to_string(i), 44100, 1.5, 6});
  for (int i = 1; i <= 2; ++i) cases.push_back({"Sounds/spareCheers" + std::to_string(i), 44100, 1, 6});
  for (const Case& c : cases) {
    const auto info = readWavInfo(kBuilt / (c.name + ".wav"));
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->sampleRate, c.rate) << c.name;
    EXPECT_EQ(info->bitsPerSample, 16) << c.name;
    EXPECT_GE(info->lengthSeconds(), c.minSeconds) << c.name;
    EXPECT_LE(info->lengthSeconds(), c.maxSeconds) << c.name;
  }
}

// Every clip name a scene file uses: clip fields ("Sounds/..", "Musics/..") and track lists.
void collectSceneClips(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.rfind("Sounds/", 0) == 0 || s.rfind("Musics/", 0) == 0) out.insert(s);
  } else if (j.is_object()) {
    if (j.contains("musicArray")) {
      for (const auto& track : j["musicArray"]) out.insert("Musics/" + track.get<std::string>());
    }
    for (const auto& [key, value] : j.items()) collectSceneClips(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) collectSceneClips(value, out);
  }
}

TEST(GeneratedSounds, TheClipListIsEveryClipOnceWithItsLengthAndCoversTheScenes) {
  const auto clips = listGeneratedClips(kBuilt);
  std::map<std::string, double> listed;
  for (const auto& clip : clips) EXPECT_TRUE(listed.emplace(clip.path, clip.lengthSeconds).second) << clip.path << " listed twice";

  // Exactly the WAVs the generator writes (asked by --list: the build folder may hold old files).
  const std::string command = std::string("\"") + PINROVA_ASSET_GEN + "\" --list";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::set<std::string> written;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (name.size() > 4 && name.ends_with(".wav")) written.insert(name.substr(0, name.size() - 4));
  }
  pclose(pipe);
  std::set<std::string> listedNames;
  for (const auto& [name, length] : listed) listedNames.insert(name);
  EXPECT_EQ(listedNames, written);

  // Lengths as the files say, and no clip a byte copy of another: one name, one sound.
  std::map<std::string, std::string> byBytes;
  for (const auto& [name, length] : listed) {
    const auto info = readWavInfo(kBuilt / (name + ".wav"));
    ASSERT_TRUE(info) << name;
    EXPECT_DOUBLE_EQ(length, info->lengthSeconds()) << name;
    const auto [it, fresh] = byBytes.emplace(bytesOf(kBuilt / (name + ".wav")), name);
    EXPECT_TRUE(fresh) << name << " is a copy of " << it->second;
  }

  std::set<std::string> used;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PINROVA_SOURCE_DIR) / "assets" / "scenes")) {
    if (entry.path().extension() == ".json") collectSceneClips(nlohmann::json::parse(bytesOf(entry.path())), used);
  }
  EXPECT_FALSE(used.empty());
  for (const std::string& clip : used) EXPECT_TRUE(listed.contains(clip)) << "a scene plays " << clip << ", which is not made";
}

// The 16-bit samples of a generated clip (the generator writes a plain 44-byte header).
std::vector<int> samplesOf(const std::string& name) {
  const std::string b = bytesOf(kBuilt / (name + ".wav"));
  std::vector<int> out;
  for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
    out.push_back(int(std::int16_t(std::uint16_t((unsigned char)b[i]) | std::uint16_t((unsigned char)b[i + 1]) << 8)));
  }
  return out;
}

TEST(GeneratedSounds, NothingClipsAndEveryClipStartsAndEndsQuietly) {
  for (const auto& clip : listGeneratedClips(kBuilt)) {
    const std::vector<int> s = samplesOf(clip.path);
    ASSERT_GT(s.size(), 100u) << clip.path;
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 32000) << clip.path << " reaches full scale";
    EXPECT_GT(peak, 3000) << clip.path << " is all but silent";
    if (clip.path == "Sounds/ballRolling") continue;  // a loop: its ends meet each other (below)
    // A clip that starts or stops on a loud sample clicks.
    EXPECT_LT(std::abs(s.front()), 200) << clip.path;
    EXPECT_LT(std::abs(s.back()), 200) << clip.path;
  }
}

TEST(GeneratedSounds, TheRollingLoopJoinsWithoutAClick) {
  // The last sample leads into the first as smoothly as any two neighbours inside the loop.
  const std::vector<int> s = samplesOf("Sounds/ballRolling");
  ASSERT_GT(s.size(), 2u);
  int largestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

struct Bounds {
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
};

Bounds boundsOf(const MeshData& m) {
  Bounds b;
  for (const auto& v : m.vertices) {
    for (int k = 0; k < 3; ++k) b.lo[k] = std::min(b.lo[k], v.position[k]), b.hi[k] = std::max(b.hi[k], v.position[k]);
  }
  return b;
}

// Triangles whose winding disagrees with their vertex normals: the renderer would cull them.
int wronglyWound(const MeshData& m) {
  int wrong = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    float e1[3], e2[3], n[3];
    for (int k = 0; k < 3; ++k) e1[k] = b.position[k] - a.position[k], e2[k] = c.position[k] - a.position[k];
    const float face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    for (int k = 0; k < 3; ++k) n[k] = a.normal[k] + b.normal[k] + c.normal[k];
    if (face[0] * n[0] + face[1] * n[1] + face[2] * n[2] < 0) ++wrong;
  }
  return wrong;
}

TEST(GeneratedMeshes, ThePinHasTheRegulationProfile) {
  const auto pin = readMeshFile(kBuilt / "Meshes/pin.mesh");
  ASSERT_TRUE(pin);
  const Bounds b = boundsOf(*pin);
  EXPECT_NEAR(b.lo[1], 0.0f, 1e-5f);            // stands on its base at the origin
  EXPECT_NEAR(b.hi[1], 15 / 4.61f, 0.05f);       // 15 in tall
  EXPECT_NEAR(b.hi[0], 4.766f / 2 / 4.61f, 0.01f);  // the belly
  EXPECT_NEAR(b.lo[0], -b.hi[0], 1e-3f);
  EXPECT_NEAR(b.lo[2], -b.hi[2], 1e-3f);
  // The outline's stations, wherever the generator put them: the neck is read between two.
  float baseRadius = 0;
  std::vector<std::pair<float, float>> outline;  // (height, radius) where the pin faces -z
  for (const auto& v : pin->vertices) {
    const float r = std::hypot(v.position[0], v.position[2]);
    if (std::fabs(v.position[1]) < 1e-5f) baseRadius = std::max(baseRadius, r);
    if (std::fabs(v.position[0]) < 1e-5f && v.position[2] < 0) outline.push_back({v.position[1], r});
  }
  std::sort(outline.begin(), outline.end());
  const float neckY = 10 / 4.61f;
  const auto above = std::lower_bound(outline.begin(), outline.end(), std::pair<float, float>{neckY, 0.0f});
  ASSERT_TRUE(above != outline.begin() && above != outline.end());
  const auto below = above - 1;
  const float neckRadius = below->second + (above->second - below->second) * (neckY - below->first) / (above->first - below->first);
  EXPECT_NEAR(baseRadius, 2.031f / 2 / 4.61f, 0.01f);
  EXPECT_NEAR(neckRadius, 1.797f / 2 / 4.61f, 0.01f);
  EXPECT_EQ(wronglyWound(*pin), 0);
}

TEST(GeneratedMeshes, TheBallIsASphereWithFingerHoles) {
  const auto ball = readMeshFile(kBuilt / "Meshes/ball.mesh");
  ASSERT_TRUE(ball);
  float outer = 0, inner = 1e9f;
  for (const auto& v : ball->vertices) {
    const float r = std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] + v.position[2] * v.position[2]);
    outer = std::max(outer, r), inner = std::min(inner, r);
  }
  EXPECT_NEAR(outer, 4.25f / 4.61f, 0.005f);
  EXPECT_LT(inner, outer - 0.25f);  // the holes go in
  EXPECT_EQ(wronglyWound(*ball), 0);
}

TEST(GeneratedMeshes, TheLaneLiesWhereTheSceneExpectsIt) {
  const auto lane = readMeshFile(kBuilt / "Meshes/lane.mesh");
  ASSERT_TRUE(lane);
  const Bounds b = boundsOf(*lane);
  EXPECT_NEAR(b.lo[0], -7.5f, 1e-4f);
  EXPECT_NEAR(b.hi[0], 7.5f, 1e-4f);
  EXPECT_NEAR(b.lo[2], -12.0f, 1e-4f);
  EXPECT_NEAR(b.hi[2], 100.0f, 1e-4f);
  // Nothing stands on the ball's path: over the lane, before the masking unit, all is at y <= 0.
  for (const auto& v : lane->vertices) {
    if (std::fabs(v.position[0]) < 4.5f && v.position[2] < 80.0f) {
      EXPECT_LE(v.position[1], 1e-5f);
    }
  }
  EXPECT_EQ(wronglyWound(*lane), 0);
  const auto room = readMeshFile(kBuilt / "Meshes/room.mesh");
  ASSERT_TRUE(room);
  EXPECT_EQ(wronglyWound(*room), 0);
  const Bounds r = boundsOf(*room);
  EXPECT_GT(r.hi[0], 30.0f);  // neighbouring lanes either side
  EXPECT_LT(r.lo[0], -30.0f);
  EXPECT_GT(r.hi[1], 10.5f);  // a ceiling over the masking units
}

TEST(GeneratedMeshes, StayWithinTheirTriangleBudgets) {
  // Every triangle is transformed on every frame, by the CPU where the renderer is software.
  const struct {
    const char* name;
    std::size_t triangles;
  } budgets[] = {{"Meshes/ball", 3000}, {"Meshes/pin", 1200}, {"Meshes/lane", 1000}, {"Meshes/room", 10000}};
  for (const auto& b : budgets) {
    const auto mesh = readMeshFile(kBuilt / (std::string(b.name) + ".mesh"));
    ASSERT_TRUE(mesh) << b.name;
    EXPECT_LE(mesh->indices.size() / 3, b.triangles) << b.name;
  }
}

TEST(GeneratedMeshes, TheBallsFacetsStayCloseToTheSphere) {
  // Few triangles, but no flat facets to show on its outline: the middle of every triangle of
  // the outer surface lies within 1 % of the radius (under a pixel on a ball 200 pixels across).
  const auto ball = readMeshFile(kBuilt / "Meshes/ball.mesh");
  ASSERT_TRUE(ball);
  const float radius = 4.25f / 4.61f;
  float deepest = radius;
  for (std::size_t i = 0; i < ball->indices.size(); i += 3) {
    float centre[3] = {0, 0, 0};
    bool outer = true;
    for (int k = 0; k < 3; ++k) {
      const auto& v = ball->vertices[ball->indices[i + std::size_t(k)]];
      const float r = std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] + v.position[2] * v.position[2]);
      outer = outer && std::fabs(r - radius) < 1e-3f;
      for (int c = 0; c < 3; ++c) centre[c] += v.position[c] / 3;
    }
    if (outer) deepest = std::min(deepest, std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]));
  }
  EXPECT_GT(deepest, radius * 0.99f);
}

}  // namespace
}  // namespace pinrova

/*
 * Builds a small lane scene as JSON, starts a headless engine on it and drives the match
 * controller for the tests. The document goes through a temporary file because the engine starts
 * from a scene path or name, and one tick runs before the controller pointer is taken. After
 * beginMatch() has put scores, rack and screen in order, a ball can go two ways: swipe() pushes
 * pointer input and leaves the rest to physics, while bowl() reports falls straight to the
 * controller and resolves at once. The controller keeps part of its state in statics, which
 * outlive each engine, so construction and destruction both clear its instance pointer.
 */
#include "match/controller/controller_fixture.hpp"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include <fmt/format.h>

#include "app/run.hpp"
#include "match/term_script.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova::test {

namespace {

using nlohmann::json;

// Used twice and must agree: as the lane's layer, and as bit 8 (mask value 256) in the ball's
// layerMaskGround.
constexpr int kGroundLayer = 8;

// An interface element: every object under the canvas carries a rectangle.
json ui(const std::string& name, json components = json::array(), json children = json::array(), json rect = json::object()) {
  // The defaults are spelled json::array() and json::object() because a plain {} would give null.
  // Components come before children, so an element with children alone must still pass an empty
  // array first.
  return {{"name", name}, {"rect", rect}, {"components", components}, {"children", children}};
}

json text(const std::string& name, const std::string& value = "") {
  return ui(name, json::array({{{"type", "Text"}, {"text", value}}}));
}

// The size is the full extent around the centre: the lane, 1 thick at y = -0.5, has its top at y =
// 0. No RigidBody is added, which suits the lane, floor and triggers; pins build their own entry
// because they need one.
json box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
  return {{"name", name},
          {"position", {position.x, position.y, position.z}},
          {"components", json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}}})}};
}

// Regulation triangle at the game's scale: 2.6 units apart across, rows 2.25 deep.
glm::vec3 pinSpot(int i) {
  // Row and place within the row for each pin index, front to back and left to right; the two
  // tables must stay in step.
  static constexpr int row[10] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3};
  static constexpr int place[10] = {0, 0, 1, 0, 1, 2, 0, 1, 2, 3};
  // Subtracting half the row number centres each row on x = 0. Pin 6 (row 3, place 0) gets (0 -
  // 1.5) * 2.6 = -3.9 and pin 9 gets +3.9; both stand at z = 85 + 3 * 2.25 = 91.75. The height
  // 1.625 is half of a 3.25 pin, so its foot rests on the lane top.
  const float x = (static_cast<float>(place[i]) - static_cast<float>(row[i]) * 0.5f) * 2.6f;
  return {x, 1.625f, kHeadPinZ + static_cast<float>(row[i]) * 2.25f};
}

// There are 21 score cells because a full game has at most nine frames of two balls and a tenth of
// three; the ten totals are one per frame.
json inGameScreen() {
  json scorecard = json::array();
  for (int i = 0; i < 21; ++i) scorecard.push_back(text(fmt::format("Score{}", i)));
  for (int i = 0; i < 10; ++i) scorecard.push_back(text(fmt::format("Total{}", i)));
  json names = json::array();
  for (int i = 0; i < 4; ++i) names.push_back(ui(fmt::format("NameBtn{}", i), json::array(), json::array({text("Text")})));
  return ui("InGame", json::array(),
            json::array({ui("CurTurnDisplay", json::array(), json::array({text("Name")}), {{"anchoredPosition", {300, 0}}}),
                         ui("ScorecardParent", json::array(),
                            json::array({ui("Scorecard", json::array(), scorecard), ui("Arrow"), ui("NamesGroup", json::array(), names)}),
                            {{"anchoredPosition", {0, -700}}}),
                         text("BottomBlinkingText"), ui("TermDisplay")}));
}

// The name fields are numbered from 1, while the controller's player arrays start at 0. Tests and
// the ball's own fields reach these elements by path, such as "Canvas/MainMenu/Coins", so renaming
// or moving one breaks those lookups.
json canvas() {
  json enterName = json::array();
  for (int i = 1; i <= 4; ++i) enterName.push_back(ui(fmt::format("NamePlayer{}", i), json::array({{{"type", "InputField"}}})));
  json panels = json::array({ui("Draw"), ui("SinglePlayer", json::array(), json::array({text("ScoreText"), ui("PerfectScore")})),
                             ui("VsCPU", json::array(),
                                json::array({text("NamePlayer1Text"), text("ScorePlayer1Text"), text("ScorePlayer2Text"),
                                             text("WinnerNameText")})),
                             ui("PassNPlay", json::array(), json::array({text("AllScoresText"), text("NameText")}))});
  json screens = json::array({
      ui("MainMenu", json::array(), json::array({text("Coins")})),
      ui("ModeSelect"),
      ui("EnterName", json::array(), json::array({ui("Image", json::array(), enterName)})),
      ui("About"),
      ui("BallSelect", json::array(),
         json::array({ui("ArrowsParent", json::array(), json::array({ui("LeftArrow"), ui("RightArrow")})),
                      ui("OkBtn", json::array(), json::array({text("Text")})), text("SetTitle")})),
      ui("Stats"),
      inGameScreen(),
      ui("Pause"),
      ui("GameOver", json::array(),
         json::array({ui("Panels", json::array(), panels),
                      ui("ButtonsPlace", json::array(), json::array({ui("Buttons"), ui("LoadingRound")})),
                      ui("ParticlesParent")})),
      ui("MessageBox", json::array(), json::array({ui("BG", json::array(), json::array({text("Text")}))})),
      ui("Help"),
      ui("Settings", json::array(),
         json::array({ui("MusicSlider", json::array({{{"type", "Slider"}}})), ui("SpinToggle1", json::array({{{"type", "Toggle"}}})),
                      ui("SpinToggle2", json::array({{{"type", "Toggle"}}}))})),
      ui("HighScores", json::array(), json::array({text("Texts"), ui("GameCenterBtn")})),
  });
  screens.push_back(ui("BG"));
  screens.push_back(ui("BannerAdPlace"));
  screens.push_back(ui("RateGameMsg", json::array(), json::array({ui("BG")})));
  return {{"name", "Canvas"},
          {"rect", {{"sizeDelta", {1080, 1920}}}},
          {"components", json::array({{{"type", "Canvas"}, {"referenceResolution", {1080, 1920}}}})},
          {"children", screens}};
}

// The clip paths matter to the tests, which count played sounds by prefix: "Sounds/strikeCheer"
// matches either strike cheer, so a test need not know which variant was picked.
json ballObject() {
  json controller = {{"type", "mainScript"},
                     {"layerMaskGround", 1u << kGroundLayer},
                     {"scoretxt", "Canvas/MainMenu/Coins"},
                     {"onePinFallSound", "Sounds/onePin"},
                     {"strikeSounds", {"Sounds/crash1", "Sounds/crash2", "Sounds/crash3"}},
                     {"strikeCheersSounds", {"Sounds/strikeCheer1", "Sounds/strikeCheer2"}},
                     {"spareCheersSounds", {"Sounds/spareCheer1", "Sounds/spareCheer2"}},
                     {"gutterballSounds", {"Sounds/gutter1", "Sounds/gutter2"}}};
  // The centre height equals the radius, so the ball starts resting on the lane. Continuous
  // collision keeps a fast ball from skipping through a pin 0.9 deep between two physics steps.
  return {{"name", "ball"},
          {"position", {0, 0.92, 0}},
          {"components", json::array({{{"type", "RigidBody"}, {"mass", 6.4}, {"continuousCollision", true}},
                                      {{"type", "SphereCollider"}, {"radius", 0.92}, {"friction", 0.2}},
                                      {{"type", "AudioSource"}},
                                      controller})},
          {"children", json::array({{{"name", "ballMesh"}, {"children", json::array({{{"name", "TextureBallSkin"}}})}}})}};
}

}  // namespace

json laneSceneDocument() {
  json objects = json::array();
  objects.push_back({{"name", "physics"}, {"components", json::array({{{"type", "PhysicsSettings"}, {"gravity", {0, -84, 0}}}})}});
  json lane = box("lane", {0, -0.5f, 80}, {11, 1, 200});
  // The floor below gets no layer, so the ball's ground mask matches the lane and not the floor.
  lane["layer"] = kGroundLayer;
  objects.push_back(lane);
  objects.push_back(box("floor", {0, -4, 80}, {40, 1, 300}));
  objects.push_back(ballObject());
  objects.push_back({{"name", "camera"}, {"position", {0, 6, -10}}, {"components", json::array({{{"type", "Camera"}}})}});
  objects.push_back({{"name", "ballShadow"}, {"children", json::array({{{"name", "ballShadowGutter"}}})}});
  // Left without children: the lane and pins are separate root objects here, so switching this
  // object on or off does not touch them.
  objects.push_back({{"name", "levelParent"}});
  for (int i = 0; i < 10; ++i) {
    const glm::vec3 spot = pinSpot(i);
    // The digit in the name is the pin's index in the controller's arrays. The fall volume takes
    // it from the pin that leaves, so the name has to end in a number.
    objects.push_back({{"name", fmt::format("pin{}", i)},
                       {"tag", "pinTag"},
                       {"position", {spot.x, spot.y, spot.z}},
                       {"components", json::array({{{"type", "RigidBody"}, {"mass", 1.6}},
                                                   {{"type", "BoxCollider"}, {"size", {0.9, 3.25, 0.9}}}})}});
    // The volume spans y 2.7 to 3.1, inside the top of a standing pin that reaches 3.25. A pin
    // that tips or slides away takes its top out of the volume, and that exit is the fall.
    json fall = box(fmt::format("pinFall{}", i), {spot.x, 2.9f, spot.z}, {0.5f, 0.4f, 0.5f}, true);
    fall["components"].push_back({{"type", "fallTrigger"}});
    objects.push_back(fall);
  }
  json display = json::array();
  for (int i = 0; i < 10; ++i) display.push_back({{"name", fmt::format("Front{}", i)}});
  objects.push_back({{"name", "PinsDisplay"}, {"children", display}});
  // The trigger reaches from y = -2 to 4 and is wider than the lane and both gutters. A ball that
  // dropped to the floor, whose top is at -3.5, still reaches up to -1.66 and so crosses it.
  objects.push_back(box("endTrigger", {0, 1, kEndTriggerZ}, {20, 6, 1}, true));
  // With a width of 2 around 6.5 the volume starts at x = 5.5, exactly the lane's edge. A ball of
  // radius 0.92 touches it once its centre passes x = 4.58.
  objects.push_back(box("gutterballTrigger", {kGutterX, 0, 80}, {2, 3, 200}, true));
  objects.push_back(box("gutterballTrigger", {-kGutterX, 0, 80}, {2, 3, 200}, true));
  objects.push_back({{"name", "music"}, {"components", json::array({{{"type", "AudioSource"}, {"clip", "Musics/track1"}}})}});
  objects.push_back({{"name", "ballRollingSoundObj"},
                     {"components", json::array({{{"type", "AudioSource"}, {"clip", "Sounds/rolling"}, {"loop", true}}})}});
  objects.push_back({{"name", "cameraUI"}, {"children", json::array({{{"name", "menuParticle"}}})}});
  objects.push_back({{"name", "ballSelectionParent"}, {"children", json::array({{{"name", "ballsLocked"}}})}});
  objects.push_back(canvas());
  return {{"objects", objects}};
}

ControllerFixture::ControllerFixture(ControllerOptions options) {
  static std::atomic<int> sceneNumber{0};
  log::setEchoToStderr(false);
  registerEngineComponents();
  registerGameScripts();  // the game scene names scripts of every part of the game
  // Statics outlive a scene: start every test from their launch values.
  mainScript::inst = nullptr;
  // Tests that need more players set this through beginMatch().
  mainScript::playerCount = 1;
  termScript::termToShow = 0;

  // The process id keeps test programs running side by side apart, and the counter separates
  // fixtures within one process.
  sceneFile_ = std::filesystem::temp_directory_path() /
               fmt::format("pinrova_controller_{}_{}.json", ::getpid(), sceneNumber++);
  // The temporary stream closes at the end of this statement, so the whole document is on disk
  // before the engine opens it.
  std::ofstream(sceneFile_) << options.scene.dump();

  EngineConfig config;
  config.assetsFolder = std::filesystem::path(PINROVA_SOURCE_DIR) / "assets";
  config.dataFolder = options.dataFolder;
  // A fixed seed makes the random choices repeat from run to run.
  config.seed = options.seed;
  EngineBackends backends;
  auto app = std::make_unique<HeadlessAppServices>();
  // Must come before the move below, after which app is null.
  app->setScreenSize({options.screenWidth, options.screenHeight});
  backends.app = std::move(app);
  engine_ = std::make_unique<Engine>(std::move(config), std::move(backends));
  // No consent form, and no advert unless the test asks for them.
  engine_->settings().apply(R"({"consentDebugGeography": "notEEA"})", "test defaults");
  if (!options.adverts) engine_->settings().apply(R"({"advertsFill": false})", "test defaults");
  // ASSERT macros cannot be used in a constructor, so a failed start is recorded as a test failure
  // and the code carries on.
  if (!engine_->start(options.sceneName.empty() ? sceneFile_.string() : options.sceneName)) {
    ADD_FAILURE() << engine_->lastError();
  }
  // The instance pointer was cleared before the start, so a non-null value after this tick belongs
  // to this scene.
  frames(1);
  controller_ = mainScript::inst;
  if (!controller_) ADD_FAILURE() << "no mainScript on the ball";
}

ControllerFixture::~ControllerFixture() {
  // The engine goes first, while the instance pointer is still in place for anything its teardown
  // runs; clearing the pointer afterwards keeps it from dangling into the next test.
  engine_.reset();
  mainScript::inst = nullptr;
  std::filesystem::remove(sceneFile_);
  log::setEchoToStderr(true);
}

// Also finds inactive objects, since tests read hidden screens. A wrong path throws with the path
// in the message instead of handing back null.
GameObject& ControllerFixture::object(const std::string& path) {
  GameObject* found = scene().findIncludingInactive(path);
  if (!found) throw std::runtime_error("no object " + path);
  return *found;
}

void ControllerFixture::frames(int count) {
  for (int i = 0; i < count; ++i) engine_->tick(kFrameSeconds);
}

// Adding 0.5 rounds to the nearest frame: 3.4 seconds is 204 frames, even if the division lands a
// hair below and plain truncation would give 203. This equals game time while the time scale is 1.
void ControllerFixture::seconds(double gameSeconds) { frames(static_cast<int>(gameSeconds / kFrameSeconds + 0.5)); }

void ControllerFixture::beginMatch(int players) {
  mainScript& m = ms();
  mainScript::playerCount = players;
  match::resetScoreArrays(m);
  match::resetScoreCounters(m);
  m.currentTurn = m.curFrame = m.curShot = 0;
  m.bGameComplete = false;
  m.resetPins();
  // Screens change through their transition, which waits out the first half second of the scene.
  m.switchScreen("InGame");
  // Waits until the new screen is current and its animation value is back at zero. The cap of 240
  // frames, four seconds, keeps a transition that never ends from hanging the run.
  for (int i = 0; i < 240 && !(mainScript::curScreen == "InGame" && mainScript::btnAnimValue == 0.0f); ++i) frames(1);
}

void ControllerFixture::swipe(glm::vec2 from, glm::vec2 to, int steps, bool release) {
  engine_->input().pushPointerDown(from);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    // From y = 100 to 800 in 4 steps the pointer visits 275, 450, 625 and 800. Each move gets its
    // own frame, so the step count sets how long the swipe lasts and with it the speed of the
    // throw.
    engine_->input().pushPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    frames(1);
  }
  if (!release) return;
  engine_->input().pushPointerUp(to);
  frames(1);
}

std::vector<std::string> ControllerFixture::playedClips() const {
  std::vector<std::string> out;
  // The cast relies on the engine running a HeadlessAudio; setting another audio backend in the
  // constructor would break it.
  for (const PlayRecord& play : static_cast<HeadlessAudio&>(engine_->audio()).plays()) out.push_back(play.clip);
  return out;
}

void ControllerFixture::bowl(int pins) {
  mainScript& m = ms();
  frames(3);  // pin exits right after a rack is stood up are not falls
  // Pins already down are skipped, so after bowl(3) on a full rack a bowl(4) takes pins 3 to 6.
  // Asking for more than are standing counts just those left.
  for (int i = 0, counted = 0; i < 10 && counted < pins; ++i) {
    if (m.fallenArray[i] == 0) {
      m.fallTriggerOnExit(i);
      ++counted;
    }
  }
  // Resolves at once, without the wait that follows the end trigger in a real throw.
  m.resetBall();
}

}  // namespace pinrova::test

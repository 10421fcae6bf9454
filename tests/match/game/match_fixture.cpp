/*
 * Gives each test a live game scene that moves only when the test ticks it. The constructor resets
 * the controller's static fields, starts the scene and looks up the controller on "ball"; if a
 * step fails, it records a test failure and leaves game_ null. The helpers then drive the
 * controller directly or through pointer input, and advance the engine by whole frames through
 * tick. The static fields outlive the engine, so the destructor resets them again before the next
 * test in the process.
 */
#include "match_fixture.hpp"

#include <fmt/format.h>

#include "app/run.hpp"
#include "match/term_script.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"

namespace pinrova::testing {

namespace {

// Returns a value so that a static local can be initialised from it, which is what limits the
// registration to one run.
bool registerOnce() {
  registerEngineComponents();
  registerGameScripts();  // the game scene names scripts of every part of the game
  return true;
}

// Also registers the classes the scene file names, once per process, before the first engine loads it.
EngineConfig fixtureConfig(std::uint64_t seed) {
  static const bool registered = registerOnce();
  static_cast<void>(registered);
  EngineConfig config;
  config.assetsFolder = std::filesystem::path(PINROVA_SOURCE_DIR) / "assets";
  config.seed = seed;  // no data folder: preferences live in memory, fresh for every test
  return config;
}

// The controller's process-wide state back to its values before anything is loaded.
void resetSharedState() {
  mainScript::inst = nullptr;
  mainScript::playerCount = 1;
  mainScript::playerNames = {"Player 1", "Player 2", "Player 3", "Player 4"};
  mainScript::curScreen.clear();
  mainScript::soundEnabled = mainScript::soundCheersEnabled = false;
  mainScript::musicVol = 0.0f;
  mainScript::totalStrikesVal = mainScript::totalSparesVal = mainScript::totalThrowsVal = 0;
  mainScript::totalGamesPlayed = mainScript::totalScore = mainScript::bestScore = 0;
  mainScript::averageScore.clear();
  mainScript::adDisplacement = 0;
  mainScript::bAnimateGui = true;
  mainScript::btnAnimValue = 1.0f;
  mainScript::gameNamePos = 1.0f;
  termScript::termToShow = 0;
}

}  // namespace

// fixtureConfig runs in the member initialiser, so the component and script classes are registered
// before start loads the scene.
MatchFixture::MatchFixture(std::uint64_t seed) : engine_(fixtureConfig(seed), {}) {
  log::setEchoToStderr(false);
  // Must come before start: run afterwards, it would null mainScript::inst and wipe whatever
  // loading had set.
  resetSharedState();
  // No house adverts: a full-screen one stops game time, which these tests step on.
  engine_.settings().apply(R"({"advertCatalogueURL": ""})", "match tests");
  if (!engine_.start("1")) {
    ADD_FAILURE() << "the game scene did not load: " << engine_.lastError();
    return;
  }
  GameObject* ball = engine_.scenes().activeScene()->findIncludingInactive("ball");
  game_ = ball ? ball->getComponent<mainScript>() : nullptr;
  // One check covers both a missing object and an object without the script, since either leaves
  // game_ null.
  if (!game_) {
    ADD_FAILURE() << "the game scene has no controller on \"ball\"";
    return;
  }
  // Nothing on the menus moves during the scene's first half second.
  runFor(0.6);
}

// The body runs before engine_ is destroyed, so mainScript::inst is already null while the scene
// is torn down.
MatchFixture::~MatchFixture() {
  resetSharedState();
  log::setEchoToStderr(true);
}

void MatchFixture::tick(int frames) {
  for (int i = 0; i < frames; ++i) engine_.tick(kFrameSeconds);
}

// Reads game time, so it ends only while game time advances. The small slack keeps rounding in the
// summed frame times from costing an extra frame: at normal speed 0.5 s takes 30 ticks.
void MatchFixture::runFor(double gameSeconds) {
  const double end = now() + gameSeconds;
  while (now() < end - 1e-9) tick();
}

// The condition is tested before the time limit, so one that already holds costs no tick, and one
// that comes true on the last allowed frame still counts.
bool MatchFixture::runUntil(const std::function<bool()>& done, double maxGameSeconds) {
  const double end = now() + maxGameSeconds;
  while (!done()) {
    if (now() >= end) return false;
    tick();
  }
  return true;
}

void MatchFixture::goToScreen(const std::string& screen) {
  game().switchScreen(screen);
  ASSERT_TRUE(runUntil([&] { return mainScript::curScreen == screen; }, 3.0))
      << "screen " << screen << " never came up";
}

void MatchFixture::tap(glm::vec2 pixels) {
  engine_.input().pushPointerDown(pixels);
  tick();
  engine_.input().pushPointerUp(pixels);
  tick();
}

// The order matters: startGame takes the typed names only on the name screen, and setPlayerCount
// may refill the inputs, so the names are typed after it. It returns as soon as the start is
// requested; callers wait for "Help" or "InGame" themselves.
void MatchFixture::startFromNameScreen(mainScript::GAME_MODES mode, int players, bool withHelp) {
  goToScreen("EnterName");
  game().setGameMode(mode);
  game().setPlayerCount(players);
  for (int i = 0; i < 4; ++i) {
    if (game().enterNamePlayerTexts[i]) game().enterNamePlayerTexts[i]->setText(fmt::format("Bowler {}", i + 1));
  }
  game().showHelpScreen = withHelp;
  game().startGame();
}

void MatchFixture::finishMatchWith(const std::array<int, 4>& finals) {
  mainScript& g = game();
  for (int p = 0; p < mainScript::playerCount; ++p) {
    // Multiplies before dividing, so the last frame holds the exact final: 95 gives 9 in the first
    // frame and 95 in the tenth.
    for (int frame = 0; frame < 10; ++frame) g.runningTotalScoreArray[p][frame] = finals[p] * (frame + 1) / 10;
    // One past the last frame index, 9, so no frame is left to score.
    g.nextFrameToCalculate[p] = 10;
  }
  ASSERT_TRUE(match::endOfMatchTest(g, mainScript::playerCount, g.CHEAT_ENABLED));
}

glm::vec2 MatchFixture::screenPixels() const {
  const glm::ivec2 size = const_cast<Engine&>(engine_).screenSize();
  return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

// Throws after recording the failure, because a reference has no null to hand back.
GameObject& MatchFixture::object(std::string_view path) const {
  GameObject* found = const_cast<Engine&>(engine_).scenes().activeScene()->findIncludingInactive(path);
  if (!found) {
    ADD_FAILURE() << "no object " << path;
    throw std::runtime_error("missing scene object");
  }
  return *found;
}

bool MatchFixture::shown(std::string_view path) const { return object(path).activeSelf(); }

// The placeholder keeps a missing Text component distinct from a text that is empty.
std::string MatchFixture::textAt(std::string_view path) const {
  Text* text = object(path).getComponent<Text>();
  return text ? text->text() : std::string("<no text>");
}

}  // namespace pinrova::testing

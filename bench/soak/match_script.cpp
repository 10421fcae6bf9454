#include "match_script.hpp"

#include <fmt/format.h>

namespace pinrova::soak {

namespace {

using nlohmann::json;

constexpr double kSettle = 1.2;  // seconds for a screen transition to end, with some margin
constexpr int kScreenWidth = 1080, kScreenHeight = 1920;

json tap(const std::string& path) { return {{"do", "tap"}, {"path", path}}; }
json tapAt(int x, int y) { return {{"do", "tap"}, {"at", {x, y}}}; }
json wait(double seconds) { return {{"do", "wait"}, {"seconds", seconds}}; }
json screenIs(const std::string& screen) { return {{"screen", screen}}; }
json fieldIs(const std::string& field, const json& value) { return {{"field", field}, {"equals", value}}; }

json waitUntil(json condition, double timeout) {
  condition["do"] = "waitUntil";
  condition["timeout"] = timeout;
  return condition;
}

json assertField(const std::string& field, const json& value) {
  return {{"do", "assert"}, {"field", field}, {"equals", value}};
}

// Runs `steps` only while `condition` does not hold (once at most).
json unless(json condition, json steps) {
  return {{"do", "repeat"}, {"until", std::move(condition)}, {"times", 1}, {"steps", std::move(steps)}};
}

void append(json& steps, const json& more) {
  for (const json& step : more) steps.push_back(step);
}

// Taps a button and waits until `screen` is on show and has settled.
json go(const std::string& path, const std::string& screen) {
  return json::array({tap(path), waitUntil(screenIs(screen), 10), wait(kSettle)});
}

json swipeStep(Swipe swipe, bool hook) {
  // A hook starts right of where it ends: the ball curves (spin during the swipe).
  const int fromX = hook ? swipe.fromX + 40 : swipe.fromX;
  return {{"do", "swipe"}, {"from", {fromX, 150}}, {"to", {swipe.toX, 1150}}, {"seconds", hook ? 0.25 : 0.1}};
}

json throwAndResolve(Swipe swipe, bool hook) {
  return json::array({swipeStep(swipe, hook), waitUntil(fieldIs("mainScript.shotStarted", true), 3),
                      waitUntil(fieldIs("mainScript.shotStarted", false), 30)});
}

json untilComplete(json steps, int rounds) {
  return {{"do", "repeat"}, {"until", fieldIs("mainScript.bGameComplete", true)}, {"max", rounds}, {"steps", steps}};
}

// A person's ball in the modes where the player closes the scorecard by tapping the screen.
json personBall(Swipe swipe, bool hook) {
  json steps = throwAndResolve(swipe, hook);
  append(steps, json::array({wait(0.3), tapAt(kScreenWidth / 2, 900), wait(0.5)}));
  return steps;
}

// Against the computer its balls resolve and hide the card by themselves: wait for the person's
// turn, then throw once.
json personTurnAgainstCpu(Swipe swipe) {
  const json personUp = {{"all", json::array({fieldIs("mainScript.aiPlaying", false),
                                              fieldIs("mainScript.scorecardActive", false),
                                              fieldIs("mainScript.shotStarted", false)})}};
  const json complete = fieldIs("mainScript.bGameComplete", true);
  return json::array({waitUntil({{"any", json::array({personUp, complete})}}, 60),
                      unless(complete, throwAndResolve(swipe, false))});
}

std::string modeButton(MatchKind kind) {
  switch (kind) {
    case MatchKind::OnePlayer:
    case MatchKind::OnePlayerSpinDuringSwipe: return "Canvas/ModeSelect/SinglePlayerBtn";
    case MatchKind::VersusCpu: return "Canvas/ModeSelect/VsCpuBtn";
    default: return fmt::format("Canvas/ModeSelect/PassNPlay/PassNPlay{}Btn", playersOf(kind));
  }
}

}  // namespace

MatchKind kindOfMatch(int matchIndex) { return static_cast<MatchKind>(matchIndex % kMatchKinds); }

std::string kindName(MatchKind kind) {
  switch (kind) {
    case MatchKind::OnePlayer: return "one player";
    case MatchKind::OnePlayerSpinDuringSwipe: return "one player, spin during the swipe";
    case MatchKind::VersusCpu: return "against the computer";
    default: return fmt::format("pass and play, {} players", playersOf(kind));
  }
}

int playersOf(MatchKind kind) {
  switch (kind) {
    case MatchKind::OnePlayer:
    case MatchKind::OnePlayerSpinDuringSwipe: return 1;
    case MatchKind::VersusCpu:
    case MatchKind::PassAndPlay2: return 2;
    case MatchKind::PassAndPlay3: return 3;
    case MatchKind::PassAndPlay4: return 4;
  }
  return 1;
}

json playMatchScript(MatchKind kind, Swipe swipe) {
  json steps = json::array({waitUntil(screenIs("MainMenu"), 10)});
  const bool hook = kind == MatchKind::OnePlayerSpinDuringSwipe;

  // One-player matches choose their spin mode on the settings screen; its back button saves it.
  if (playersOf(kind) == 1) {
    append(steps, go("Canvas/MainMenu/SettingsBtn", "Settings"));
    steps.push_back(tap(hook ? "Canvas/Settings/SpinToggle2" : "Canvas/Settings/SpinToggle1"));
    steps.push_back(assertField("mainScript.spinAfterThrow", !hook));
    append(steps, go("Canvas/Settings/BackBtn", "MainMenu"));
  }

  append(steps, go("Canvas/MainMenu/PlayBtn", "ModeSelect"));
  steps.push_back(tap(modeButton(kind)));
  append(steps, json::array({waitUntil(screenIs("EnterName"), 10), wait(kSettle)}));
  // The one-time notice over the name screen, on a fresh install; its button comes after a few seconds.
  const std::string panel = "Canvas/EnterName/Containpanel";
  steps.push_back(unless({{"object", panel}, {"active", false}},
                         json::array({waitUntil({{"object", panel + "/Box/OkBtn"}, {"active", true}}, 10),
                                      tap(panel + "/Box/OkBtn"), waitUntil({{"object", panel}, {"active", false}}, 5)})));
  append(steps, json::array({tap("Canvas/EnterName/StartBtn"),
                             waitUntil({{"any", json::array({screenIs("Help"), screenIs("InGame")})}}, 10),
                             wait(kSettle),
                             // The help screen comes before the first match only; a tap closes it.
                             unless(screenIs("InGame"), json::array({tapAt(kScreenWidth / 2, kScreenHeight / 2),
                                                                     waitUntil(screenIs("InGame"), 10)})),
                             wait(kSettle)}));

  if (kind == MatchKind::VersusCpu) {
    steps.push_back(untilComplete(personTurnAgainstCpu(swipe), 40));
  } else {
    steps.push_back(untilComplete(personBall(swipe, hook), 21 * playersOf(kind) + 2));
  }
  steps.push_back(waitUntil(screenIs("GameOver"), 10));
  return {{"steps", steps}};
}

json backToMenuScript() {
  json steps = json::array(
      {waitUntil({{"object", "Canvas/GameOver/ButtonsPlace/Buttons/MenuBtn"}, {"active", true}}, 10), wait(0.3)});
  append(steps, go("Canvas/GameOver/ButtonsPlace/Buttons/MenuBtn", "MainMenu"));
  return {{"steps", steps}};
}

}  // namespace pinrova::soak

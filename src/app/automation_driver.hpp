#pragma once
// [SECTION] The automation driver: plays a JSON script of player actions and checks against a
// running game, one frame at a time, through the same input and hit testing a player uses.
// The format, with an example of every action, is in docs/automation.md.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace pinrova {

class Component;
class Engine;
class Settings;
class GameObject;
struct ClassInfo;

// A field named the way scripts name it: "mainScript.curFrame" (a script class: its singleton or
// only instance) or "Canvas/InGame/Text:Text.text" (an object path, ':' and a component class),
// optionally followed by array indexes: "mainScript.runningTotalScoreArray[0][9]".
struct FieldRef {
  const ClassInfo* info = nullptr;
  Component* instance = nullptr;  // null for a static field read without an instance
  std::string field;
  std::vector<std::size_t> indexes;  // "runningTotalScoreArray[0][9]" reads one item of an array field

  nlohmann::json read() const;
};

class AutomationDriver {
 public:
  // Where the "screen" condition reads the name of the screen on show.
  static constexpr const char* kScreenField = "mainScript.curScreen";

  // Reads and checks a script file; false with `error()` set when it is unreadable or malformed.
  bool load(const std::filesystem::path& file);
  bool loadText(const std::string& text, const std::string& label);
  // Settings for the run, applied before the first scene starts: kAutomationSettings, then the
  // script's own "settings" object on top.
  void applySettings(Settings& settings) const;
  // Scripts play without adverts or the consent form unless they ask for them, so that nothing
  // comes up over the screens they tap.
  static constexpr const char* kAutomationSettings = R"({"advertsFill": false, "consentDebugGeography": "notEEA"})";

  // Runs before each engine frame: carries out steps until one has to wait for later frames.
  void beforeFrame(Engine& engine);
  bool finished() const { return next_ >= steps_.size() && !failed(); }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Looks a target or field up in the running game; false with `why` when it cannot be found.
  static bool resolveTarget(Engine& engine, const std::string& target, const ClassInfo*& info, Component*& instance,
                            std::string& why);
  static bool resolveField(Engine& engine, const std::string& name, FieldRef& out, std::string& why);

 private:
  // A step in progress: not begun; begun (pointer or key down, or waiting); released, done next frame.
  enum class Phase { Start, Pressing, Released };
  bool runStep(Engine& engine, const nlohmann::json& step);  // true when the step is complete
  bool pointerAction(Engine& engine, const nlohmann::json& step);
  bool waitUntil(Engine& engine, const nlohmann::json& step);
  // Whether the condition holds now; `outState` (when not null) gets what was seen, for a failure
  // message, which is only worth building when a wait fails.
  bool conditionHolds(Engine& engine, const nlohmann::json& step, std::string* outState);
  std::optional<glm::vec2> pointOf(Engine& engine, const nlohmann::json& step, const char* key);
  void fail(const std::string& message);
  std::string where() const;

  std::string label_;
  nlohmann::json settings_;  // the script's "settings" object, or null
  std::vector<nlohmann::json> steps_;
  std::size_t next_ = 0;
  std::string error_;
  // The step in progress.
  Phase phase_ = Phase::Start;
  double startedAt_ = 0;
  glm::vec2 from_{0.0f}, to_{0.0f};
};

}  // namespace pinrova

/*
 * Plays a JSON script of steps against the running game. Loading parses the text and checks each
 * step's shape, so the code that runs a step can read its keys without testing them again. Before
 * each frame beforeFrame() runs steps in order until one asks for more time or fails. A step that
 * spans frames keeps its progress in phase_ and startedAt_, which are shared by all steps and
 * therefore belong to the current one only. Fields, methods and objects are found by name through
 * the class registry and the scenes. The first failure is stored in error_ and stops the run.
 */
#include "app/automation_driver.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <SDL.h>

#include "platform/core/json_record.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

namespace {

using nlohmann::json;

// Scripts nest a few levels (repeats inside repeats); checking and copying a step recurses once per
// level, so a script nested thousands of levels deep would overflow the stack.
constexpr int kMaxScriptDepth = 64;

// A new action needs its name here, a shape check in checkStep() and a branch in runStep(). A name
// listed without a branch would pass as a step that does nothing, because runStep() ends by
// returning true.
const std::set<std::string, std::less<>> kActions = {"tap",  "hold", "swipe",  "key",       "wait",       "waitUntil",
                                                     "call", "set",  "assert", "dump",      "timeScale", "screenshot",
                                                     "log",  "quit", "setActive", "repeat", "resize"};

// Numbers compare with a small tolerance, since floats pass through JSON.
bool jsonNear(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    // The tolerance grows with the second value, so callers pass the expected one second. For an
    // expected 2000 it is 0.2, and 2000.1 passes; for an expected 0.5 it stays at 0.0001.
    return std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(y));
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!jsonNear(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object() && b.is_object()) {
    // Equal sizes, together with every key of b being found in a, mean that both hold the same
    // keys.
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : b.items()) {
      if (!a.contains(key) || !jsonNear(a[key], value)) return false;
    }
    return true;
  }
  return a == b;
}

// A text widget showing a number counts as equal to that number ("123" and 123).
bool sameAsText(const json& a, const json& b) {
  // Exactly one side must be a string. Whole numbers are written out as digits; anything else
  // becomes a marker character that ordinary widget text does not contain, so 12.5 does not match
  // "12.5".
  auto text = [](const json& j) { return j.is_string() ? j.get<std::string>() : j.is_number_integer() ? j.dump() : std::string("\x01"); };
  return (a.is_string() != b.is_string()) && text(a) == text(b);
}

bool isPoint(const json& j) { return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(); }

// Checks one step's shape, so a malformed script fails before anything runs.
std::string checkStep(const json& step) {
  // An empty result means that the step is well formed; otherwise the text says what is wrong, and
  // loadText() puts the file and step number in front.
  if (!step.is_object()) return "a step must be an object";
  if (!step.contains("do") || !step["do"].is_string()) return "a step needs \"do\" naming its action";
  const std::string action = step["do"].get<std::string>();
  if (!kActions.contains(action)) return "unknown action '" + action + "'";
  auto needs = [&](const char* key) { return step.contains(key); };
  // These helpers test for the key first, because indexing a const JSON object with a missing key
  // is undefined behaviour.
  auto number = [&](const char* key) { return step.contains(key) && step[key].is_number(); };
  auto text = [&](const char* key) { return step.contains(key) && step[key].is_string(); };
  if (action == "tap" || action == "hold") {
    if (!text("path") && !(needs("at") && isPoint(step["at"]))) return action + " needs \"path\" or \"at\": [x, y]";
    if (action == "hold" && !number("seconds")) return "hold needs \"seconds\"";
  } else if (action == "swipe") {
    if (!(needs("from") && isPoint(step["from"])) || !(needs("to") && isPoint(step["to"]))) {
      return "swipe needs \"from\": [x, y] and \"to\": [x, y]";
    }
    if (needs("seconds") && !number("seconds")) return "swipe: \"seconds\" must be a number";
  } else if (action == "key") {
    if (!text("key") || (step["key"] != "back" && step["key"] != "space")) return "key needs \"key\": \"back\" or \"space\"";
  } else if (action == "wait") {
    if (!number("seconds")) return "wait needs \"seconds\"";
  } else if (action == "waitUntil") {
    // "any" is looked at before "all" and the first one present decides, in the same order as
    // conditionHolds(). Other condition keys beside a group are not examined.
    for (const char* group : {"any", "all"}) {
      if (!needs(group)) continue;
      if (!step[group].is_array() || step[group].empty()) return std::string("waitUntil: \"") + group + "\" needs a list of conditions";
      for (const auto& inner : step[group]) {
        // Conditions inside a group carry no "do" of their own, so a copy is given one and goes
        // through the same check, which also covers groups within groups.
        json asWait = inner;
        asWait["do"] = "waitUntil";
        if (std::string problem = checkStep(asWait); !problem.empty()) return problem;
      }
      return needs("timeout") && !number("timeout") ? "waitUntil: \"timeout\" must be a number" : std::string();
    }
    if (!text("screen") && !text("scene") && !text("field") && !text("object")) {
      return "waitUntil needs \"screen\", \"scene\", \"field\", \"object\", \"any\" or \"all\"";
    }
    if (text("field") && !needs("equals")) return "waitUntil with \"field\" needs \"equals\"";
    if (text("object") && !(needs("active") && step["active"].is_boolean())) return "waitUntil with \"object\" needs \"active\"";
    if (needs("timeout") && !number("timeout")) return "waitUntil: \"timeout\" must be a number";
  } else if (action == "call") {
    if (!text("target") || !text("method")) return "call needs \"target\" and \"method\"";
  } else if (action == "set") {
    if (!text("field") || !needs("value")) return "set needs \"field\" and \"value\"";
  } else if (action == "assert") {
    if (text("pref")) {
      // Only numbers and strings are accepted, because the type of the expected value later
      // chooses how the preference is read.
      if (!needs("equals") || !(step["equals"].is_number() || step["equals"].is_string())) {
        return "assert with \"pref\" needs \"equals\" with a number or a string";
      }
      return {};
    }
    if (!text("field")) return "assert needs \"field\" or \"pref\"";
    if (!needs("equals") && !text("equalsField") && !number("atLeast") && !number("atMost") && !text("contains")) {
      return "assert needs \"equals\", \"equalsField\", \"atLeast\", \"atMost\" or \"contains\"";
    }
  } else if (action == "dump") {
    const bool fields = needs("fields") && step["fields"].is_array();
    if (!fields && !text("target")) return "dump needs \"fields\": [...] or \"target\"";
    if (fields) {
      for (const auto& f : step["fields"]) {
        if (!f.is_string()) return "dump: every entry of \"fields\" must be a string";
      }
    }
    if (needs("to") && !text("to")) return "dump: \"to\" must be a file name";
  } else if (action == "repeat") {
    if (!needs("steps") || !step["steps"].is_array() || step["steps"].empty()) return "repeat needs a non-empty \"steps\" list";
    if (needs("times") && !(step["times"].is_number_integer() && step["times"].get<int>() >= 0)) {
      return "repeat: \"times\" must be a whole number of 0 or more";
    }
    // One of the two must bound the loop. With "until" alone, runStep() still stops after "max"
    // rounds, 1000 by default.
    if (!needs("times") && !needs("until")) return "repeat needs \"times\" or \"until\"";
    if (needs("until")) {
      const json& until = step["until"];
      if (!until.is_object()) return "repeat: \"until\" must be a condition like waitUntil's";
      json asWait = until;
      asWait["do"] = "waitUntil";
      if (std::string problem = checkStep(asWait); !problem.empty()) return "repeat: until: " + problem;
    }
    // The inner steps are checked now because runStep() later inserts them into the running list
    // without another check.
    for (const auto& inner : step["steps"]) {
      if (std::string problem = checkStep(inner); !problem.empty()) return "repeat: " + problem;
    }
  } else if (action == "setActive") {
    if (!text("path") || !(needs("active") && step["active"].is_boolean())) return "setActive needs \"path\" and \"active\"";
  } else if (action == "timeScale") {
    if (!number("value") || step["value"].get<double>() < 0) return "timeScale needs a \"value\" of 0 or more";
  } else if (action == "screenshot") {
    if (!text("to")) return "screenshot needs \"to\"";
  } else if (action == "resize") {
    const bool ok = needs("size") && step["size"].is_array() && step["size"].size() == 2 &&
                    step["size"][0].is_number_integer() && step["size"][1].is_number_integer() &&
                    step["size"][0].get<int>() > 0 && step["size"][1].get<int>() > 0;
    if (!ok) return "resize needs a \"size\" of two whole numbers above 0";
  }
  return {};
}

// Appends to the list instead of replacing it, so resolveTarget() can gather the active and the
// persistent scene into one count.
void collectInstances(const Scene& scene, const ClassInfo& info, std::vector<Component*>& out) {
  for (GameObject* root : scene.roots()) {
    for (Component* c : root->getComponentsInChildren<Component>(true)) {
      if (c->classInfo() && c->classInfo()->isA(info)) out.push_back(c);
    }
  }
}

GameObject* findAnywhere(Engine& engine, const std::string& path) {
  SceneManager& scenes = engine.scenes();
  // The active scene wins when both scenes have an object at the same path.
  if (Scene* active = scenes.activeScene()) {
    if (GameObject* o = active->findIncludingInactive(path)) return o;
  }
  return scenes.persistentScene().findIncludingInactive(path);
}

}  // namespace

bool AutomationDriver::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error_ = file.string() + ": cannot read the automation script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return loadText(text.str(), file.string());
}

bool AutomationDriver::loadText(const std::string& text, const std::string& label) {
  label_ = label;
  // The depth limit is applied while parsing, before checkStep() or any copy of a step can recurse
  // into the document.
  json document;
  if (JsonReadResult parsed = parseJsonValue(text, document, kMaxScriptDepth); !parsed.ok()) {
    error_ = label + ": " + parsed.error;
    return false;
  }
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    error_ = label + ": an automation script is {\"steps\": [ ... ]}";
    return false;
  }
  // Without a "settings" key this is null, which applySettings() skips.
  settings_ = document.contains("settings") ? document["settings"] : json();
  if (!settings_.is_null() && !settings_.is_object()) {
    error_ = label + ": \"settings\" is an object of setting names and values";
    return false;
  }
  steps_.clear();
  for (std::size_t i = 0; i < document["steps"].size(); ++i) {
    const json& step = document["steps"][i];
    if (std::string problem = checkStep(step); !problem.empty()) {
      // Steps are counted from 1 in messages, as in where(): index 0 is reported as step 1.
      error_ = label + ": step " + std::to_string(i + 1) + ": " + problem;
      return false;
    }
    steps_.push_back(step);
  }
  return true;
}

void AutomationDriver::applySettings(Settings& settings) const {
  // The order matters: the script's own settings are applied after the defaults, so a script can
  // depart from them.
  settings.apply(kAutomationSettings, "automation defaults");
  if (settings_.is_object()) settings.apply(settings_.dump(), label_ + " settings");
}

std::string AutomationDriver::where() const {
  // Valid only while next_ points at a step. Rounds unrolled by a repeat are part of the list, so
  // a step behind a repeat is reported with a higher number than its place in the file.
  return label_ + ": step " + std::to_string(next_ + 1) + " (" + steps_[next_]["do"].get<std::string>() + ")";
}

void AutomationDriver::fail(const std::string& message) {
  // Callers also return false, which leaves next_ on the failing step, so the position named here
  // is the right one.
  error_ = where() + ": " + message;
  log::error("automation: {}", error_);
}

bool AutomationDriver::resolveTarget(Engine& engine, const std::string& target, const ClassInfo*& info,
                                     Component*& instance, std::string& why) {
  // True with a null instance is a valid result: the class exists but no object of it was found.
  // Static fields can still be read then, while calls and instance fields are refused by the
  // callers.
  instance = nullptr;
  // Splits at the last colon, so "Canvas/Panel:NativeAdHandler" names the component of that class
  // on the object Canvas/Panel, and a path may contain colons itself.
  const auto colon = target.rfind(':');
  if (colon != std::string::npos) {
    const std::string path = target.substr(0, colon);
    const std::string className = target.substr(colon + 1);
    info = ClassRegistry::instance().find(className);
    if (!info) {
      why = "no class named '" + className + "'";
      return false;
    }
    GameObject* object = findAnywhere(engine, path);
    if (!object) {
      why = "no object at '" + path + "'";
      return false;
    }
    for (const auto& c : object->components()) {
      if (c->classInfo() && c->classInfo()->isA(*info)) {
        instance = c.get();
        return true;
      }
    }
    why = "'" + path + "' has no " + className;
    return false;
  }
  info = ClassRegistry::instance().find(target);
  if (!info) {
    why = "no class named '" + target + "'";
    return false;
  }
  // A script that keeps itself in a static "inst" is reached through it. The static names its
  // object by path, so the objects kept across scene changes are looked at first: a running
  // scene's object of the same name is then a later copy (a second ad manager).
  if (const FieldInfo* inst = info->field("inst"); inst && inst->isStatic) {
    // If the static names no object, or the object lacks the class, the search goes on with the
    // scan of both scenes below.
    const json path = inst->get(nullptr);
    if (path.is_string()) {
      GameObject* object = engine.scenes().persistentScene().findIncludingInactive(path.get<std::string>());
      if (!object) object = findAnywhere(engine, path.get<std::string>());
      if (object) {
        for (const auto& c : object->components()) {
          if (c->classInfo() && c->classInfo()->isA(*info)) {
            instance = c.get();
            return true;
          }
        }
      }
    }
  }
  std::vector<Component*> found;
  if (Scene* active = engine.scenes().activeScene()) collectInstances(*active, *info, found);
  collectInstances(engine.scenes().persistentScene(), *info, found);
  // Picking one of several would make a script depend on the order of objects, so the author has
  // to name a path.
  if (found.size() > 1) {
    why = std::to_string(found.size()) + " instances of " + target + "; name one by path (\"path:" + target + "\")";
    return false;
  }
  if (found.size() == 1) instance = found.front();
  return true;
}

nlohmann::json FieldRef::read() const {
  // Relies on resolveField() having succeeded: it has confirmed that the field exists and that an
  // instance is there if the field needs one.
  json value = info->field(field)->get(instance);
  for (std::size_t index : indexes) {
    // An index beyond the end gives null and not an error, so a waitUntil can wait for a list to
    // grow.
    if (!value.is_array() || index >= value.size()) return nullptr;
    value = json(value[index]);
  }
  return value;
}

bool AutomationDriver::resolveField(Engine& engine, const std::string& fullName, FieldRef& out, std::string& why) {
  // Peel trailing "[i]" indexes off the name.
  std::string name = fullName;
  out.indexes.clear();
  while (!name.empty() && name.back() == ']') {
    const auto open = name.rfind('[');
    std::size_t index = 0;
    // Cuts the text between the brackets: for "a[12]" the opening bracket is at 1 and the length
    // is 5, so 5 - 1 - 2 = 2 characters, "12", are taken.
    const std::string digits = open == std::string::npos ? std::string() : name.substr(open + 1, name.size() - open - 2);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text must be used up as digits, so "[]", "[-1]" and "[1x]" are all refused.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) {
      why = "'" + fullName + "' has a malformed index";
      return false;
    }
    // Peeling runs from the right, so each index goes in front: "x[2][5]" yields 5, then 2, and is
    // stored as 2, 5, the order in which read() descends.
    out.indexes.insert(out.indexes.begin(), index);
    name.erase(open);
  }
  const auto colon = name.rfind(':');
  const auto dot = name.rfind('.');
  // The field begins after the last dot, and that dot must lie behind the colon. In
  // "Panel1.5:Text" the only dot belongs to the object's path, so the name is refused as having no
  // field.
  if (dot == std::string::npos || (colon != std::string::npos && dot < colon)) {
    why = "'" + name + "' is not of the form target.field";
    return false;
  }
  if (!resolveTarget(engine, name.substr(0, dot), out.info, out.instance, why)) return false;
  out.field = name.substr(dot + 1);
  const FieldInfo* field = out.info->field(out.field);
  if (!field) {
    why = out.info->name + " has no field '" + out.field + "'";
    return false;
  }
  // A static field passes even with no object alive, which lets scripts read counters and the like
  // in any scene.
  if (!field->isStatic && !out.instance) {
    why = "no live " + out.info->name + " to read '" + out.field + "' from";
    return false;
  }
  return true;
}

std::optional<glm::vec2> AutomationDriver::pointOf(Engine& engine, const json& step, const char* key) {
  // Explicit coordinates win over a path and are used as given, without the visibility and hit
  // checks that follow.
  if (step.contains(key)) return glm::vec2(step[key][0].get<float>(), step[key][1].get<float>());
  const std::string path = step["path"].get<std::string>();
  Scene* scene = engine.scenes().activeScene();
  GameObject* object = engine.scenes().find(path);
  if (!scene || !object) {
    fail("no active object at '" + path + "'");
    return std::nullopt;
  }
  if (!object->rectTransform()) {
    fail("'" + path + "' is not an interface element");
    return std::nullopt;
  }
  // Layout is brought up to date first, because earlier steps in the same pass may have moved or
  // activated elements since the last frame.
  engine.ui().layout(*scene, engine.screenSize());
  const std::optional<Rect> rect = engine.ui().screenRectOf(*scene, *object);
  if (!rect) {
    fail("'" + path + "' is not on a canvas");
    return std::nullopt;
  }
  const glm::vec2 point = rect->center();
  // Through the real hit testing: a covered or disabled control is a failure, as a player would find it.
  GameObject* hit = engine.ui().hitTest(*scene, point);
  // The hit may lie on a child of the named object, such as the label of a button, so the parents
  // of what was hit are searched first. If nothing was hit, neither loop can match and the step
  // fails.
  for (GameObject* o = hit; o; o = o->parent()) {
    if (o == object) return point;
  }
  for (GameObject* o = object; o; o = o->parent()) {
    if (o == hit) return point;  // the element is part of the control that was hit
  }
  fail("'" + path + "' cannot be tapped: " + (hit ? "'" + hit->path() + "' is on top of it" : "no control takes a touch there (covered, hidden or not interactable)"));
  return std::nullopt;
}

bool AutomationDriver::pointerAction(Engine& engine, const json& step) {
  InputState& input = engine.input();
  const std::string action = step["do"].get<std::string>();
  const double now = engine.time().time();
  // Spreads one gesture over at least three frames: press, release, then a frame for the game to
  // react. A tap is down on the first call, up on the second and finished on the third.
  switch (phase_) {
    case Phase::Start: {
      std::optional<glm::vec2> start = pointOf(engine, step, action == "swipe" ? "from" : "at");
      if (!start) return false;
      from_ = *start;
      // For tap and hold the end equals the start, so the moves sent while pressing stay on one
      // point.
      to_ = action == "swipe" ? glm::vec2(step["to"][0].get<float>(), step["to"][1].get<float>()) : from_;
      input.pushPointerDown(from_);
      startedAt_ = now;
      phase_ = Phase::Pressing;
      return false;
    }
    case Phase::Pressing: {
      const double seconds = action == "tap" ? 0.0 : step.value("seconds", 0.2);
      // The fraction of the gesture that is done. A swipe from (100, 100) to (300, 100) over 0.2 s
      // has t = 0.25 after 0.05 s and moves to (150, 100). Zero seconds, as for a tap, count as
      // finished and avoid the division.
      const double t = seconds <= 0 ? 1.0 : (now - startedAt_) / seconds;
      if (t < 1.0) {
        input.pushPointerMove(from_ + (to_ - from_) * static_cast<float>(t));
        return false;
      }
      // Releases exactly at the target, even if the last frame ran past the planned time.
      input.pushPointerUp(to_);
      phase_ = Phase::Released;
      return false;
    }
    case Phase::Released:
      // The release has now been through a frame, so the next step sees its effect.
      return true;
  }
  return true;
}

bool AutomationDriver::conditionHolds(Engine& engine, const json& step, std::string* outState) {
  for (const char* group : {"any", "all"}) {
    if (!step.contains(group)) continue;
    // The second letter tells the two words apart. One loop then serves both: "any" is settled by
    // the first condition that holds, "all" by the first that does not.
    const bool any = group[1] == 'n';
    std::string parts;
    for (const auto& inner : step[group]) {
      std::string innerState;
      const bool holds = conditionHolds(engine, inner, outState ? &innerState : nullptr);
      if (outState) parts += (parts.empty() ? "" : "; ") + innerState;
      if (holds == any) {
        // Once settled, only the deciding condition is reported; the joined list is used when the
        // loop ran to its end.
        if (outState) *outState = innerState;
        return any;
      }
    }
    if (outState) *outState = parts;
    // No condition settled it: for "any" none held, so the result is false; for "all" none failed,
    // so it is true.
    return !any;
  }
  std::string why;
  if (step.contains("screen")) {
    FieldRef ref;
    // A name that cannot be resolved yet counts as a condition that does not hold, not as a failed
    // step, so a script can wait for an object that is still to be created.
    if (!resolveField(engine, kScreenField, ref, why)) {
      if (outState) *outState = why;
      return false;
    }
    const json value = ref.read();
    if (outState) *outState = "the screen is " + value.dump();
    return value == step["screen"];
  }
  if (step.contains("scene")) {
    const Scene* active = engine.scenes().activeScene();
    if (outState) *outState = active ? "the scene is \"" + active->name() + "\"" : "no scene is active";
    return active && active->name() == step["scene"].get<std::string>();
  }
  if (step.contains("field")) {
    FieldRef ref;
    if (!resolveField(engine, step["field"].get<std::string>(), ref, why)) {
      if (outState) *outState = why;
      return false;
    }
    const json value = ref.read();
    if (outState) *outState = step["field"].get<std::string>() + " is " + value.dump();
    return jsonNear(value, step["equals"]);
  }
  const std::string path = step["object"].get<std::string>();
  GameObject* object = findAnywhere(engine, path);
  const bool active = object && object->activeInHierarchy();
  if (outState) {
    *outState = object ? "'" + path + "' is " + (active ? "active" : "inactive") : "there is no '" + path + "'";
  }
  // A missing object counts as inactive, so "active": false also holds for an object that does not
  // exist.
  return active == step["active"].get<bool>();
}

bool AutomationDriver::waitUntil(Engine& engine, const json& step) {
  // Timeouts run on real time, so a paused game cannot hang a script.
  const double now = engine.time().realTimeSinceStartup();
  // Pressing only marks here that the clock has been started; beforeFrame() sets the phase back to
  // Start for the next step.
  if (phase_ == Phase::Start) {
    startedAt_ = now;
    phase_ = Phase::Pressing;
  }
  // Tested before the timeout, so a condition that already holds passes in the same frame, and one
  // that comes true at the last moment still counts.
  if (conditionHolds(engine, step, nullptr)) return true;
  if (now - startedAt_ > step.value("timeout", 10.0)) {
    std::string state;
    // Evaluated a second time just to describe the state; the regular polling passes null and
    // skips building that text.
    conditionHolds(engine, step, &state);
    fail("timed out after " + fmt::format("{:.1f}", step.value("timeout", 10.0)) + " s: " + state);
  }
  return false;
}

bool AutomationDriver::runStep(Engine& engine, const json& step) {
  const std::string action = step["do"].get<std::string>();
  std::string why;

  if (action == "tap" || action == "hold" || action == "swipe") return pointerAction(engine, step);
  if (action == "key") {
    const Key key = step["key"] == "back" ? Key::Back : Key::Space;
    // Same rhythm as pointerAction(): down and up are sent in separate frames, and one more frame
    // passes before the step counts as done.
    switch (phase_) {
      case Phase::Start:
        engine.input().pushKeyDown(key);
        phase_ = Phase::Pressing;
        return false;
      case Phase::Pressing:
        engine.input().pushKeyUp(key);
        phase_ = Phase::Released;
        return false;
      case Phase::Released:
        return true;
    }
  }
  if (action == "wait") {
    // Game seconds; while the game is paused the wait runs on real time instead.
    const bool paused = engine.time().timeScale() == 0;
    const double now = paused ? engine.time().realTimeSinceStartup() : engine.time().time();
    if (phase_ == Phase::Start) {
      startedAt_ = now;
      phase_ = Phase::Pressing;
    }
    // The small allowance absorbs rounding in summed frame times: ten steps of 0.1 add up to
    // slightly less than 1 and would otherwise cost a wait of 1 second an extra frame.
    return now - startedAt_ >= step["seconds"].get<double>() - 1e-9;
  }
  if (action == "waitUntil") return waitUntil(engine, step);
  if (action == "call") {
    const ClassInfo* info = nullptr;
    Component* instance = nullptr;
    // fail() returns nothing, so the comma expression records the error and then makes false the
    // result.
    if (!resolveTarget(engine, step["target"].get<std::string>(), info, instance, why)) return fail(why), false;
    if (!instance) return fail("no live " + info->name + " to call"), false;
    // Looked up ahead of the call so that a misspelt name gets its own message; other refusals by
    // the registry point to the log.
    if (!info->method(step["method"].get<std::string>())) {
      return fail(info->name + " has no method '" + step["method"].get<std::string>() + "'"), false;
    }
    if (!ClassRegistry::instance().callMethod(*instance, step["method"].get<std::string>(),
                                              methodArgFromJson(step.value("arg", json())))) {
      return fail("the call was refused (see the log)"), false;
    }
    return true;
  }
  if (action == "set") {
    FieldRef ref;
    if (!resolveField(engine, step["field"].get<std::string>(), ref, why)) return fail(why), false;
    const FieldInfo* field = ref.info->field(ref.field);
    if (!ref.indexes.empty()) return fail("set writes whole fields; drop the index"), false;
    // Read-only properties have no setter, and calling an empty one would throw.
    if (!field->set) return fail(step["field"].get<std::string>() + " is read-only"), false;
    FieldContext context{engine.scenes().activeScene(), &engine.scenes().persistentScene(), where()};
    if (!field->set(ref.instance, step["value"], context, why)) return fail(step["field"].get<std::string>() + ": " + why), false;
    return true;
  }
  if (action == "assert" && step.contains("pref")) {
    // A stored preference, read as the type of the expected value.
    const std::string key = step["pref"].get<std::string>();
    const PreferenceStore& prefs = engine.prefs();
    // A key that is not stored fails here, so a default value from the store cannot pass for a
    // stored one.
    if (!prefs.hasKey(key)) return fail("no preference '" + key + "' is stored"), false;
    const json& expected = step["equals"];
    // The integer test must come first: a whole number also satisfies is_number() and would be
    // read as a float.
    const json value = expected.is_number_integer() ? json(prefs.getInt(key))
                       : expected.is_number()       ? json(prefs.getFloat(key))
                                                    : json(prefs.getString(key));
    if (!jsonNear(value, expected)) return fail("preference " + key + " is " + value.dump() + ", expected " + expected.dump()), false;
    return true;
  }
  if (action == "assert") {
    FieldRef ref;
    if (!resolveField(engine, step["field"].get<std::string>(), ref, why)) return fail(why), false;
    const json value = ref.read();
    const std::string name = step["field"].get<std::string>();
    // Every check present in the step is applied to the one value read above, and all must pass;
    // the first that does not ends the step.
    if (step.contains("equals") && !jsonNear(value, step["equals"])) {
      return fail(name + " is " + value.dump() + ", expected " + step["equals"].dump()), false;
    }
    if (step.contains("equalsField")) {
      FieldRef other;
      if (!resolveField(engine, step["equalsField"].get<std::string>(), other, why)) return fail(why), false;
      const json expected = other.read();
      // Only "equalsField" accepts a text and a number as equal, which lets a label be compared
      // with the counter it displays. "equals" compares a string only with a string.
      if (!jsonNear(value, expected) && !sameAsText(value, expected)) {
        return fail(name + " is " + value.dump() + " but " + step["equalsField"].get<std::string>() + " is " +
                    expected.dump()), false;
      }
    }
    // A value that is not a number fails the bound, whatever the bound is.
    if (step.contains("atLeast") && !(value.is_number() && value.get<double>() >= step["atLeast"].get<double>())) {
      return fail(name + " is " + value.dump() + ", expected at least " + step["atLeast"].dump()), false;
    }
    if (step.contains("atMost") && !(value.is_number() && value.get<double>() <= step["atMost"].get<double>())) {
      return fail(name + " is " + value.dump() + ", expected at most " + step["atMost"].dump()), false;
    }
    if (step.contains("contains") &&
        !(value.is_string() && value.get<std::string>().find(step["contains"].get<std::string>()) != std::string::npos)) {
      return fail(name + " is " + value.dump() + ", expected to contain " + step["contains"].dump()), false;
    }
    return true;
  }
  if (action == "dump") {
    json out = json::object();
    if (step.contains("fields")) {
      for (const auto& f : step["fields"]) {
        FieldRef ref;
        if (!resolveField(engine, f.get<std::string>(), ref, why)) return fail(why), false;
        out[f.get<std::string>()] = ref.read();
      }
    } else {
      const ClassInfo* info = nullptr;
      Component* instance = nullptr;
      if (!resolveTarget(engine, step["target"].get<std::string>(), info, instance, why)) return fail(why), false;
      for (const auto& [name, field] : info->fields) {
        // Without a live instance only the static fields are written out; the others are left out
        // without an error.
        if (field.isStatic || instance) out[name] = field.get(instance);
      }
    }
    if (step.contains("to")) {
      std::ofstream file(step["to"].get<std::string>());
      file << out.dump(2) << '\n';
      // Tested after writing, so one check catches both a file that could not be opened and a
      // write error the stream has noticed.
      if (!file) return fail("cannot write '" + step["to"].get<std::string>() + "'"), false;
    } else {
      std::cout << out.dump() << std::endl;
    }
    return true;
  }
  if (action == "timeScale") {
    engine.time().setTimeScale(step["value"].get<double>());
    return true;
  }
  if (action == "screenshot") {
    // A run without a window only logs this and goes on, so the same script also works without a
    // display.
    if (!engine.takeScreenshot(step["to"].get<std::string>())) log::info("automation: no window, so no screenshot");
    return true;
  }
  if (action == "resize") {
    // The window the game draws in is the one holding the current GL context.
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
      SDL_SetWindowSize(window, step["size"][0].get<int>(), step["size"][1].get<int>());
    } else {
      log::info("automation: no window, so no resize");
    }
    return true;
  }
  if (action == "repeat") {
    // Unrolls one round in front of itself: the steps, then this repeat with one round fewer.
    if (step.contains("until") && conditionHolds(engine, step["until"], nullptr)) return true;
    // "times" takes precedence; without it the count comes from "max". "until" is tested before
    // each round, so the loop may run no round at all.
    const int rounds = step.value("times", step.value("max", 1000));
    if (rounds <= 0) {
      // Running out of "times" simply ends the loop; running out of "max" means the wait failed.
      if (!step.contains("times")) {
        std::string state;
        conditionHolds(engine, step["until"], &state);
        return fail("the condition never held: " + state), false;
      }
      return true;
    }
    json again = step;
    // Lowers the same key the count came from. With "times" 3 and one step A, the list grows into
    // repeat 3, A, repeat 2, A, repeat 1, A, repeat 0, and the last one ends the loop.
    again[step.contains("times") ? "times" : "max"] = rounds - 1;
    // The round is copied out before the insertion, because step refers to an element of steps_
    // and may be invalid once the list changes. Nothing below may use it afterwards.
    std::vector<json> round(step["steps"].begin(), step["steps"].end());
    round.push_back(std::move(again));
    // Goes directly behind the current step, which is then finished, so beforeFrame() moves on to
    // the first step of the round.
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(next_) + 1, round.begin(), round.end());
    return true;
  }
  if (action == "setActive") {
    GameObject* object = findAnywhere(engine, step["path"].get<std::string>());
    if (!object) return fail("no object at '" + step["path"].get<std::string>() + "'"), false;
    object->setActive(step["active"].get<bool>());
    return true;
  }
  if (action == "log") {
    log::info("automation: {}", step.value("message", std::string()));
    return true;
  }
  if (action == "quit") {
    engine.app().quit();
    return true;
  }
  return true;
}

void AutomationDriver::beforeFrame(Engine& engine) {
  while (next_ < steps_.size() && !failed()) {
    // False means either "not finished, try again next frame" or a failure. Steps that finish at
    // once follow each other in the same pass, so a set and the assert after it run with no game
    // frame between them.
    if (!runStep(engine, steps_[next_])) return;
    ++next_;
    // Resetting the phase here lets the next step start its own press or clock; without it the
    // step would take over the state of the one before.
    phase_ = Phase::Start;
  }
}

}  // namespace pinrova

#pragma once
// Scripts for the scene, physics-scene and engine tests: a Recorder that writes every callback it
// gets into one shared journal, and a Probe whose fields and methods cover every bound type.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/method_binding.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova::test {

// Lines of "<object name> <what>", in the order they happened.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Notes every lifecycle callback; hooks let a test act from inside one.
class Recorder : public Behaviour {
 public:
  std::function<void(Recorder&)> whenCreated, whenFirstFrame, whenFixedUpdate, whenUpdate, whenDestroyed;

  void note(const std::string& what) { journal().push_back(gameObject().name() + " " + what); }

  void onCreated() override {
    note("created");
    if (whenCreated) whenCreated(*this);
  }
  void onShown() override { note("shown"); }
  void onHidden() override { note("hidden"); }
  void onFirstFrame() override {
    note("firstFrame");
    if (whenFirstFrame) whenFirstFrame(*this);
  }
  void onFixedUpdate() override {
    note("fixedUpdate");
    if (whenFixedUpdate) whenFixedUpdate(*this);
  }
  void onUpdate() override {
    note("update");
    if (whenUpdate) whenUpdate(*this);
  }
  void onDestroyed() override {
    note("destroyed");
    if (whenDestroyed) whenDestroyed(*this);
  }

  // Reached by name (deferred calls, bindings).
  void ping() { note("ping"); }
  void pingWith(int n) { note("ping " + std::to_string(n)); }

  // A routine that notes each step.
  Routine steps(double waitGameSeconds) {
    note("routine start");
    co_await waitSeconds(waitGameSeconds);
    note("routine after seconds");
    co_await waitFrame();
    note("routine after frame");
    co_await waitEndOfFrame();
    note("routine at end of frame");
  }
};

// One field of every bound kind, and one method per argument kind.
class Probe : public Behaviour {
 public:
  int count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string label;
  std::vector<int> scores;
  std::array<std::vector<int>, 4> perPlayer;
  glm::vec3 offset{0.0f};
  GameObject* target = nullptr;
  Recorder* recorder = nullptr;
  std::vector<MethodBinding> onClick;

  static int sharedCount;
  static std::array<int, 3> sharedArray;
  static std::vector<std::string> calls;

  void bump() { calls.push_back("bump"); }
  void add(int n) { calls.push_back("add " + std::to_string(n)); }
  void scale(float f) { calls.push_back("scale " + std::to_string(f)); }
  void setFlag(bool b) { calls.push_back(std::string("setFlag ") + (b ? "true" : "false")); }
  void rename(std::string s) { calls.push_back("rename " + s); }
};

inline int Probe::sharedCount = 0;
inline std::array<int, 3> Probe::sharedArray{};
inline std::vector<std::string> Probe::calls;

// Registers the test classes once per test program.
inline void registerTestScripts() {
  static const bool done = [] {
    ClassRegistry& r = ClassRegistry::instance();
    r.add<Recorder>("Recorder").method("ping", &Recorder::ping).method("pingWith", &Recorder::pingWith);
    r.add<Probe>("Probe")
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("scores", &Probe::scores)
        .field("perPlayer", &Probe::perPlayer)
        .field("offset", &Probe::offset)
        .field("target", &Probe::target)
        .field("recorder", &Probe::recorder)
        .field("onClick", &Probe::onClick)
        .staticField("sharedCount", &Probe::sharedCount)
        .staticField("sharedArray", &Probe::sharedArray)
        .method("bump", &Probe::bump)
        .method("add", &Probe::add)
        .method("scale", &Probe::scale)
        .method("setFlag", &Probe::setFlag)
        .method("rename", &Probe::rename);
    return true;
  }();
  (void)done;
}

}  // namespace pinrova::test

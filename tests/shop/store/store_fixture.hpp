#pragma once
// The match controller's small lane scene with the shop added: a ball carousel of two sets of
// eight, a shop panel with three ball cards and a trail list (a chooser with four templates and
// trail cards numbered 2, 3, 5 and 8), the skins and select buttons on the controller, a swipe row,
// a theme manager and the coin flies. Tests tap, drag, tick frames and read what changed.

#include <string>

#include <nlohmann/json.hpp>

#include "match/controller/controller_fixture.hpp"

namespace pinrova::test {

// Ball cards in the fixture: ball 0 is free (no card script); balls 1 and 2 cost these.
inline constexpr int kBall1Price = 400;
inline constexpr int kBall2Price = 1000;

inline constexpr const char* kShop = "Canvas/Shop";
inline constexpr const char* kBallCards = "Canvas/Shop/Balls/Cards";
inline constexpr const char* kTrailCards = "Canvas/Shop/Trails/Cards";

// The document, for tests that change it before the engine starts.
nlohmann::json shopSceneDocument();

struct StoreOptions {
  nlohmann::json scene = shopSceneDocument();
  std::filesystem::path dataFolder;  // empty: preferences in memory only
};

class StoreFixture {
 public:
  explicit StoreFixture(StoreOptions options = {});

  ControllerFixture& game() { return *game_; }
  mainScript& ms() { return game_->ms(); }
  Scene& scene() { return game_->scene(); }
  GameObject& object(const std::string& path) { return game_->object(path); }
  template <class T>
  T& part(const std::string& path) {
    T* found = object(path).getComponent<T>();
    if (!found) throw std::runtime_error("no such part on " + path);
    return *found;
  }
  bool shown(const std::string& path) { return object(path).activeSelf(); }
  int storedInt(const std::string& key, int fallback = -12345);
  void frames(int count = 1) { game_->frames(count); }
  void seconds(double s) { game_->seconds(s); }

 private:
  std::unique_ptr<ControllerFixture> game_;
};

}  // namespace pinrova::test

#pragma once
// The engine services a scene's components can reach. The engine fills this once; pointers are
// null only in tests that build a bare scene (a component that needs a missing service logs an
// error and does nothing).

#include <cstdint>

namespace pinrova {

using InstanceId = std::uint64_t;

class GameTime;
class Scheduler;
class PhysicsSystem;
class InputState;
class AudioBackend;
class PreferenceStore;
class HttpClient;
class AppServices;
class Random;
class Settings;
class SceneManager;
class TextMeasurer;
class UiSystem;

struct Services {
  GameTime* time = nullptr;
  Scheduler* scheduler = nullptr;
  PhysicsSystem* physics = nullptr;
  InputState* input = nullptr;
  AudioBackend* audio = nullptr;
  PreferenceStore* prefs = nullptr;
  HttpClient* http = nullptr;
  AppServices* app = nullptr;
  Random* random = nullptr;
  Settings* settings = nullptr;
  SceneManager* scenes = nullptr;
  TextMeasurer* text = nullptr;
  UiSystem* ui = nullptr;
};

// Every object and component gets a process-wide id that is never reused, so a deferred call or a
// routine that names a destroyed one can tell.
InstanceId nextInstanceId();

}  // namespace pinrova

#pragma once
// Binds scene objects to the physics world: builds bodies from RigidBody and Collider components,
// pushes moved transforms into the world before a step, pulls simulated poses back after it, and
// hands the step's trigger and contact events to the scripts of both objects.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/physics_world.hpp"

namespace pinrova {

class Collider;
class Component;
class GameObject;
class RigidBody;

// What a script's collision callback receives: the other side of the contact.
struct Collision {
  GameObject* gameObject = nullptr;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // null when the other side is static scenery
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};          // pointing toward the object receiving the callback
  float relativeSpeed = 0.0f;
};

// What the physics steps of the process have cost so far, for benchmarks and profiling.
struct PhysicsStats {
  std::uint64_t steps = 0;
  // CPU time of the stepping thread inside step(), events dispatched to scripts included: on a busy
  // machine wall-clock time would count the waits for a core too.
  double stepSeconds = 0.0;
};

struct PhysicsHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

class PhysicsSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem();

  PhysicsWorld& world() { return world_; }
  void setGravity(glm::vec3 unitsPerSecondSquared);

  // One physics step: pending bodies are built, teleports pushed, the world steps, poses are
  // pulled back, then trigger enters, trigger exits and collision enters are dispatched.
  void step(float stepSeconds);
  // Totals over every physics system of the process (they all step on the main thread).
  static const PhysicsStats& processStats();

  // The nearest non-trigger collider on a layer in `layerMask` along the ray.
  std::optional<PhysicsHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    std::uint32_t layerMask = 0xffffffffu);

  // [SECTION] Used by the physics components
  // The owner's body must be (re)built before the next step or the next use.
  void markDirty(Component& owner);
  // The owner went away: its body leaves the world now.
  void remove(Component& owner);
  // The body of a rigid body, built now when pending. Invalid when it cannot be built.
  BodyId bodyOf(const RigidBody& rigidBody);
  // Moves the body to where its transform is now, at rest and asleep.
  void putToSleep(const RigidBody& rigidBody);

 private:
  struct Entry {
    Component* owner = nullptr;  // the RigidBody, or a collider standing on its own
    GameObject* object = nullptr;
    RigidBody* rigidBody = nullptr;
    Collider* collider = nullptr;  // the first collider of the body, reported in events
    BodyId body;
    std::uint64_t seenChangeCount = 0;  // the transform's change count the world last agreed with
    bool simulated = false;             // dynamic: the world moves the transform
  };
  void buildPending();
  void build(Component& owner);
  void destroyEntry(std::uint64_t ownerId);
  void pushTransforms();
  void pushTransform(Entry& entry);
  void pullTransforms();
  void dispatchEvents();
  Entry* entryOf(BodyId body);

  PhysicsWorld world_;
  std::unordered_map<std::uint64_t, Entry> entries_;         // by owner instance id
  std::vector<std::uint64_t> ownerByBodyIndex_;               // body index → owner id
  std::vector<Component*> dirty_;
  std::vector<TriggerEvent> enters_, exits_;
  std::vector<ContactEvent> contacts_;
};

}  // namespace pinrova

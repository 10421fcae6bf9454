#pragma once
// A simulated body on a scene object. Its colliders give its shape; its transform follows the
// simulation after every physics step, and a script that moves the transform teleports the body.

#include <glm/vec3.hpp>

#include "platform/physics/body_def.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/component.hpp"

namespace pinrova {

class RigidBody : public Component {
 public:
  // [SECTION] Settings (read when the body is built; change them before the object goes live)
  float mass = 1.0f;
  bool isKinematic = false;
  float drag = 0.0f;               // linear damping, fraction of velocity lost per second
  float angularDrag = 0.05f;
  bool continuousCollision = false;
  glm::vec3 centerOfMass{0.0f};    // in the object's frame: the point the body turns about
  float sleepLinearThreshold = 0.05f;
  float sleepAngularThreshold = 0.1f;
  bool allowSleep = true;

  // [SECTION] State
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 unitsPerSecond);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 radiansPerSecond);
  void setKinematic(bool kinematic);
  void addForce(glm::vec3 force);      // over the next physics step
  void addImpulse(glm::vec3 impulse);  // at once
  // The usual game-engine explosion: the push falls off linearly to nothing at `radius`, and the
  // centre is lowered by `upwardsModifier` for the push's direction only. Acts for one physics step.
  void addExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f);
  void wakeUp();
  // At rest and asleep where its transform is now, until something touches or moves it: for a
  // body set down still (a pin stood on its spot), so it costs nothing while it waits.
  void sleep();
  // The world position of the centre of mass.
  glm::vec3 worldCenterOfMass() const;

  void onShown() override;
  void onHidden() override;

  // The body in the world, built on first use. Invalid when there is no physics service.
  BodyId body() const;

 private:
  // The world holding this body, with the body's handle in `id`; null when there is no live body.
  PhysicsWorld* liveWorld(BodyId& id) const;
};

void registerPhysicsComponents();

}  // namespace pinrova

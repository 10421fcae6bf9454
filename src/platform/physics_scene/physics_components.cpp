/*
 * Ties colliders and rigid bodies on scene objects to the physics world. Showing or hiding a
 * component marks in the PhysicsSystem what has to be rebuilt, or removes it, while the shape
 * methods turn collider fields into scaled definitions. RigidBody's velocity and force calls look
 * up the current body each time and do nothing, or return zero, when there is none. A settings
 * component applies a scene's gravity and layer masks, and the registration at the end binds names
 * to the fields.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/physics_scene/physics_system.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

namespace {
// Absolute values let a mirrored scale count by its size: (-2, 1, 1) gives 2.
float largestAxis(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Null for a component that is not attached, or when its services carry no physics. Callers must
// check for that. attached() is tested first, so services() is asked only of an attached
// component.
PhysicsSystem* systemOf(const Component& c) { return c.attached() ? c.services().physics : nullptr; }
}  // namespace

// [SECTION] Colliders

RigidBody* Collider::attachedRigidBody() const { return gameObject().getComponent<RigidBody>(); }

// A solid collider beside a RigidBody is only a part of that body's shape, so the body is marked.
// A trigger, or a collider with no RigidBody, stands for itself and is marked alone.
void Collider::onShown() {
  PhysicsSystem* system = systemOf(*this);
  if (!system) return;
  RigidBody* rb = attachedRigidBody();
  if (rb && !isTrigger) {
    // A disabled body is never hidden, so it must not wait in the dirty list.
    if (rb->isActiveAndEnabled()) system->markDirty(*rb);
  } else {
    system->markDirty(*this);
  }
}

void Collider::onHidden() {
  PhysicsSystem* system = systemOf(*this);
  if (!system) return;
  // Always: it may stand in the dirty list or have a body of its own from before a RigidBody came.
  system->remove(*this);
  RigidBody* rb = attachedRigidBody();
  // The body is rebuilt without this shape, unless the body goes too.
  if (rb && !isTrigger && rb->isActiveAndEnabled() && !gameObject().isDestroyed()) system->markDirty(*rb);
}

ShapeDef SphereCollider::shape(glm::vec3 worldScale) const { return ShapeDef::sphere(radius * largestAxis(worldScale)); }

// size holds full edge lengths while the definition wants half of them: size (2, 1, 4) at scale
// (1, -2, 1) gives half extents (1, 1, 2).
ShapeDef BoxCollider::shape(glm::vec3 worldScale) const { return ShapeDef::box(0.5f * size * glm::abs(worldScale)); }

ShapeDef CapsuleCollider::shape(glm::vec3 worldScale) const {
  // The axis runs along y, so only x and z widen the capsule; the larger wins because its
  // cross-section must stay round.
  const float r = radius * std::max(std::abs(worldScale.x), std::abs(worldScale.z));
  const float h = height * std::abs(worldScale.y);
  // height includes the caps, but the definition measures from the middle to a cap centre, so the
  // radius comes off: height 2 and radius 0.5 give 0.5. A capsule shorter than its two caps gets
  // 0, which leaves a sphere of radius r.
  return ShapeDef::capsule(r, std::max(0.0f, 0.5f * h - r));
}

ShapeDef TurnedCollider::shape(glm::vec3 worldScale) const {
  std::vector<ShapeChild> children;
  for (const auto& section : sections) {
    std::vector<glm::vec3> points = revolveProfile(section, segments);
    // Scaling after the revolving lets x and z differ, which makes the rings elliptical.
    for (glm::vec3& p : points) p *= worldScale;
    children.push_back({ShapeDef::convexHull(std::move(points)), glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
  }
  // A single section needs no compound around it. Its placement is the identity, so dropping the
  // ShapeChild loses nothing.
  if (children.size() == 1) return children.front().shape;
  return ShapeDef::compound(std::move(children));
}

ShapeDef MeshCollider::shape(glm::vec3 worldScale) const {
  std::vector<glm::vec3> scaled = vertices;
  for (glm::vec3& v : scaled) v *= worldScale;
  std::vector<std::uint32_t> idx;
  idx.reserve(indices.size());
  // A negative index becomes 0; cast as it is, -1 would turn into 4294967295.
  for (int i : indices) idx.push_back(static_cast<std::uint32_t>(std::max(0, i)));
  return ShapeDef::triangleMesh(std::move(scaled), std::move(idx));
}

// [SECTION] RigidBody

void RigidBody::onShown() {
  PhysicsSystem* system = systemOf(*this);
  if (!system) return;
  system->markDirty(*this);
  // Colliders shown before this body stand as static bodies of their own: rebuilding them drops those.
  for (Collider* c : gameObject().getComponents<Collider>()) {
    if (!c->isTrigger && c->isActiveAndEnabled()) system->markDirty(*c);
  }
}

void RigidBody::onHidden() {
  if (PhysicsSystem* system = systemOf(*this)) system->remove(*this);
}

BodyId RigidBody::body() const {
  PhysicsSystem* system = systemOf(*this);
  return system ? system->bodyOf(*this) : BodyId{};
}

// Looks the handle up afresh on each call, since a rebuild may have replaced the body. id may be
// used only when the result is not null.
PhysicsWorld* RigidBody::liveWorld(BodyId& id) const {
  PhysicsSystem* system = systemOf(*this);
  if (!system) return nullptr;
  id = system->bodyOf(*this);
  return system->world().isValid(id) ? &system->world() : nullptr;
}

glm::vec3 RigidBody::velocity() const {
  BodyId id;
  PhysicsWorld* world = liveWorld(id);
  return world ? world->getLinearVelocity(id) : glm::vec3(0.0f);
}

// Without a live body the value is dropped, not kept for later. The wake afterwards lets a
// sleeping body act on its new velocity.
void RigidBody::setVelocity(glm::vec3 unitsPerSecond) {
  BodyId id;
  if (PhysicsWorld* world = liveWorld(id)) {
    world->setLinearVelocity(id, unitsPerSecond);
    world->wakeUp(id);
  }
}

glm::vec3 RigidBody::angularVelocity() const {
  BodyId id;
  PhysicsWorld* world = liveWorld(id);
  return world ? world->getAngularVelocity(id) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(glm::vec3 radiansPerSecond) {
  BodyId id;
  if (PhysicsWorld* world = liveWorld(id)) {
    world->setAngularVelocity(id, radiansPerSecond);
    world->wakeUp(id);
  }
}

void RigidBody::setKinematic(bool kinematic) {
  // Written even when there is no live body, so the choice stays on the component.
  isKinematic = kinematic;
  BodyId id;
  if (PhysicsWorld* world = liveWorld(id)) world->setKinematic(id, kinematic);
  // Rebuild the bookkeeping so the transform follows (or leads) the body as it should now.
  if (PhysicsSystem* system = systemOf(*this)) system->markDirty(*this);
}

void RigidBody::addForce(glm::vec3 force) {
  BodyId id;
  if (PhysicsWorld* world = liveWorld(id)) world->addForce(id, force);
}

void RigidBody::addImpulse(glm::vec3 impulse) {
  BodyId id;
  if (PhysicsWorld* world = liveWorld(id)) world->addImpulse(id, impulse);
}

void RigidBody::addExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier) {
  BodyId id;
  if (PhysicsWorld* world = liveWorld(id)) {
    // The force lasts for the next step only, so the body has to be awake for it. This wakes
    // bodies beyond the radius too, as the distance plays no part here.
    world->wakeUp(id);
    world->addExplosionForce(id, force, centre, radius, upwardsModifier);
  }
}

void RigidBody::wakeUp() {
  BodyId id;
  if (PhysicsWorld* world = liveWorld(id)) world->wakeUp(id);
}

// Handed to the system without asking for a live body first, unlike wakeUp, so the request reaches
// it in either case.
void RigidBody::sleep() {
  if (PhysicsSystem* system = systemOf(*this)) system->putToSleep(*this);
}

// Computed from the object's transform, not the body's pose, so it also works before a body
// exists.
glm::vec3 RigidBody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass); }

// [SECTION] Registration

namespace {
// Sets world gravity and the layers that meet from a scene file, so each scene carries its own
// physics tuning.
class PhysicsSettings : public Component {
 public:
  glm::vec3 gravity{0.0f, -84.0f, 0.0f};
  // [layer, mask]: bodies on the layer meet only bodies on the layers of the bit mask (a trigger
  // that only needs to see the ball is then never tested against anything else). Unlisted layers
  // meet every layer.
  std::vector<std::array<std::uint32_t, 2>> layerCollisionMasks;

  void onCreated() override {
    PhysicsSystem* system = systemOf(*this);
    if (!system) return;
    // Applied even if the scene file gives no gravity: the component's default then replaces
    // whatever the world had.
    system->setGravity(gravity);
    for (const auto& [layer, mask] : layerCollisionMasks) {
      // A bad entry is logged and skipped, and the entries after it still apply.
      if (layer >= kLayerCount) {
        log::error("PhysicsSettings on '{}': layer {} in layerCollisionMasks is not 0-31", gameObject().path(), layer);
        continue;
      }
      for (std::uint32_t other = 0; other < kLayerCount; ++other) {
        // Each entry writes all 32 pairs of its layer, on or off, and a pair belongs to both
        // layers, so the later entry wins. With [8, 1] then [9, 256], the first turns 8-9 off and
        // the second, having bit 8 set, turns it on again.
        system->world().setLayerCollision(layer, other, ((mask >> other) & 1u) != 0);
      }
    }
  }
};

// Binds the fields that every collider inherits, then hands the binder back so the caller can
// chain the ones of its own type.
template <class T>
ClassBinder<T> colliderFields(ClassBinder<T> b) {
  b.field("isTrigger", &T::isTrigger)
      .field("center", &T::center)
      .field("friction", &T::friction)
      .field("restitution", &T::restitution)
      .field("rollingFriction", &T::rollingFriction);
  return b;
}
}  // namespace

void registerPhysicsComponents() {
  ClassRegistry& r = ClassRegistry::instance();
  r.add<PhysicsSettings>("PhysicsSettings", false)
      .field("gravity", &PhysicsSettings::gravity)
      .field("layerCollisionMasks", &PhysicsSettings::layerCollisionMasks);
  // The two velocities are properties because the live body holds them, not the component: reading
  // gives zero without a body, and writing goes through the setters that wake it.
  r.add<RigidBody>("RigidBody", false)
      .field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("continuousCollision", &RigidBody::continuousCollision)
      .field("centerOfMass", &RigidBody::centerOfMass)
      .field("sleepLinearThreshold", &RigidBody::sleepLinearThreshold)
      .field("sleepAngularThreshold", &RigidBody::sleepAngularThreshold)
      .field("allowSleep", &RigidBody::allowSleep)
      .property<glm::vec3>("velocity", [](const RigidBody& b) { return b.velocity(); },
                           [](RigidBody& b, glm::vec3 v) { b.setVelocity(v); })
      .property<glm::vec3>("angularVelocity", [](const RigidBody& b) { return b.angularVelocity(); },
                           [](RigidBody& b, glm::vec3 v) { b.setAngularVelocity(v); });
  colliderFields(r.add<SphereCollider>("SphereCollider", false)).field("radius", &SphereCollider::radius);
  colliderFields(r.add<BoxCollider>("BoxCollider", false)).field("size", &BoxCollider::size);
  colliderFields(r.add<CapsuleCollider>("CapsuleCollider", false))
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height);
  colliderFields(r.add<TurnedCollider>("TurnedCollider", false))
      .field("sections", &TurnedCollider::sections)
      .field("segments", &TurnedCollider::segments);
  colliderFields(r.add<MeshCollider>("MeshCollider", false))
      .field("vertices", &MeshCollider::vertices)
      .field("indices", &MeshCollider::indices);
}

}  // namespace pinrova

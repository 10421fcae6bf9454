/*
 * Keeps one entry per owning component, keyed by its instance id, and translates between scene
 * transforms and bodies whose origin is the centre of mass. Components are queued as dirty and
 * turned into bodies by the next step, ray cast or body lookup. A second table leads from a body's
 * index back to its owner, which is how events and ray hits find their objects. Each entry
 * remembers the transform change count it last agreed with, so a script's move can be told apart
 * from a pose the simulation wrote.
 */
#include "platform/physics_scene/physics_system.hpp"

#include <algorithm>
#include <ctime>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

namespace {
// Multiplies the local scales up the parent chain, component by component, and ignores rotations
// between the levels. A scale of (2, 1, 1) under a parent of (3, 3, 3) gives (6, 3, 3).
glm::vec3 worldScaleOf(const Transform& t) {
  glm::vec3 scale = t.localScale();
  for (const Transform* p = t.parent(); p; p = p->parent()) scale *= p->localScale();
  return scale;
}

// Adds a shape to a compound at `offset`; a compound's own parts are added one by one, since a
// compound cannot hold another.
void appendShape(std::vector<ShapeChild>& children, ShapeDef shape, glm::vec3 offset) {
  if (shape.type != ShapeType::Compound) {
    children.push_back({std::move(shape), offset, glm::quat(1, 0, 0, 0)});
    return;
  }
  // The parts' positions are already in the frame that `offset` is given in, so adding it moves
  // them without touching their rotations.
  for (ShapeChild& part : shape.children) children.push_back({std::move(part.shape), part.position + offset, part.rotation});
}

PhysicsStats stepTotals;

// Room for as many events of a step as the world keeps room for.
constexpr std::size_t kEventRoom = 64;

// One stack for every kind of callback, with room from the start: an object with more scripts,
// or a deeper nesting, than any before does not grow it during a roll.
std::vector<Behaviour*>& scriptStack() {
  static thread_local std::vector<Behaviour*> stack = [] {
    std::vector<Behaviour*> made;
    made.reserve(64);  // far more than any object's scripts times the deepest nesting
    return made;
  }();
  return stack;
}

// Every live behaviour on the object gets the callback, in component order: the ones there were
// when it began, as a callback may add or remove components. They are listed on a stack kept
// from call to call: contacts come every frame of a roll.
template <class Fn>
void tellScripts(GameObject& object, Fn&& fn) {
  if (object.isDestroyed()) return;
  std::vector<Behaviour*>& listed = scriptStack();
  // A callback may cause another call of this function on the same thread. That call lists its
  // behaviours above this one's and shrinks the stack back before returning: with three listed
  // here from 0, the nested call starts at 3. Indices are used because they stay right if the
  // vector grows meanwhile.
  const std::size_t first = listed.size();
  for (const auto& c : object.components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) listed.push_back(b);
  }
  const std::size_t end = listed.size();
  for (std::size_t i = first; i < end; ++i) {
    // Checked at delivery and not while listing, so a behaviour that an earlier callback disabled
    // is skipped.
    if (listed[i]->isActiveAndEnabled()) fn(*listed[i]);
  }
  listed.resize(first);
}
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
}  // namespace

PhysicsSystem::PhysicsSystem() {
  // The step's events are copied into these: the first trigger of a roll then allocates nothing.
  enters_.reserve(kEventRoom);
  exits_.reserve(kEventRoom);
  contacts_.reserve(kEventRoom);
}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::setGravity(glm::vec3 unitsPerSecondSquared) { world_.setGravity(unitsPerSecondSquared); }

void PhysicsSystem::markDirty(Component& owner) {
  // Keeps each owner listed once; bodyOf() takes out a single occurrence and relies on that.
  if (std::find(dirty_.begin(), dirty_.end(), &owner) == dirty_.end()) dirty_.push_back(&owner);
}

void PhysicsSystem::remove(Component& owner) {
  // The list holds plain pointers, so an owner that goes away must leave it before buildPending()
  // could follow the pointer.
  std::erase(dirty_, &owner);
  destroyEntry(owner.instanceId());
}

void PhysicsSystem::destroyEntry(std::uint64_t ownerId) {
  auto it = entries_.find(ownerId);
  if (it == entries_.end()) return;
  if (world_.isValid(it->second.body)) {
    // Zero marks the slot as having no owner. An id without an entry is simply ignored by this
    // method, so build() can call it for a first build too.
    ownerByBodyIndex_[it->second.body.index] = 0;
    world_.destroyBody(it->second.body);
  }
  entries_.erase(it);
}

BodyId PhysicsSystem::bodyOf(const RigidBody& rigidBody) {
  auto pending = std::find(dirty_.begin(), dirty_.end(), &rigidBody);
  if (pending != dirty_.end()) {
    // Taken off the list before building, so the next buildPending() does not build the same body
    // a second time.
    dirty_.erase(pending);
    build(const_cast<RigidBody&>(rigidBody));
  }
  auto it = entries_.find(rigidBody.instanceId());
  return it == entries_.end() ? BodyId{} : it->second.body;
}

void PhysicsSystem::buildPending() {
  while (!dirty_.empty()) {
    Component* owner = dirty_.back();
    // Popped before the build, so the list may grow during it; the loop runs until nothing is
    // left. The owner marked last is built first.
    dirty_.pop_back();
    build(*owner);
  }
}

void PhysicsSystem::build(Component& owner) {
  // Keep the motion of a body that is rebuilt (a collider added or removed while it moves).
  glm::vec3 keptVelocity{0.0f}, keptSpin{0.0f};
  bool keepMotion = false;
  // The velocities have to be read before destroyEntry() below removes the old body.
  if (auto it = entries_.find(owner.instanceId()); it != entries_.end() && world_.isValid(it->second.body)) {
    keptVelocity = world_.getLinearVelocity(it->second.body);
    keptSpin = world_.getAngularVelocity(it->second.body);
    keepMotion = true;
  }
  destroyEntry(owner.instanceId());
  // The old body is already gone here, so marking a disabled owner dirty is enough to take it out
  // of the world.
  if (!owner.isActiveAndEnabled() || owner.gameObject().isDestroyed()) return;

  GameObject& object = owner.gameObject();
  Transform& transform = object.transform();
  const glm::vec3 scale = worldScaleOf(transform);
  Entry entry;
  entry.owner = &owner;
  entry.object = &object;
  BodyDef def;
  def.position = transform.position();
  def.rotation = transform.rotation();
  def.layer = static_cast<std::uint32_t>(object.layer());
  def.userId = owner.instanceId();

  if (auto* rb = dynamic_cast<RigidBody*>(&owner)) {
    std::vector<Collider*> colliders;
    for (Collider* c : object.getComponents<Collider>()) {
      // Triggers stay out of the body's shape; each gets a body of its own in the collider branch
      // below.
      if (c->isActiveAndEnabled() && !c->isTrigger) colliders.push_back(c);
    }
    if (colliders.empty()) {
      log::error("'{}': a RigidBody needs a collider on the same object; it is not simulated", object.path());
      return;
    }
    const glm::vec3 com = rb->centerOfMass * scale;
    // A lone collider centred on the centre of mass needs no offset, so its shape is used without
    // a compound around it.
    if (colliders.size() == 1 && colliders.front()->center * scale == com) {
      def.shape = colliders.front()->shape(scale);
    } else {
      std::vector<ShapeChild> children;
      // Part positions are relative to the centre of mass: at scale 1, a collider centre of (0, 2,
      // 0) and a centre of mass of (0, 0.5, 0) put the part at (0, 1.5, 0).
      for (Collider* c : colliders) appendShape(children, c->shape(scale), c->center * scale - com);
      def.shape = ShapeDef::compound(std::move(children));
    }
    // The body's origin is the centre of mass, not the object's origin. pushTransform() adds the
    // same offset and pullTransforms() subtracts it, so the three must change together.
    def.position = transform.position() + transform.rotation() * com;
    def.mass = rb->mass;
    def.kinematic = rb->isKinematic;
    def.linearDamping = rb->drag;
    def.angularDamping = rb->angularDrag;
    def.continuousCollision = rb->continuousCollision;
    def.sleepLinearThreshold = rb->sleepLinearThreshold;
    def.sleepAngularThreshold = rb->sleepAngularThreshold;
    def.allowSleep = rb->allowSleep;
    // One set of surface values serves the whole body, so with several colliders the first active
    // non-trigger one decides.
    def.friction = colliders.front()->friction;
    def.restitution = colliders.front()->restitution;
    def.rollingFriction = colliders.front()->rollingFriction;
    if (keepMotion) {
      def.linearVelocity = keptVelocity;
      def.angularVelocity = keptSpin;
    }
    entry.rigidBody = rb;
    entry.collider = colliders.front();
    // A kinematic body follows its transform, so pullTransforms() must pass it over.
    entry.simulated = !rb->isKinematic;
  } else if (auto* collider = dynamic_cast<Collider*>(&owner)) {
    if (!collider->isTrigger && collider->attachedRigidBody()) return;  // part of that body's shape
    ShapeDef shape = collider->shape(scale);
    const glm::vec3 offset = collider->center * scale;
    if (offset != glm::vec3(0.0f)) {
      // A mesh has its vertices shifted directly; other shapes are moved by wrapping them in a
      // compound.
      if (shape.type == ShapeType::TriangleMesh) {
        for (glm::vec3& v : shape.vertices) v += offset;
      } else {
        std::vector<ShapeChild> children;
        appendShape(children, std::move(shape), offset);
        shape = ShapeDef::compound(std::move(children));
      }
    }
    def.shape = std::move(shape);
    def.mass = 0.0f;
    def.trigger = collider->isTrigger;
    def.friction = collider->friction;
    def.restitution = collider->restitution;
    def.rollingFriction = collider->rollingFriction;
    entry.collider = collider;
    entry.rigidBody = nullptr;
  }

  entry.body = world_.createBody(def);
  if (!world_.isValid(entry.body)) {
    log::error("'{}': its collision shape could not be built; it is not simulated", object.path());
    return;
  }
  // Grown to fit the index, with new slots at zero: index 9 in a table of 4 makes it 10 long.
  if (ownerByBodyIndex_.size() <= entry.body.index) ownerByBodyIndex_.resize(entry.body.index + 1, 0);
  ownerByBodyIndex_[entry.body.index] = owner.instanceId();
  // The body was created at the current pose, so the next pushTransforms() has nothing to send for
  // it.
  entry.seenChangeCount = transform.changeCount();
  entries_[owner.instanceId()] = entry;
}

PhysicsSystem::Entry* PhysicsSystem::entryOf(BodyId body) {
  if (body.index >= ownerByBodyIndex_.size()) return nullptr;
  auto it = entries_.find(ownerByBodyIndex_[body.index]);
  // The whole handle is compared, not just the index, so an old handle does not find the body that
  // now has its slot.
  if (it == entries_.end() || !(it->second.body == body)) return nullptr;
  return &it->second;
}

void PhysicsSystem::pushTransforms() {
  for (auto& [id, entry] : entries_) pushTransform(entry);
}

void PhysicsSystem::pushTransform(Entry& entry) {
  Transform& transform = entry.object->transform();
  if (transform.changeCount() == entry.seenChangeCount) return;
  glm::vec3 position = transform.position();
  if (entry.rigidBody) position += transform.rotation() * (entry.rigidBody->centerOfMass * worldScaleOf(transform));
  world_.setPose(entry.body, position, transform.rotation());
  entry.seenChangeCount = transform.changeCount();
}

void PhysicsSystem::putToSleep(const RigidBody& rigidBody) {
  const BodyId body = bodyOf(rigidBody);
  Entry* entry = entryOf(body);
  if (!entry) return;
  // The teleport first: pushed at the next step, it would wake the body again.
  pushTransform(*entry);
  world_.putToSleep(body);
}

void PhysicsSystem::pullTransforms() {
  for (auto& [id, entry] : entries_) {
    // A sleeping body has not moved, so its transform and change count are left alone.
    if (!entry.simulated || world_.isSleeping(entry.body)) continue;
    Transform& transform = entry.object->transform();
    const glm::quat rotation = world_.getRotation(entry.body);
    const glm::vec3 com = entry.rigidBody->centerOfMass * worldScaleOf(transform);
    // Undoes the offset from build(): unrotated, a body at (0, 3.5, 0) with a centre of mass of
    // (0, 0.5, 0) puts the object at (0, 3, 0).
    transform.setPosition(world_.getPosition(entry.body) - rotation * com);
    transform.setRotation(rotation);
    // Read after both setters; otherwise the next step would take the simulation's own pose for a
    // teleport and push it back.
    entry.seenChangeCount = transform.changeCount();
  }
}

void PhysicsSystem::dispatchEvents() {
  // Copy the step's events first (into reused buffers): a script may add or remove bodies, which
  // must not disturb the arrays being walked.
  enters_ = world_.triggerEnters();
  exits_ = world_.triggerExits();
  contacts_ = world_.contactBegins();

  auto deliverTrigger = [&](const TriggerEvent& e, bool enter) {
    // Looked up for each event as its turn comes, so an event is dropped if an earlier callback
    // removed either body.
    Entry* trigger = entryOf(e.trigger);
    Entry* other = entryOf(e.other);
    if (!trigger || !other || !trigger->collider || !other->collider) return;
    // Copied out of the entries before any script runs, since a callback may remove a body and
    // erase its entry.
    Collider* triggerCollider = trigger->collider;
    Collider* otherCollider = other->collider;
    GameObject* triggerObject = trigger->object;
    GameObject* otherObject = other->object;
    tellScripts(*triggerObject, [&](Behaviour& b) { enter ? b.onTriggerEnter(*otherCollider) : b.onTriggerExit(*otherCollider); });
    tellScripts(*otherObject, [&](Behaviour& b) { enter ? b.onTriggerEnter(*triggerCollider) : b.onTriggerExit(*triggerCollider); });
  };
  for (const TriggerEvent& e : enters_) deliverTrigger(e, true);
  for (const TriggerEvent& e : exits_) deliverTrigger(e, false);

  for (const ContactEvent& e : contacts_) {
    Entry* a = entryOf(e.bodyA);
    Entry* b = entryOf(e.bodyB);
    if (!a || !b) continue;
    // Both sides are filled in before either object's scripts run, because the first callbacks may
    // erase an entry. The normal is flipped for B: (0, 1, 0) for A becomes (0, -1, 0).
    const Collision forA{b->object, b->collider, b->rigidBody, e.point, e.normal, e.relativeSpeed};
    const Collision forB{a->object, a->collider, a->rigidBody, e.point, -e.normal, e.relativeSpeed};
    GameObject* objectA = a->object;
    GameObject* objectB = b->object;
    tellScripts(*objectA, [&](Behaviour& s) { s.onCollisionEnter(forA); });
    tellScripts(*objectB, [&](Behaviour& s) { s.onCollisionEnter(forB); });
  }
}

void PhysicsSystem::step(float stepSeconds) {
  const double start = threadCpuSeconds();
  // Building comes first, so the push and the step cover the new bodies. Whatever callbacks mark
  // dirty during dispatch waits for the next step or use.
  buildPending();
  pushTransforms();
  world_.step(stepSeconds);
  pullTransforms();
  dispatchEvents();
  ++stepTotals.steps;
  stepTotals.stepSeconds += threadCpuSeconds() - start;
}

const PhysicsStats& PhysicsSystem::processStats() { return stepTotals; }

std::optional<PhysicsHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask) {
  // The ray has to meet bodies where their transforms are now, even between steps; no time passes
  // in the world.
  buildPending();
  pushTransforms();
  auto hit = world_.raycast(origin, direction, maxDistance, layerMask);
  if (!hit) return std::nullopt;
  Entry* entry = entryOf(hit->body);
  // A hit on a body without an entry is still returned, with null collider and object, so callers
  // must check both.
  return PhysicsHit{hit->point, hit->normal, hit->distance, entry ? entry->collider : nullptr,
                    entry ? entry->object : nullptr};
}

}  // namespace pinrova

#include "platform/physics/physics_world.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/core/log.hpp"
#include "platform/physics/bullet_shape.hpp"
#include "platform/physics/collision_configuration.hpp"

// [SECTION] index
//   Helpers       — conversions, pair keys, the ray callback, the pair filter, islands of touching
//                   bodies, the overlap test
//   State         — Bullet's objects, the body slots, the contact and overlap sets
//   Bodies        — create, destroy, pose, velocities, forces
//   Stepping      — substeps, the trigger tests, and the per-substep scan that turns manifolds
//                   and overlaps into events
//   Queries       — ray cast, layer matrix, state hash

namespace pinrova {

// [SECTION] Helpers ------------------------------------------------------------------------------
namespace {

btVector3 toBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool isFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Pairs are keyed by slot index, first index in the high half, so sorting orders them by it.
std::uint64_t pairKey(std::uint32_t first, std::uint32_t second) {
  return (static_cast<std::uint64_t>(first) << 32) | second;
}
std::uint32_t firstOf(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t secondOf(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu); }

constexpr int kSlotIndexUnset = -1;

// Closest hit on the wanted layers, skipping triggers.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask)
      : ClosestRayResultCallback(from, to), layerMask_(layerMask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if ((object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) return false;
    const auto layer = static_cast<std::uint32_t>(object->getUserIndex2());
    return ((layerMask_ >> layer) & 1u) != 0;
  }

  std::uint32_t layerMask_;
};

// Pairs of static bodies never meet, so the broadphase does not keep them (the lane and the walls
// and triggers around it would otherwise be dozens of pairs looked at every substep).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
      return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return !(a->isStaticObject() && b->isStaticObject());
  }
};

// Calls `visit(convex part, its world pose)` for the shape itself or each part of a compound,
// until a call returns true; returns whether one did.
template <class Visit>
bool anyConvexPart(const btCollisionObject& body, Visit&& visit) {
  const btCollisionShape* shape = body.getCollisionShape();
  const btTransform& pose = body.getWorldTransform();
  if (!shape->isCompound()) return visit(*static_cast<const btConvexShape*>(shape), pose);
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    if (visit(*static_cast<const btConvexShape*>(compound->getChildShape(i)), pose * compound->getChildTransform(i))) {
      return true;
    }
  }
  return false;
}

// Whether two convex shapes, margins included, share a point: a GJK distance query between their
// cores, with no penetration depth and no contact points, which a trigger does not need.
bool convexPartsOverlap(const btConvexShape& shape0, const btTransform& pose0, const btConvexShape& shape1,
                        const btTransform& pose1) {
  btVector3 min0, max0, min1, max1;
  shape0.getAabb(pose0, min0, max0);
  shape1.getAabb(pose1, min1, max1);
  if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return false;
  btGjkEpaSolver2::sResults result;
  // Cores that overlap report no distance. So does a query GJK gives up on, which is rare and
  // counted as overlapping: a standing pin must never seem to leave its trigger for a substep.
  if (!btGjkEpaSolver2::Distance(&shape0, pose0, &shape1, pose1, pose1.getOrigin() - pose0.getOrigin(), result)) {
    return true;
  }
  return result.distance < shape0.getMargin() + shape1.getMargin();
}

// Bodies sleep and wake by islands. Bullet joins two bodies into one island as soon as their
// bounding boxes overlap, so a pin lying still beside one that still rocks, or beside the ball,
// stays awake with it, and after a strike the scattered pins form one island that sleeps only when
// the last of them is still. Here only bodies that touch (a manifold with a contact point) are
// joined. A body coming at a sleeping one is joined to it in the substep they first touch, before
// the solver runs, so the sleeper is woken as it is hit.
class TouchIslandWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void calculateSimulationIslands() override {
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    // Numbered as Bullet numbers them: static and kinematic bodies take no part.
    int count = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (!object->isStaticOrKinematicObject()) object->setIslandTag(count++);
      object->setCompanionId(-1);
      object->setHitFraction(1.0f);
    }
    islands.initUnionFind(count);
    const auto join = [&islands](const btPersistentManifold& manifold) {
      const btCollisionObject* a = manifold.getBody0();
      const btCollisionObject* b = manifold.getBody1();
      if (manifold.getNumContacts() > 0 && a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
        islands.getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
      }
    };
    for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) join(*m_dispatcher1->getManifoldByIndexInternal(i));
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) join(*m_predictiveManifolds[i]);
    // The world never makes constraints, so there are none to join by.
    islands.storeIslandActivationState(this);
  }
};

bool bodiesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  return anyConvexPart(a, [&b](const btConvexShape& partA, const btTransform& poseA) {
    return anyConvexPart(b, [&](const btConvexShape& partB, const btTransform& poseB) {
      return convexPartsOverlap(partA, poseA, partB, poseB);
    });
  });
}

}  // namespace

// [SECTION] State --------------------------------------------------------------------------------
struct PhysicsWorld::State {
  struct Slot {
    std::unique_ptr<btRigidBody> body;  // null while the slot is free
    BulletShape shape;
    std::uint32_t generation = 1;
    float mass = 0.0f;                  // as defined, kept while kinematic
    glm::vec3 inertia{0.0f};
    bool isStatic = false;
    bool kinematic = false;
    bool trigger = false;
    bool enabled = true;
    bool allowSleep = true;
    std::uint32_t layer = 0;
    std::uint64_t userId = 0;
    glm::vec3 pendingForce{0.0f};       // acts during the next step
    glm::vec3 linearBefore{0.0f};       // velocities at the start of the running substep
    glm::vec3 angularBefore{0.0f};
    bool moved = true;                  // placed since the last substep: its trigger overlaps are stale

    bool isDynamic() const { return !isStatic && !kinematic; }
  };

  // One touching pair seen in a substep's manifolds, keyed (lower index, higher index).
  struct ContactSample {
    std::uint64_t key;
    float distance;
    btVector3 point;
    btVector3 normal;  // from the higher-index body to the lower-index one
  };

  // Hands each broadphase pair to the world: trigger pairs get a yes/no overlap test, the others
  // Bullet's contact generation.
  struct Dispatcher : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* configuration, State& inOwner)
        : btCollisionDispatcher(configuration), owner(inOwner) {}
    State& owner;
  };
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

  explicit State(const WorldSettings& inSettings);
  ~State();

  Slot* find(BodyId id, const char* operation);
  const Slot* find(BodyId id, const char* operation) const;
  BodyId idOf(std::uint32_t index) const { return {index, slots[index].generation}; }
  void addToWorld(Slot& slot);
  void removeFromWorld(Slot& slot);
  void forgetPairsOf(std::uint32_t index);
  void beginSubstep();
  void testTrigger(std::uint32_t trigger, std::uint32_t other);
  void scanManifolds();
  void compareContacts();
  void compareOverlaps();

  WorldSettings settings;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::array<std::uint32_t, kLayerCount> layerMasks;

  // Sorted sets of the last substep, and the scratch they are rebuilt from (kept to reuse memory).
  std::vector<std::uint64_t> touching, touchingNext;
  std::vector<std::uint64_t> overlaps, overlapsNext;  // keyed (trigger, other)
  std::vector<ContactSample> contactSamples;
  std::vector<std::uint64_t> overlapSamples;

  std::vector<ContactEvent> contactBegins;
  std::vector<ContactEndEvent> contactEnds;
  std::vector<TriggerEvent> triggerEnters;
  std::vector<TriggerEvent> triggerExits;

  // Declared last so they go first: the world still reads the bodies while it is torn down.
  std::unique_ptr<CollisionConfiguration> configuration;
  std::unique_ptr<Dispatcher> dispatcher;
  PairFilter pairFilter;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<TouchIslandWorld> world;
};

PhysicsWorld::State::State(const WorldSettings& inSettings) : settings(inSettings) {
  if (!(settings.maxSubstepSeconds > 0.0f) || !std::isfinite(settings.maxSubstepSeconds)) {
    log::error("physics: maxSubstepSeconds {} must be positive; using 1/150 s", settings.maxSubstepSeconds);
    settings.maxSubstepSeconds = 1.0f / 150.0f;
  }
  if (settings.solverIterations < 1) {
    log::error("physics: solverIterations {} must be at least 1; using 10", settings.solverIterations);
    settings.solverIterations = 10;
  }
  if (!(settings.sleepAfterSeconds > 0.0f) || !std::isfinite(settings.sleepAfterSeconds)) {
    log::error("physics: sleepAfterSeconds {} must be positive; using 0.3 s", settings.sleepAfterSeconds);
    settings.sleepAfterSeconds = 0.3f;
  }
  gDeactivationTime = settings.sleepAfterSeconds;
  layerMasks.fill(kAllLayers);
  // Room for a lane's worth of pairs and events up front; they only grow past it, never shrink.
  for (auto* keys : {&touching, &touchingNext, &overlaps, &overlapsNext, &overlapSamples}) keys->reserve(256);
  contactSamples.reserve(256);
  contactBegins.reserve(64);
  contactEnds.reserve(64);
  triggerEnters.reserve(64);
  triggerExits.reserve(64);

  // No multipoint perturbation: it moves a sphere's single contact point off centre, so a ball
  // dropped on the lane rolls away sideways. Flat bases still rest on a full manifold from the
  // first touch: a hull meets a box corner by corner (HullBoxAlgorithm).
  configuration = std::make_unique<CollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(configuration.get(), *this);
  dispatcher->setNearCallback(&State::nearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<TouchIslandWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
  world->setGravity(toBullet(settings.gravity));
  btContactSolverInfo& info = world->getSolverInfo();
  info.m_numIterations = settings.solverIterations;
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Push overlaps apart by position only: Bullet's default corrects shallow ones with velocity,
  // which makes a ball with restitution 0.9 bounce back at 0.97 of its speed.
  info.m_splitImpulse = true;
  info.m_splitImpulsePenetrationThreshold = 0.0f;
  world->getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Only moving bodies get their bounding boxes refreshed each substep; a teleport refreshes its own.
  world->setForceUpdateAllAabbs(false);

  world->setInternalTickCallback(
      [](btDynamicsWorld* bulletWorld, btScalar) {
        static_cast<State*>(bulletWorld->getWorldUserInfo())->beginSubstep();
      },
      this, true);
  world->setInternalTickCallback(
      [](btDynamicsWorld* bulletWorld, btScalar) {
        auto* state = static_cast<State*>(bulletWorld->getWorldUserInfo());
        state->scanManifolds();
        state->compareContacts();
        state->compareOverlaps();
        for (Slot& slot : state->slots) slot.moved = false;
      },
      this, false);
}

PhysicsWorld::State::~State() {
  for (Slot& slot : slots) {
    if (slot.body && slot.enabled) world->removeRigidBody(slot.body.get());
  }
}

PhysicsWorld::State::Slot* PhysicsWorld::State::find(BodyId id, const char* operation) {
  return const_cast<Slot*>(std::as_const(*this).find(id, operation));
}

const PhysicsWorld::State::Slot* PhysicsWorld::State::find(BodyId id, const char* operation) const {
  if (id.index < slots.size() && id.generation != 0 && slots[id.index].generation == id.generation &&
      slots[id.index].body) {
    return &slots[id.index];
  }
  log::error("physics: {} on a body that does not exist (index {}, generation {})", operation, id.index,
             id.generation);
  return nullptr;
}

void PhysicsWorld::State::addToWorld(Slot& slot) {
  world->addRigidBody(slot.body.get(), static_cast<int>(1u << slot.layer), static_cast<int>(layerMasks[slot.layer]));
  slot.moved = true;
  if (slot.isDynamic()) slot.body->activate(true);
}

void PhysicsWorld::State::removeFromWorld(Slot& slot) {
  world->removeRigidBody(slot.body.get());
}

void PhysicsWorld::State::forgetPairsOf(std::uint32_t index) {
  const auto involves = [index](std::uint64_t key) { return firstOf(key) == index || secondOf(key) == index; };
  std::erase_if(touching, involves);
  std::erase_if(overlaps, involves);
}

// [SECTION] Bodies -------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : state_(std::make_unique<State>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

BodyId PhysicsWorld::createBody(const BodyDef& def) {
  const auto refuse = [&def](std::string_view why) {
    log::error("physics: cannot create body {}: {}", def.userId, why);
    return BodyId{};
  };
  if (def.layer >= kLayerCount) return refuse(fmt::format("layer {} is not 0-31", def.layer));
  if (!std::isfinite(def.mass) || def.mass < 0.0f) return refuse(fmt::format("mass {} is negative", def.mass));
  if (!isFinite(def.position) || !isFinite(def.linearVelocity) || !isFinite(def.angularVelocity)) {
    return refuse("position or velocity is not a finite number");
  }
  if (!isFinite(def.rotation) || glm::dot(def.rotation, def.rotation) < 1e-12f) {
    return refuse("rotation is not a usable quaternion");
  }
  if (def.trigger && def.shape.type == ShapeType::TriangleMesh) {
    return refuse("a trigger needs a volume, and a triangle mesh has none");
  }
  std::string shapeError;
  std::optional<BulletShape> shape = buildBulletShape(def.shape, shapeError);
  if (!shape) return refuse(shapeError);

  bool kinematic = def.kinematic;
  float mass = def.mass;
  if (def.shape.type == ShapeType::TriangleMesh && (mass > 0.0f || kinematic)) {
    log::error("physics: body {}: a triangle mesh can only be static; making it static", def.userId);
    mass = 0.0f;
    kinematic = false;
  }
  const bool isStatic = mass == 0.0f && !kinematic;
  const bool dynamic = !isStatic && !kinematic;

  glm::vec3 inertia{0.0f};
  if (mass > 0.0f) {
    const glm::mat3 tensor = shape->mass.inertiaTensor(mass);
    inertia = {tensor[0][0], tensor[1][1], tensor[2][2]};
  }

  const glm::quat rotation = glm::normalize(def.rotation);
  btRigidBody::btRigidBodyConstructionInfo info(dynamic ? mass : 0.0f, nullptr, shape->shape.get(),
                                                dynamic ? toBullet(inertia) : btVector3(0, 0, 0));
  info.m_startWorldTransform = btTransform(toBullet(rotation), toBullet(def.position));
  info.m_friction = def.friction;
  info.m_rollingFriction = def.rollingFriction;
  // Turning on the spot is resisted as much as rolling: a body lying on a floor that stops it
  // rolling would otherwise spin there slowly for ever, never falling asleep.
  info.m_spinningFriction = def.rollingFriction;
  info.m_restitution = def.restitution;
  info.m_linearDamping = def.linearDamping;
  info.m_angularDamping = def.angularDamping;
  info.m_linearSleepingThreshold = def.sleepLinearThreshold;
  info.m_angularSleepingThreshold = def.sleepAngularThreshold;
  auto body = std::make_unique<btRigidBody>(info);

  int flags = body->getCollisionFlags();
  if (kinematic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  if (def.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);
  if (kinematic || (dynamic && !def.allowSleep)) body->setActivationState(DISABLE_DEACTIVATION);
  if (dynamic) {
    body->setLinearVelocity(toBullet(def.linearVelocity));
    body->setAngularVelocity(toBullet(def.angularVelocity));
  }
  if (def.continuousCollision && shape->innerRadius > 0.0f) {
    // A sphere just inside the shape is swept once the body moves more than half of it in a substep.
    body->setCcdSweptSphereRadius(0.9f * shape->innerRadius);
    body->setCcdMotionThreshold(0.5f * shape->innerRadius);
  }

  std::uint32_t index = 0;
  if (!state_->freeSlots.empty()) {
    index = state_->freeSlots.back();
    state_->freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(state_->slots.size());
    state_->slots.emplace_back();
    // Room for every slot to come free: destroying a body (a ball reset) then never allocates.
    state_->freeSlots.reserve(state_->slots.capacity());
  }
  State::Slot& slot = state_->slots[index];
  body->setUserIndex(static_cast<int>(index));
  body->setUserIndex2(static_cast<int>(def.layer));
  slot.body = std::move(body);
  slot.shape = std::move(*shape);
  slot.mass = mass;
  slot.inertia = inertia;
  slot.isStatic = isStatic;
  slot.kinematic = kinematic;
  slot.trigger = def.trigger;
  slot.enabled = true;
  slot.allowSleep = def.allowSleep;
  slot.layer = def.layer;
  slot.userId = def.userId;
  slot.pendingForce = glm::vec3(0.0f);
  slot.linearBefore = slot.angularBefore = glm::vec3(0.0f);
  state_->addToWorld(slot);
  return state_->idOf(index);
}

void PhysicsWorld::destroyBody(BodyId id) {
  State::Slot* slot = state_->find(id, "destroyBody");
  if (slot == nullptr) return;
  if (slot->enabled) state_->removeFromWorld(*slot);
  state_->forgetPairsOf(id.index);
  slot->body.reset();
  slot->shape = BulletShape();
  slot->generation = slot->generation == 0xFFFFFFFFu ? 1 : slot->generation + 1;
  state_->freeSlots.push_back(id.index);
}

bool PhysicsWorld::isValid(BodyId id) const {
  return id.index < state_->slots.size() && id.generation != 0 &&
         state_->slots[id.index].generation == id.generation && state_->slots[id.index].body != nullptr;
}

std::size_t PhysicsWorld::bodyCount() const { return state_->slots.size() - state_->freeSlots.size(); }

glm::vec3 PhysicsWorld::getPosition(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getPosition");
  return slot != nullptr ? toGlm(slot->body->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::getRotation(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getRotation");
  return slot != nullptr ? toGlm(slot->body->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
  State::Slot* slot = state_->find(id, "setPose");
  if (slot == nullptr) return;
  if (!isFinite(position) || !isFinite(rotation) || glm::dot(rotation, rotation) < 1e-12f) {
    log::error("physics: setPose of body {} with a position or rotation that is not usable", slot->userId);
    return;
  }
  btRigidBody& body = *slot->body;
  const btTransform pose(toBullet(glm::normalize(rotation)), toBullet(position));
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  body.updateInertiaTensor();
  if (!slot->isStatic) body.activate(true);
  if (slot->enabled) state_->world->updateSingleAabb(&body);
  slot->moved = true;
}

glm::vec3 PhysicsWorld::getLinearVelocity(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getLinearVelocity");
  return slot != nullptr ? toGlm(slot->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
  State::Slot* slot = state_->find(id, "setLinearVelocity");
  if (slot == nullptr || !slot->isDynamic()) return;
  if (!isFinite(velocity)) {
    log::error("physics: setLinearVelocity of body {} with a velocity that is not a finite number", slot->userId);
    return;
  }
  slot->body->setLinearVelocity(toBullet(velocity));
  slot->body->activate(true);
}

glm::vec3 PhysicsWorld::getAngularVelocity(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getAngularVelocity");
  return slot != nullptr ? toGlm(slot->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
  State::Slot* slot = state_->find(id, "setAngularVelocity");
  if (slot == nullptr || !slot->isDynamic()) return;
  if (!isFinite(velocity)) {
    log::error("physics: setAngularVelocity of body {} with a velocity that is not a finite number", slot->userId);
    return;
  }
  slot->body->setAngularVelocity(toBullet(velocity));
  slot->body->activate(true);
}

void PhysicsWorld::addForce(BodyId id, glm::vec3 force) {
  State::Slot* slot = state_->find(id, "addForce");
  if (slot == nullptr || !slot->isDynamic()) return;
  if (!isFinite(force)) {
    log::error("physics: addForce on body {} with a force that is not a finite number", slot->userId);
    return;
  }
  slot->pendingForce += force;
}

void PhysicsWorld::addImpulse(BodyId id, glm::vec3 impulse) {
  State::Slot* slot = state_->find(id, "addImpulse");
  if (slot == nullptr || !slot->isDynamic()) return;
  if (!isFinite(impulse)) {
    log::error("physics: addImpulse on body {} with an impulse that is not a finite number", slot->userId);
    return;
  }
  slot->body->activate(true);
  slot->body->applyCentralImpulse(toBullet(impulse));
}

void PhysicsWorld::addTorqueImpulse(BodyId id, glm::vec3 angularImpulse) {
  State::Slot* slot = state_->find(id, "addTorqueImpulse");
  if (slot == nullptr || !slot->isDynamic()) return;
  if (!isFinite(angularImpulse)) {
    log::error("physics: addTorqueImpulse on body {} with an impulse that is not a finite number", slot->userId);
    return;
  }
  slot->body->activate(true);
  slot->body->applyTorqueImpulse(toBullet(angularImpulse));
}

void PhysicsWorld::addExplosionForce(BodyId id, float force, glm::vec3 centre, float radius, float upwardsModifier) {
  State::Slot* slot = state_->find(id, "addExplosionForce");
  if (slot == nullptr || !slot->isDynamic()) return;
  if (!std::isfinite(force) || !isFinite(centre) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    log::error("physics: addExplosionForce on body {} with a value that is not a finite number", slot->userId);
    return;
  }
  const glm::vec3 centreOfMass = toGlm(slot->body->getWorldTransform().getOrigin());
  float falloff = 1.0f;
  if (radius > 0.0f) {
    const float distance = glm::length(centreOfMass - centre);
    if (distance >= radius) return;
    falloff = 1.0f - distance / radius;
  }
  const glm::vec3 away = centreOfMass - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
  slot->pendingForce += direction * (force * falloff);
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  State::Slot* slot = state_->find(id, "setKinematic");
  if (slot == nullptr || slot->kinematic == kinematic) return;
  if (slot->isStatic) {
    log::error("physics: setKinematic on static body {}; static bodies stay static", slot->userId);
    return;
  }
  btRigidBody& body = *slot->body;
  slot->kinematic = kinematic;
  if (kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(slot->mass, toBullet(slot->inertia));
    body.setGravity(state_->world->getGravity());
    body.forceActivationState(slot->allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body.activate(true);
  }
  body.updateInertiaTensor();
  body.setInterpolationWorldTransform(body.getWorldTransform());
}

bool PhysicsWorld::isKinematic(BodyId id) const {
  const State::Slot* slot = state_->find(id, "isKinematic");
  return slot != nullptr && slot->kinematic;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
  State::Slot* slot = state_->find(id, "setEnabled");
  if (slot == nullptr || slot->enabled == enabled) return;
  slot->enabled = enabled;
  if (enabled) {
    state_->addToWorld(*slot);
  } else {
    state_->removeFromWorld(*slot);
    state_->forgetPairsOf(id.index);
  }
}

bool PhysicsWorld::isEnabled(BodyId id) const {
  const State::Slot* slot = state_->find(id, "isEnabled");
  return slot != nullptr && slot->enabled;
}

void PhysicsWorld::wakeUp(BodyId id) {
  State::Slot* slot = state_->find(id, "wakeUp");
  if (slot != nullptr && slot->isDynamic()) slot->body->activate(true);
}

void PhysicsWorld::putToSleep(BodyId id) {
  State::Slot* slot = state_->find(id, "putToSleep");
  if (slot == nullptr || !slot->isDynamic() || !slot->allowSleep) return;
  btRigidBody& body = *slot->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
  const State::Slot* slot = state_->find(id, "isSleeping");
  return slot != nullptr && slot->isDynamic() && slot->body->getActivationState() == ISLAND_SLEEPING;
}

float PhysicsWorld::getMass(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getMass");
  return slot != nullptr ? slot->mass : 0.0f;
}

glm::vec3 PhysicsWorld::getLocalInertia(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getLocalInertia");
  return slot != nullptr ? slot->inertia : glm::vec3(0.0f);
}

std::uint64_t PhysicsWorld::getUserId(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getUserId");
  return slot != nullptr ? slot->userId : 0;
}

std::uint32_t PhysicsWorld::getLayer(BodyId id) const {
  const State::Slot* slot = state_->find(id, "getLayer");
  return slot != nullptr ? slot->layer : 0;
}

void PhysicsWorld::setLayer(BodyId id, std::uint32_t layer) {
  State::Slot* slot = state_->find(id, "setLayer");
  if (slot == nullptr || slot->layer == layer) return;
  if (layer >= kLayerCount) {
    log::error("physics: setLayer of body {} to {}; layers are 0-31", slot->userId, layer);
    return;
  }
  slot->layer = layer;
  slot->body->setUserIndex2(static_cast<int>(layer));
  if (slot->enabled) {
    state_->removeFromWorld(*slot);
    state_->addToWorld(*slot);
  }
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  if (!isFinite(gravity)) {
    log::error("physics: setGravity with a value that is not a finite number");
    return;
  }
  state_->world->setGravity(toBullet(gravity));
  // Bullet only updates awake bodies; sleeping ones would wake up under the old gravity.
  for (State::Slot& slot : state_->slots) {
    if (slot.body && slot.isDynamic()) slot.body->setGravity(toBullet(gravity));
  }
}

glm::vec3 PhysicsWorld::getGravity() const { return toGlm(state_->world->getGravity()); }

// [SECTION] Stepping -----------------------------------------------------------------------------
void PhysicsWorld::step(float fixedStepSeconds) {
  state_->contactBegins.clear();
  state_->contactEnds.clear();
  state_->triggerEnters.clear();
  state_->triggerExits.clear();
  if (!(fixedStepSeconds > 0.0f) || !std::isfinite(fixedStepSeconds)) {
    log::error("physics: step of {} s; the step must be a positive number of seconds", fixedStepSeconds);
    return;
  }
  for (State::Slot& slot : state_->slots) {
    if (slot.pendingForce == glm::vec3(0.0f)) continue;
    if (slot.body && slot.enabled && slot.isDynamic()) {
      slot.body->activate(true);
      slot.body->applyCentralImpulse(toBullet(slot.pendingForce * fixedStepSeconds));
    }
    slot.pendingForce = glm::vec3(0.0f);
  }
  // With every body asleep and nothing placed since the last step, a step would change nothing and
  // report nothing (sleeping pairs keep their contacts and overlaps): the wait after a shot costs
  // nothing once the pins have settled.
  const bool anythingMoves = std::any_of(state_->slots.begin(), state_->slots.end(), [](const State::Slot& slot) {
    return slot.body && slot.enabled && (slot.moved || (!slot.isStatic && slot.body->isActive()));
  });
  if (!anythingMoves) {
    // All a Bullet step does to a sleeper: it clears what velocity it fell asleep with.
    for (State::Slot& slot : state_->slots) {
      if (!slot.body || !slot.enabled || !slot.isDynamic()) continue;
      slot.body->setLinearVelocity(btVector3(0, 0, 0));
      slot.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    return;
  }
  // Equal substeps that add up to the whole step; the small allowance keeps 0.02 s at five, not six.
  const int substeps = std::max(1, static_cast<int>(std::ceil(fixedStepSeconds / state_->settings.maxSubstepSeconds - 1e-3f)));
  const float substep = fixedStepSeconds / static_cast<float>(substeps);
  for (int i = 0; i < substeps; ++i) state_->world->stepSimulation(substep, 0, substep);
}

void PhysicsWorld::State::beginSubstep() {
  overlapSamples.clear();
  for (Slot& slot : slots) {
    if (!slot.body || slot.isStatic) continue;
    slot.linearBefore = toGlm(slot.body->getLinearVelocity());
    slot.angularBefore = toGlm(slot.body->getAngularVelocity());
  }
}

void PhysicsWorld::State::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
  State& self = static_cast<Dispatcher&>(dispatcher).owner;
  const int index0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserIndex();
  const int index1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserIndex();
  const auto i0 = static_cast<std::uint32_t>(index0);
  const auto i1 = static_cast<std::uint32_t>(index1);
  if (index0 != kSlotIndexUnset && index1 != kSlotIndexUnset && (self.slots[i0].trigger || self.slots[i1].trigger)) {
    if (self.slots[i0].trigger) self.testTrigger(i0, i1);
    if (self.slots[i1].trigger) self.testTrigger(i1, i0);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::State::testTrigger(std::uint32_t trigger, std::uint32_t other) {
  const Slot& triggerSlot = slots[trigger];
  const Slot& otherSlot = slots[other];
  if (otherSlot.isStatic) return;
  const std::uint64_t key = pairKey(trigger, other);
  // Sleeping bodies stay where they are, so a pair of them that has not been moved keeps its answer.
  const bool still = !triggerSlot.body->isActive() && !otherSlot.body->isActive() && !triggerSlot.moved && !otherSlot.moved;
  const bool overlapping = still ? std::binary_search(overlaps.begin(), overlaps.end(), key)
                                 : bodiesOverlap(*triggerSlot.body, *otherSlot.body);
  if (overlapping) overlapSamples.push_back(key);
}

void PhysicsWorld::State::scanManifolds() {
  contactSamples.clear();
  const int manifoldCount = dispatcher->getNumManifolds();
  for (int m = 0; m < manifoldCount; ++m) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const int pointCount = manifold->getNumContacts();
    if (pointCount == 0) continue;
    const int index0 = manifold->getBody0()->getUserIndex();
    const int index1 = manifold->getBody1()->getUserIndex();
    if (index0 == kSlotIndexUnset || index1 == kSlotIndexUnset) continue;
    const auto i0 = static_cast<std::uint32_t>(index0);
    const auto i1 = static_cast<std::uint32_t>(index1);
    const Slot& s0 = slots[i0];
    const Slot& s1 = slots[i1];

    int deepest = 0;
    for (int p = 1; p < pointCount; ++p) {
      if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = p;
    }
    const btManifoldPoint& point = manifold->getContactPoint(deepest);

    if (!s0.isDynamic() && !s1.isDynamic()) continue;
    const bool swapped = i1 < i0;
    contactSamples.push_back({swapped ? pairKey(i1, i0) : pairKey(i0, i1), point.getDistance(),
                              (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f,
                              swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB});
  }
}

void PhysicsWorld::State::compareContacts() {
  // A compound meets another body through several manifolds: keep the deepest sample per pair.
  std::sort(contactSamples.begin(), contactSamples.end(), [](const ContactSample& a, const ContactSample& b) {
    return a.key != b.key ? a.key < b.key : a.distance < b.distance;
  });
  contactSamples.erase(std::unique(contactSamples.begin(), contactSamples.end(),
                                   [](const ContactSample& a, const ContactSample& b) { return a.key == b.key; }),
                       contactSamples.end());

  const auto begin = [this](const ContactSample& sample) {
    const std::uint32_t a = firstOf(sample.key);
    const std::uint32_t b = secondOf(sample.key);
    const btVector3 offsetA = sample.point - slots[a].body->getWorldTransform().getOrigin();
    const btVector3 offsetB = sample.point - slots[b].body->getWorldTransform().getOrigin();
    const btVector3 velocityA = toBullet(slots[a].linearBefore) + toBullet(slots[a].angularBefore).cross(offsetA);
    const btVector3 velocityB = toBullet(slots[b].linearBefore) + toBullet(slots[b].angularBefore).cross(offsetB);
    contactBegins.push_back({idOf(a), idOf(b), toGlm(sample.point), toGlm(sample.normal.normalized()),
                             (velocityA - velocityB).length()});
    touchingNext.push_back(sample.key);
  };
  const auto end = [this](std::uint64_t key) { contactEnds.push_back({idOf(firstOf(key)), idOf(secondOf(key))}); };

  touchingNext.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < touching.size() || j < contactSamples.size()) {
    if (j == contactSamples.size() || (i < touching.size() && touching[i] < contactSamples[j].key)) {
      end(touching[i++]);
    } else if (i == touching.size() || contactSamples[j].key < touching[i]) {
      // New pairs start touching at zero distance; until then Bullet's points are only close.
      if (contactSamples[j].distance <= 0.0f) begin(contactSamples[j]);
      ++j;
    } else {
      touchingNext.push_back(touching[i]);
      ++i;
      ++j;
    }
  }
  touching.swap(touchingNext);
}

void PhysicsWorld::State::compareOverlaps() {
  std::sort(overlapSamples.begin(), overlapSamples.end());
  overlapSamples.erase(std::unique(overlapSamples.begin(), overlapSamples.end()), overlapSamples.end());
  const auto event = [this](std::uint64_t key) { return TriggerEvent{idOf(firstOf(key)), idOf(secondOf(key))}; };

  overlapsNext.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < overlaps.size() || j < overlapSamples.size()) {
    if (j == overlapSamples.size() || (i < overlaps.size() && overlaps[i] < overlapSamples[j])) {
      triggerExits.push_back(event(overlaps[i++]));
    } else if (i == overlaps.size() || overlapSamples[j] < overlaps[i]) {
      triggerEnters.push_back(event(overlapSamples[j]));
      overlapsNext.push_back(overlapSamples[j++]);
    } else {
      overlapsNext.push_back(overlaps[i]);
      ++i;
      ++j;
    }
  }
  overlaps.swap(overlapsNext);
}

const std::vector<ContactEvent>& PhysicsWorld::contactBegins() const { return state_->contactBegins; }
const std::vector<ContactEndEvent>& PhysicsWorld::contactEnds() const { return state_->contactEnds; }
const std::vector<TriggerEvent>& PhysicsWorld::triggerEnters() const { return state_->triggerEnters; }
const std::vector<TriggerEvent>& PhysicsWorld::triggerExits() const { return state_->triggerExits; }

// [SECTION] Queries ------------------------------------------------------------------------------
std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layerMask) const {
  const float length = glm::length(direction);
  if (!isFinite(origin) || !std::isfinite(length) || length < 1e-6f || !std::isfinite(maxDistance) ||
      maxDistance <= 0.0f) {
    log::error("physics: raycast needs a finite origin, a non-zero direction and a positive finite distance");
    return std::nullopt;
  }
  const btVector3 from = toBullet(origin);
  const btVector3 to = toBullet(origin + direction * (maxDistance / length));
  LayerRayCallback callback(from, to, layerMask);
  state_->world->rayTest(from, to, callback);
  if (!callback.hasHit() || callback.m_collisionObject == nullptr) return std::nullopt;
  const auto index = static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex());
  return RayHit{toGlm(callback.m_hitPointWorld), toGlm(callback.m_hitNormalWorld.normalized()),
                callback.m_closestHitFraction * maxDistance, state_->idOf(index)};
}

void PhysicsWorld::setLayerCollision(std::uint32_t layerA, std::uint32_t layerB, bool collide) {
  if (layerA >= kLayerCount || layerB >= kLayerCount) {
    log::error("physics: setLayerCollision({}, {}); layers are 0-31", layerA, layerB);
    return;
  }
  const auto set = [collide](std::uint32_t& mask, std::uint32_t layer) {
    mask = collide ? (mask | (1u << layer)) : (mask & ~(1u << layer));
  };
  set(state_->layerMasks[layerA], layerB);
  set(state_->layerMasks[layerB], layerA);
  for (State::Slot& slot : state_->slots) {
    if (slot.body && slot.enabled && (slot.layer == layerA || slot.layer == layerB)) {
      state_->removeFromWorld(slot);
      state_->addToWorld(slot);
    }
  }
}

bool PhysicsWorld::getLayerCollision(std::uint32_t layerA, std::uint32_t layerB) const {
  if (layerA >= kLayerCount || layerB >= kLayerCount) return false;
  return ((state_->layerMasks[layerA] >> layerB) & 1u) != 0;
}

std::uint64_t PhysicsWorld::stateHash() const {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&hash](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  const auto mixVector = [&mix](const btVector3& v) {
    const float values[3] = {v.x(), v.y(), v.z()};
    mix(values, sizeof(values));
  };
  for (std::uint32_t i = 0; i < state_->slots.size(); ++i) {
    const State::Slot& slot = state_->slots[i];
    if (!slot.body) continue;
    mix(&i, sizeof(i));
    const btTransform& pose = slot.body->getWorldTransform();
    for (int row = 0; row < 3; ++row) mixVector(pose.getBasis()[row]);
    mixVector(pose.getOrigin());
    mixVector(slot.body->getLinearVelocity());
    mixVector(slot.body->getAngularVelocity());
  }
  return hash;
}

}  // namespace pinrova

// The physics step of a bowling lane: one ball thrown into ten pins, with lane, gutters, back wall
// and four trigger volumes. The same bodies are built twice, once through PhysicsWorld and once
// straight on Bullet with the same settings, shapes and collision algorithms, and stepped side by
// side, so the wrapper's own cost (forces, the trigger tests, the contact and trigger bookkeeping
// after every substep) shows as a ratio. The raw world keeps its trigger pairs but never tests them:
// triggers push nothing, so both still end bit-identical, and all they cost counts against the
// wrapper. Like the wrapper, it keeps no pairs of two static bodies (which also sets the order
// Bullet meets the others in, so it must match for the two to stay identical).
//
// BM_WrapperOverRaw is the figure that matters: it alternates the two worlds inside each
// iteration and reports microseconds per 0.02 s step for each, their ratio (target: at most
// 1.2, the trigger tests included), whether both ended bit-identical, and heap allocations per
// step once warm.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/physics/bullet_shape.hpp"
#include "platform/physics/collision_configuration.hpp"
#include "platform/physics/physics_world.hpp"

// --- Allocation counting: every operator new, and Bullet's own aligned allocator -----------------
namespace {
std::atomic<long> allocationCount{0};

void* countedBulletAlloc(size_t size, int alignment) {
  ++allocationCount;
  return std::aligned_alloc(static_cast<size_t>(alignment), (size + static_cast<size_t>(alignment) - 1) /
                                                                 static_cast<size_t>(alignment) *
                                                                 static_cast<size_t>(alignment));
}
void countedBulletFree(void* memory) { std::free(memory); }
void* countedBulletPlainAlloc(size_t size) {
  ++allocationCount;
  return std::malloc(size);
}
}  // namespace

namespace {
[[gnu::noinline]] void* countedMalloc(std::size_t size) {
  ++allocationCount;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void countedRelease(void* memory) { std::free(memory); }
}  // namespace

void* operator new(std::size_t size) { return countedMalloc(size); }
void operator delete(void* memory) noexcept { countedRelease(memory); }
void operator delete(void* memory, std::size_t) noexcept { countedRelease(memory); }

namespace pinrova {
namespace {

constexpr float kStep = 0.02f;
// The wrapper's own substeps and solver iterations.
const int kSubsteps = static_cast<int>(std::ceil(kStep / WorldSettings{}.maxSubstepSeconds - 1e-3f));
const int kSolverIterations = WorldSettings{}.solverIterations;
constexpr float kGravity = -84.0f;
constexpr float kMargin = 0.01f;
constexpr int kStepsPerThrow = 200;  // 4 s: the ball reaches the rack after about 1.8 s

// --- The scene, as plain numbers both worlds are built from ------------------------------------
constexpr float kInchesPerUnit = 4.61f;
constexpr float kPinCentreOfMass = 5.7f / kInchesPerUnit;

struct BoxPiece {
  glm::vec3 halfExtents;
  glm::vec3 position;
  bool trigger;
};

const std::vector<BoxPiece>& boxPieces() {
  static const std::vector<BoxPiece> pieces{
      {{4.5f, 0.5f, 50.0f}, {0.0f, -0.5f, 45.0f}, false},      // lane
      {{1.0f, 0.5f, 50.0f}, {-5.5f, -1.0f, 45.0f}, false},     // left gutter
      {{1.0f, 0.5f, 50.0f}, {5.5f, -1.0f, 45.0f}, false},      // right gutter
      {{7.0f, 3.0f, 0.5f}, {0.0f, 2.0f, 96.0f}, false},        // back wall
      {{6.5f, 2.0f, 0.5f}, {0.0f, 1.0f, 93.0f}, true},         // end of the lane
      {{0.9f, 1.0f, 48.0f}, {-5.5f, 0.0f, 45.0f}, true},       // left gutter
      {{0.9f, 1.0f, 48.0f}, {5.5f, 0.0f, 45.0f}, true},        // right gutter
      {{4.5f, 0.5f, 5.0f}, {0.0f, 2.8f, 83.5f}, true},         // pin heads: a falling pin leaves it
  };
  return pieces;
}

std::vector<glm::vec3> pinSpots() {
  std::vector<glm::vec3> spots;
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i <= row; ++i) {
      spots.emplace_back((static_cast<float>(i) - 0.5f * static_cast<float>(row)) * 2.6f, kPinCentreOfMass + 0.001f,
                         80.0f + 2.25f * static_cast<float>(row));
    }
  }
  return spots;
}

// Three hulls turned from the pin's profile, origin at its centre of mass.
std::vector<std::vector<glm::vec3>> pinHulls() {
  const std::vector<std::vector<glm::vec2>> sections{
      {{0.0f, 2.03f}, {0.75f, 2.8f}, {2.25f, 3.9f}, {3.375f, 4.5f}, {4.5f, 4.766f}, {5.875f, 4.5f}, {7.25f, 3.6f}},
      {{7.25f, 3.6f}, {8.625f, 2.5f}, {9.4f, 1.9f}, {10.0f, 1.8f}},
      {{10.0f, 1.8f}, {10.875f, 1.9f}, {11.75f, 2.3f}, {12.5f, 2.55f}, {13.5f, 2.4f}, {14.25f, 1.9f}, {15.0f, 0.8f}},
  };
  std::vector<std::vector<glm::vec3>> hulls;
  for (const auto& section : sections) {
    std::vector<glm::vec2> profile;
    for (const glm::vec2& ring : section) {
      profile.emplace_back(ring.y / 2.0f / kInchesPerUnit, ring.x / kInchesPerUnit - kPinCentreOfMass);
    }
    hulls.push_back(revolveProfile(profile, 12));
  }
  return hulls;
}

constexpr float kPinMass = 1.5f;
constexpr float kBallMass = 7.0f;
constexpr float kBallRadius = 0.92f;
constexpr float kRestitution = 0.7f;
const glm::vec3 kBallStart{0.8f, kBallRadius + 0.001f, 2.0f};
const glm::vec3 kThrow{-0.15f, 0.0f, 45.0f};

// --- Through the wrapper -----------------------------------------------------------------------
struct WrappedLane {
  PhysicsWorld world;
  BodyId ball;
  glm::vec3 pinInertia{0.0f};
  glm::vec3 ballInertia{0.0f};

  WrappedLane() {
    for (const BoxPiece& piece : boxPieces()) {
      BodyDef def;
      def.shape = ShapeDef::box(piece.halfExtents);
      def.shape.margin = kMargin;
      def.mass = 0.0f;
      def.trigger = piece.trigger;
      def.position = piece.position;
      def.friction = 0.2f;
      world.createBody(def);
    }
    std::vector<ShapeChild> children;
    for (auto& points : pinHulls()) children.push_back({ShapeDef::convexHull(std::move(points))});
    const ShapeDef pin = ShapeDef::compound(std::move(children));
    for (const glm::vec3& spot : pinSpots()) {
      BodyDef def;
      def.shape = pin;
      def.mass = kPinMass;
      def.restitution = kRestitution;
      def.position = spot;
      pinInertia = world.getLocalInertia(world.createBody(def));
    }
    BodyDef def;
    def.shape = ShapeDef::sphere(kBallRadius);
    def.mass = kBallMass;
    def.restitution = kRestitution;
    def.continuousCollision = true;
    def.allowSleep = false;
    def.position = kBallStart;
    def.linearVelocity = kThrow;
    ball = world.createBody(def);
    ballInertia = world.getLocalInertia(ball);
  }

  void step() { world.step(kStep); }
  glm::vec3 ballPosition() const { return world.getPosition(ball); }
};

// --- Straight on Bullet, body for body --------------------------------------------------------
struct NoStaticPairs : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
      return false;
    }
    return !(static_cast<const btCollisionObject*>(proxy0->m_clientObject)->isStaticObject() &&
             static_cast<const btCollisionObject*>(proxy1->m_clientObject)->isStaticObject());
  }
};

struct RawLane {
  CollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  NoStaticPairs pairFilter;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<BulletShape> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* ball = nullptr;

  RawLane(glm::vec3 pinInertia, glm::vec3 ballInertia) {
    world.setGravity(btVector3(0, kGravity, 0));
    world.getSolverInfo().m_numIterations = kSolverIterations;
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_splitImpulse = true;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    dispatcher.setNearCallback([](btBroadphasePair& pair, btCollisionDispatcher& inDispatcher, const btDispatcherInfo& info) {
      const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (a->hasContactResponse() && b->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, inDispatcher, info);
      }
    });

    for (const BoxPiece& piece : boxPieces()) {
      ShapeDef def = ShapeDef::box(piece.halfExtents);
      def.margin = kMargin;
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape(def));
      info.m_startWorldTransform.setOrigin(btVector3(piece.position.x, piece.position.y, piece.position.z));
      add(info, 0.2f, piece.trigger);
    }
    std::vector<ShapeChild> children;
    for (auto& points : pinHulls()) children.push_back({ShapeDef::convexHull(std::move(points))});
    const ShapeDef pin = ShapeDef::compound(std::move(children));
    for (const glm::vec3& spot : pinSpots()) {
      btRigidBody::btRigidBodyConstructionInfo info(kPinMass, nullptr, shape(pin),
                                                    btVector3(pinInertia.x, pinInertia.y, pinInertia.z));
      info.m_startWorldTransform.setOrigin(btVector3(spot.x, spot.y, spot.z));
      info.m_restitution = kRestitution;
      add(info, 0.6f);
    }
    btRigidBody::btRigidBodyConstructionInfo info(kBallMass, nullptr, shape(ShapeDef::sphere(kBallRadius)),
                                                  btVector3(ballInertia.x, ballInertia.y, ballInertia.z));
    info.m_startWorldTransform.setOrigin(btVector3(kBallStart.x, kBallStart.y, kBallStart.z));
    info.m_restitution = kRestitution;
    ball = add(info, 0.6f);
    ball->setActivationState(DISABLE_DEACTIVATION);
    ball->setLinearVelocity(btVector3(kThrow.x, kThrow.y, kThrow.z));
    ball->setCcdSweptSphereRadius(0.9f * kBallRadius);
    ball->setCcdMotionThreshold(0.5f * kBallRadius);
  }

  // The wrapper's own Bullet shape for a definition, kept alive with the lane.
  btCollisionShape* shape(const ShapeDef& def) {
    std::string error;
    shapes.push_back(std::move(*buildBulletShape(def, error)));
    return shapes.back().shape.get();
  }

  ~RawLane() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  // With the wrapper's defaults for what the scene leaves unsaid.
  btRigidBody* add(btRigidBody::btRigidBodyConstructionInfo& info, float friction, bool trigger = false) {
    info.m_friction = friction;
    info.m_angularDamping = 0.05f;
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.1f;
    auto body = std::make_unique<btRigidBody>(info);
    if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(body.get(), 1, -1);
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  void step() {
    for (int i = 0; i < kSubsteps; ++i) world.stepSimulation(kStep / kSubsteps, 0, kStep / kSubsteps);
  }
  glm::vec3 ballPosition() const {
    const btVector3& p = ball->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
  }
};

template <class Lane>
double timeStep(Lane& lane) {
  const auto start = std::chrono::steady_clock::now();
  lane.step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WrapperOverRaw(benchmark::State& state) {
  double wrapperSeconds = 0.0;
  double rawSeconds = 0.0;
  bool identical = true;
  long throws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto wrapped = std::make_unique<WrappedLane>();
    auto raw = std::make_unique<RawLane>(wrapped->pinInertia, wrapped->ballInertia);
    state.ResumeTiming();
    // Step for step, taking turns at going first, so load on the machine and warm caches fall
    // on both alike.
    for (int i = 0; i < kStepsPerThrow; ++i) {
      if (i % 2 == 0) {
        wrapperSeconds += timeStep(*wrapped);
        rawSeconds += timeStep(*raw);
      } else {
        rawSeconds += timeStep(*raw);
        wrapperSeconds += timeStep(*wrapped);
      }
    }
    const glm::vec3 wrappedBall = wrapped->ballPosition();
    const glm::vec3 rawBall = raw->ballPosition();
    identical = identical && std::memcmp(&wrappedBall, &rawBall, sizeof(glm::vec3)) == 0;
    ++throws;
    state.PauseTiming();
    wrapped.reset();
    raw.reset();
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(throws) * kStepsPerThrow;
  state.counters["wrapperMicrosPerStep"] = wrapperSeconds / steps * 1e6;
  state.counters["rawMicrosPerStep"] = rawSeconds / steps * 1e6;
  state.counters["ratio"] = wrapperSeconds / rawSeconds;
  state.counters["identical"] = identical ? 1.0 : 0.0;
}
BENCHMARK(BM_WrapperOverRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Heap allocations per step late in the throw, once the pins are flying and every buffer has grown.
template <class Lane>
double allocationsPerWarmStep(Lane& lane) {
  constexpr int kWarmSteps = 150;
  for (int i = 0; i < kWarmSteps; ++i) lane.step();
  const long before = allocationCount.load();
  for (int i = kWarmSteps; i < kStepsPerThrow; ++i) lane.step();
  return static_cast<double>(allocationCount.load() - before) / (kStepsPerThrow - kWarmSteps);
}

void BM_AllocationsPerStep(benchmark::State& state) {
  double wrapper = 0.0;
  double raw = 0.0;
  for (auto _ : state) {
    WrappedLane wrapped;
    RawLane bare(wrapped.pinInertia, wrapped.ballInertia);
    wrapper = allocationsPerWarmStep(wrapped);
    raw = allocationsPerWarmStep(bare);
  }
  state.counters["wrapperAllocsPerStep"] = wrapper;
  state.counters["rawAllocsPerStep"] = raw;
}
BENCHMARK(BM_AllocationsPerStep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pinrova

int main(int argc, char** argv) {
  btAlignedAllocSetCustomAligned(countedBulletAlloc, countedBulletFree);
  btAlignedAllocSetCustom(countedBulletPlainAlloc, countedBulletFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Particles: emission by burst and rate, lifetimes, the cap, stepping by hand, repeatability.

#include <gmock/gmock.h>

#include "platform/render/particle_system.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova::testing {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem& make(std::uint32_t seed = 7) {
    ParticleSystem& p = scene.createObject("fx").addComponent<ParticleSystem>();
    p.seed = seed;
    p.startLifetime = {1.0f, 1.0f};
    p.emissionRate = 0.0f;
    return p;
  }
  Scene scene{"particles"};
};

TEST_F(ParticleTest, BurstAtEachLoopAndRateInBetween) {
  ParticleSystem& p = make();
  p.duration = 2.0f;
  p.burstCount = 5;
  p.emissionRate = 10.0f;
  p.startLifetime = {10.0f, 10.0f};
  p.play();
  p.simulate(0.5f);
  EXPECT_EQ(p.particleCount(), 5 + 5);
  p.simulate(1.6f);  // past the loop's end: a new burst
  EXPECT_EQ(p.particleCount(), 5 + 5 + 16 + 5);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifeAndStopOnlyEndsEmission) {
  ParticleSystem& p = make();
  p.burstCount = 4;
  p.looping = false;
  p.play();
  p.simulate(0.5f);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 4);
  // Born at the end of the first step, they live one second from there.
  p.simulate(0.9f);
  EXPECT_EQ(p.particleCount(), 4);
  p.simulate(0.2f);
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, NeverMoreThanTheCapAndNoGrowthOnceWarm) {
  ParticleSystem& p = make();
  p.maxParticles = 20;
  p.emissionRate = 1000.0f;
  p.play();
  p.simulate(0.1f);
  EXPECT_EQ(p.particleCount(), 20);
  const Particle* storage = p.particles().data();
  for (int i = 0; i < 100; ++i) p.simulate(1.0f / 60.0f);
  EXPECT_EQ(p.particles().data(), storage);
}

TEST_F(ParticleTest, StepsByHandWithoutTheEngineClock) {
  // With no engine clock the update does nothing; simulate() still moves them (a paused game).
  ParticleSystem& p = make();
  p.burstCount = 1;
  p.startSpeed = {2.0f, 2.0f};
  p.coneAngle = 0.0f;
  p.gravity = {0, -10, 0};
  p.play();
  p.onUpdate();
  EXPECT_EQ(p.particleCount(), 0);
  p.simulate(0.0f);
  EXPECT_EQ(p.particleCount(), 0);
  p.simulate(0.1f);
  ASSERT_EQ(p.particleCount(), 1);
  // Straight up along the object's +y, then slowed by gravity: v = 2 - 1 = 1 after 0.1 s more.
  EXPECT_NEAR(p.particles()[0].velocity.y, 2.0f, 1e-4f);
  p.simulate(0.1f);
  EXPECT_NEAR(p.particles()[0].velocity.y, 1.0f, 1e-4f);
  EXPECT_NEAR(p.particles()[0].velocity.x, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  auto run = [&](std::uint32_t seed) {
    ParticleSystem& p = make(seed);
    p.burstCount = 8;
    p.coneAngle = 180.0f;
    p.startSpeed = {1.0f, 5.0f};
    p.play();
    p.simulate(0.3f);
    return p.particles()[5].position;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

}  // namespace
}  // namespace pinrova::testing

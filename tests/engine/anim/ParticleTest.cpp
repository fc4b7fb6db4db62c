/*
 * Checks the particle simulation by its numbers: how many particles are alive, where they are and
 * how fast they move, without drawing anything. A helper makes a system with known bursts, and
 * each test then sets a few more fields and calls Simulate with chosen time steps. Particles born
 * during a call start at age zero and begin to age in the next one, which is why several tests
 * make a tiny first call.
 */
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"

namespace anim_test {
namespace {

// The object is away from the origin, so a particle born at the world's centre instead of at its
// system would be noticed.
class ParticleTest : public AnimTest {
 protected:
  // A system that emits only its bursts, on an object at (2, 3).
  engine::ParticleSystem& System(std::vector<engine::ParticleBurst> bursts, bool loop = false) {
    engine::GameObject& o = world->CreateGameObject("Sparks");
    o.transform().SetPosition({2, 3, 0});
    auto& p = o.AddComponent<engine::ParticleSystem>();
    // Stopped while it is set up and then played, so emission starts from time zero with these
    // bursts. Tests may still change other fields before their first Simulate.
    p.Stop();
    p.emissionRate = 0;
    p.bursts = std::move(bursts);
    p.loop = loop;
    p.Play();
    return p;
  }
};

// The calls reach 0.1, 0.4 and 0.6 s. Only the last passes the burst at 0.5, which asks for 30
// while 20 - 7 = 13 places are left. The long lifetime keeps deaths out of the count.
TEST_F(ParticleTest, BurstsEmitTheirCountAtTheirTimeUpToTheLimit) {
  auto& p = System({{0, 7}, {0.5f, 30}});
  p.maxParticles = 20;
  p.lifetime = 5;
  p.Simulate(0.1f);
  EXPECT_EQ(p.particles().size(), 7u);
  p.Simulate(0.3f);
  EXPECT_EQ(p.particles().size(), 7u);
  p.Simulate(0.2f);
  EXPECT_EQ(p.particles().size(), 20u)
      << "storage holds maxParticles; the rest of the burst is dropped";
  for (const auto& particle : p.particles()) EXPECT_NEAR(particle.position.x, 2, 1.0f);
}

TEST_F(ParticleTest, LoopingRepeatsBurstsEachCycle) {
  auto& p = System({{0.25f, 3}}, true);
  p.lifetime = 10;
  // One call spans several cycles and must emit for each: nine particles are three bursts, at
  // 0.25, 1.25 and 2.25 s when a cycle lasts one second.
  p.Simulate(2.3f);
  EXPECT_EQ(p.particles().size(), 9u);
}

TEST_F(ParticleTest, RateEmitsOverTimeAndStopEndsEmission) {
  auto& p = System({});
  p.emissionRate = 20;
  p.lifetime = 10;
  p.loop = true;
  // Each step is worth only 20 / 60 = 1/3 of a particle, so the remainder has to carry over to
  // reach 10 after half a second.
  for (int i = 0; i < 30; ++i) p.Simulate(1.0f / 60.0f);
  EXPECT_EQ(p.particles().size(), 10u);
  p.Stop();
  p.Simulate(0.5f);
  EXPECT_EQ(p.particles().size(), 10u);
  EXPECT_TRUE(p.isPlaying()) << "its particles still live";
}

// The particles are 0.45 s old after the second call and 0.55 after the third, on either side of
// their 0.5 s lifetime. Emission ended at 0.2 s, so with the last particle gone the system is no
// longer playing.
TEST_F(ParticleTest, ParticlesAreRemovedWhenTheirLifetimeEnds) {
  auto& p = System({{0, 5}});
  p.duration = 0.2f;
  p.lifetime = 0.5f;
  p.Simulate(0.01f);
  p.Simulate(0.45f);
  EXPECT_EQ(p.particles().size(), 5u);
  p.Simulate(0.1f);
  EXPECT_EQ(p.particles().size(), 0u);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLife) {
  auto& p = System({{0, 1}});
  p.lifetime = 2;
  p.startColor = {1, 0, 0, 1};
  p.endColor = {0, 0, 1, 0};
  p.startSize = 0.2f;
  p.endSize = 1.0f;
  p.Simulate(0.01f);
  // Age 1 of a lifetime of 2 is the halfway point: size 0.2 + 0.5 * 0.8 = 0.6.
  p.Simulate(1.0f);
  ASSERT_EQ(p.particles().size(), 1u);
  const engine::Color c = p.ColorOf(p.particles()[0]);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  EXPECT_NEAR(p.SizeOf(p.particles()[0]), 0.6f, 1e-5f);
}

TEST_F(ParticleTest, LaunchStaysInTheConeAndGravityPulls) {
  auto& p = System({{0, 50}});
  p.maxParticles = 50;
  p.direction = 90;
  p.coneAngle = 10;
  p.startSpeedMin = 2;
  p.startSpeedMax = 3;
  p.gravity = -10;
  // A very short call emits the burst, so the launch speeds can be read before gravity changes
  // them.
  p.Simulate(0.001f);
  for (const auto& particle : p.particles()) {
    const float speed = particle.velocity.Magnitude();
    EXPECT_GE(speed, 2 - 1e-4f);
    EXPECT_LE(speed, 3 + 1e-4f);
    // Direction 90 is straight up; a launch at most 10 degrees off it keeps at least cos(10°) of
    // its speed in y.
    EXPECT_GE(particle.velocity.y, speed * std::cos(10 * 3.14159265f / 180) - 1e-4f);
  }
  const float vy = p.particles()[0].velocity.y;
  p.Simulate(0.5f);
  // Gravity adds -10 * 0.5 = -5, whatever the launch speed was.
  EXPECT_NEAR(p.particles()[0].velocity.y, vy - 5, 1e-4f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  auto run = [this](std::uint64_t seed) {
    // The generator is shared, so it is seeded before the system draws from it. Systems from
    // earlier runs stay in the world but are not simulated again, so they take no numbers from
    // this run.
    engine::Random::InitState(seed);
    auto& p = System({{0, 10}});
    p.emissionRate = 30;
    p.loop = true;
    p.gravity = -4;
    for (int i = 0; i < 40; ++i) p.Simulate(1.0f / 60.0f);
    std::vector<float> out;
    for (const auto& particle : p.particles())
      out.insert(out.end(), {particle.position.x, particle.position.y});
    return out;
  };
  const auto first = run(42);
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
}

TEST_F(ParticleTest, FrozenAtTimeScaleZeroAndRestartedOnActivation) {
  auto& p = System({{0, 4}});
  p.playOnEnable = true;
  p.lifetime = 10;
  Step(2);
  ASSERT_EQ(p.particles().size(), 4u);
  const engine::Vector2 at = p.particles()[0].position;
  world->time().timeScale = 0;
  Step(10);
  EXPECT_EQ(p.particles()[0].position, at);
  world->time().timeScale = 1;
  // Turned off and on with no frame between: this alone must clear the particles and rewind the
  // system, or its one burst at time zero would not come again.
  p.gameObject().SetActive(false);
  p.gameObject().SetActive(true);
  EXPECT_EQ(p.particles().size(), 0u);
  Step(1);
  EXPECT_EQ(p.particles().size(), 4u) << "a reactivated effect plays again from the start";
}

}  // namespace
}  // namespace anim_test

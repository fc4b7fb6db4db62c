/*
 * Fires pooled shots and effects and checks whom they hurt and when they go back to their pool.
 * Targets and shots share the height y 1, so a shot flying right meets them in order of x, and a
 * counter on the target records the hits. Lifetimes are measured in game time from the spawn, with
 * a strict lower bound and one and a half frames of slack above it. The pause test relies on the
 * same clock and shows that neither movement nor age advances while the time scale is zero.
 */
#include <string>

#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "engine/core/Time.h"
#include "engine/core/data/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/core/IInteractuableCharacter.h"
#include "game/enemies/KameAttack.h"
#include "game/enemies/ParticleEffect.h"

namespace enemies_test {
namespace {

// Counts the hits it takes; always accepts damage.
class HitCounter : public engine::Behaviour, public game::IInteractuableCharacter {
 public:
  int hits = 0;
  float taken = 0;
  void ApplyDamage(float damage) override {
    ++hits;
    taken += damage;
  }
  bool CanBeDamaged() const override { return true; }
  // Ignored, as is the intermittent time below, so a target never becomes immune and a repeated
  // hit would show up in the count.
  void SetCanBeDamaged(bool) override {}
  float IntermittentTime() const override { return 0; }
  void SetIntermittentTime(float) override {}
};

class KameAttackTest : public EnemyTest {
 protected:
  // The tag is the one thing that varies: an "Untagged" target has the same layer and trigger as
  // an enemy, so a difference in hits is due to the tag.
  HitCounter& Target(float x, const std::string& tag = "Enemy") {
    engine::GameObject& o = world->CreateGameObject("Target");
    o.SetTag(tag);
    o.SetLayer(9);  // Enemy
    o.transform().SetPosition({x, 1, 0});
    o.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    return o.AddComponent<HitCounter>();
  }
  // Spawn's result is dereferenced unchecked, so the "shot" pool must have an instance to give.
  engine::GameObject& Shot(float x) { return *Pool("shot").Spawn({x, 1, 0}, 0); }
};

TEST_F(KameAttackTest, AShotHurtsEveryEnemyItPassesOnceAndFliesOn) {
  Arena();
  HitCounter& first = Target(3);
  HitCounter& second = Target(6);
  HitCounter& scenery = Target(4.5f, "Untagged");
  engine::GameObject& shot = Shot(0);
  // At 60 frames a second, 70 frames carry the shot about 11.7 units, well past the targets at 3,
  // 4.5 and 6.
  Step(70);  // 10 units/s: through both
  EXPECT_EQ(first.hits, 1);
  EXPECT_EQ(second.hits, 1);
  // The damage of a single hit; a second one would make it 2000.
  EXPECT_EQ(first.taken, 1000);
  EXPECT_EQ(scenery.hits, 0);
  EXPECT_TRUE(shot.activeSelf());
  EXPECT_GT(shot.transform().position().x, 6.5f);
}

TEST_F(KameAttackTest, LeavingAndEnteringAgainIsASecondHit) {
  Arena();
  HitCounter& target = Target(3);
  engine::GameObject& shot = Shot(3);
  // Three frames move the shot half a unit, so it stays over the target and the ongoing contact
  // must count once.
  Step(3);
  EXPECT_EQ(target.hits, 1);
  shot.transform().SetPosition({-5, 1, 0});
  // These frames let physics see the shot away from the target. Without them the two moves would
  // cancel out and no new entry would happen.
  Step(3);
  shot.transform().SetPosition({3, 1, 0});
  Step(3);
  EXPECT_EQ(target.hits, 2);
}

TEST_F(KameAttackTest, AShotReturnsOnTheFirstFrameAfterItsLifetimeAndFliesAFullOneWhenReused) {
  Arena();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    engine::GameObject& shot = Shot(-20);
    auto& attack = *shot.GetComponent<game::KameAttack>();
    const float started = attack.spawnTime;
    // The spawn must stamp the current time on a reused instance too; a value left from the first
    // round would fail here in the second.
    EXPECT_EQ(started, Time());
    StepUntil([&] { return !shot.activeSelf(); });
    EXPECT_GT(Time() - started, attack.lifeTime);
    EXPECT_LE(Time() - started, attack.lifeTime + 1.5f * kDt);
    EXPECT_TRUE(HandedOut("shot").empty());
    // Moves the clock on, so the two rounds cannot share a start time.
    Step(10);
  }
  EXPECT_EQ(Pool("shot").GetPoolParent()->transform().childCount(), 1);  // one instance, reused
}

TEST_F(KameAttackTest, EffectsReturnAfterTheirLifetimeOrWhenToldTo) {
  Arena();
  engine::GameObject& hit = *Pool("hit").Spawn({0, 0, 0}, 0);  // hasLifeTime, 1 s by default
  engine::GameObject& glow = *Pool("glow").Spawn({0, 0, 0}, 0);
  const float started = Time();
  StepUntil([&] { return !hit.activeSelf(); });
  EXPECT_GT(Time() - started, 1);
  EXPECT_LE(Time() - started, 1 + 1.5f * kDt);
  // Two more seconds, so the glow has outlived the hit effect's lifetime about three times over.
  Step(120);
  EXPECT_TRUE(glow.activeSelf());  // no lifetime: stays
  glow.GetComponent<game::ParticleEffect>()->Despawn();
  EXPECT_FALSE(glow.activeSelf());
  EXPECT_TRUE(HandedOut("glow").empty());
}

TEST_F(KameAttackTest, PausedTimeNeitherMovesNorAgesShotsAndEffects) {
  Arena();
  Step(30);
  engine::Time::SetTimeScale(0);
  // Opens a gap between the two clocks: a spawn time taken from real time would now differ from
  // Time() by a second.
  Step(60);  // game time now lags the real time by a second
  engine::Time::SetTimeScale(1);
  engine::GameObject& shot = Shot(-20);
  engine::GameObject& hit = *Pool("hit").Spawn({0, 0, 0}, 0);
  auto& attack = *shot.GetComponent<game::KameAttack>();
  auto& effect = *hit.GetComponent<game::ParticleEffect>();
  // Set after the spawn, so the shot must read its lifetime while it ages. It now matches the
  // effect's default of one second.
  attack.lifeTime = 1;
  EXPECT_EQ(attack.spawnTime, Time());
  EXPECT_EQ(effect.spawnTime, Time());
  const float started = Time();
  const Vector3 where = shot.transform().position();
  engine::Time::SetTimeScale(0);
  // Twice the lifetime in real frames, yet nothing may expire.
  Step(120);
  EXPECT_TRUE(shot.activeSelf());
  EXPECT_TRUE(hit.activeSelf());
  EXPECT_EQ(shot.transform().position(), where);
  engine::Time::SetTimeScale(1);
  // Both are measured from the same start, so the effect has to expire in the same narrow window
  // as the shot.
  for (engine::GameObject* o : {&shot, &hit}) {
    SCOPED_TRACE(o->name());
    StepUntil([&] { return !o->activeSelf(); });
    EXPECT_GT(Time() - started, 1);
    EXPECT_LE(Time() - started, 1 + 1.5f * kDt);
  }
}

}  // namespace
}  // namespace enemies_test

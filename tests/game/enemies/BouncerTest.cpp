/*
 * Drives the bouncer through idling, chasing, tackling, dying and reuse, with the player's
 * distance as the main input. Each test builds an arena with the player at a chosen spot, makes a
 * bouncer and steps frames until the state should have changed. A state change and its side
 * effects can fall on different frames: the tackle's box and animator flag follow one frame after
 * the state, both on entry and on exit. The number of steps between two checks is therefore part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "game/core/HurtRecord.h"
#include "game/enemies/BouncerController.h"

namespace enemies_test {
namespace {

using game::BouncerState;

class BouncerTest : public EnemyTest {
 protected:
  // The two settling frames already run the bouncer's logic, so one made close to the player may
  // have reacted before this returns.
  game::BouncerController& Bouncer(Vector3 at = {0, 0, 0}) {
    auto& b = MakeWith<game::BouncerController>("Bouncer", at);
    Step(2);  // settled on the floor
    return b;
  }
  float SpeedFloat(game::BouncerController& b) {
    return b.myAnimator->GetFloat(b.HorizontalSpeedAnimatorName);
  }
};

TEST_F(BouncerTest, StandsStillWhileThePlayerIsFartherThanFollowDistance) {
  Arena({5.5f, 0, 0});
  auto& bouncer = Bouncer();
  const float x = bouncer.transform().position().x;
  Step(120);
  EXPECT_EQ(bouncer.state, BouncerState::Idle);
  EXPECT_FLOAT_EQ(bouncer.transform().position().x, x);
  EXPECT_EQ(SpeedFloat(bouncer), 0);
}

// With the player at 4 the bouncer runs away from it, and that is expected: the direction is -1 on
// both sides.
TEST_F(BouncerTest, AChaseAlwaysGoesLeftWhicheverSideThePlayerIsOn) {
  for (float side : {-4.0f, 4.0f}) {
    SCOPED_TRACE(side);
    Restart();
    Arena({side, 0, 0});
    auto& bouncer = Bouncer();
    Step(2);
    EXPECT_EQ(bouncer.state, BouncerState::Running);
    EXPECT_EQ(bouncer.horizontalDirection, -1);
    Step(20);
    EXPECT_LT(bouncer.transform().position().x, -0.5f);
    EXPECT_LT(SpeedFloat(bouncer), 0);
    EXPECT_EQ(bouncer.myCharacterController->BoxCollider(), bouncer.normalCollider);
  }
}

TEST_F(BouncerTest, CloseUpItTacklesAndGivesUpOnceThePlayerIsFiveAwayLiftedAndIdle) {
  Arena({-1.5f, 0, 0});
  auto& bouncer = Bouncer();
  // StepUntil gives up after 10 frames without failing the test, so the state is asserted
  // afterwards.
  StepUntil([&] { return bouncer.state == BouncerState::Tackling; }, 10);
  ASSERT_EQ(bouncer.state, BouncerState::Tackling);
  Step();  // the tackle's entry runs on the frame after the change
  EXPECT_TRUE(bouncer.myAnimator->GetBool("tackling"));
  EXPECT_TRUE(bouncer.tackleCollider->enabled());
  EXPECT_EQ(bouncer.myCharacterController->BoxCollider(), bouncer.tackleCollider);
  Step(10);
  EXPECT_LT(bouncer.myCharacterController->Speed().x, -3);  // faster than the run
  PlacePlayer({bouncer.transform().position().x + 5, 0, 0});
  // Taken before the step, because the lift of 0.45 comes in the same frame as the change to Idle,
  // while the tackle box is switched off one frame later.
  const float y = bouncer.transform().position().y;
  Step();
  EXPECT_EQ(bouncer.state, BouncerState::Idle);
  EXPECT_NEAR(bouncer.transform().position().y, y + 0.45f, 1e-4);
  Step();
  EXPECT_FALSE(bouncer.tackleCollider->enabled());
  EXPECT_FALSE(bouncer.myAnimator->GetBool("tackling"));
  Step(60);  // the player stays 5 away: no new chase
  EXPECT_EQ(bouncer.state, BouncerState::Idle);
}

// The hit changes the state at once, but the components are switched off only in the next step, so
// the tackle box is still on right after the kill.
TEST_F(BouncerTest, KilledWhileTacklingItsTackleBoxGoesAtTheNextFrame) {
  Arena({-1.5f, 0, 0});
  auto& bouncer = Bouncer();
  // Waits for the box and not for the state, which changes a frame earlier, when there would be no
  // box to remove yet.
  StepUntil([&] { return bouncer.tackleCollider->enabled(); }, 10);
  bouncer.ApplyDamage(1);
  EXPECT_EQ(bouncer.state, BouncerState::Dying);
  EXPECT_TRUE(bouncer.tackleCollider->enabled());
  Step();
  EXPECT_FALSE(bouncer.tackleCollider->enabled());
  EXPECT_FALSE(bouncer.myCharacterController->enabled());
  EXPECT_FALSE(bouncer.myAnimator->enabled());
  const Vector3 at = bouncer.transform().position();
  Step(60);
  EXPECT_EQ(bouncer.transform().position(), at);  // inert where it fell
}

// Deactivation resets the state and direction; activation brings back the components and the
// health. The 90 frames let the death reaction end with the sprite hidden, so there is something
// to restore.
TEST_F(BouncerTest, AReusedBouncerIsVisibleAnimatedAndIdleWithFullHealth) {
  Arena();
  auto& bouncer = Bouncer();
  bouncer.ApplyDamage(1);
  Step(90);
  ASSERT_FALSE(bouncer.mySpriteRenderer->enabled());
  bouncer.gameObject().SetActive(false);
  EXPECT_EQ(bouncer.state, BouncerState::Idle);
  EXPECT_EQ(bouncer.horizontalDirection, 0);
  bouncer.gameObject().SetActive(true);
  EXPECT_TRUE(bouncer.mySpriteRenderer->enabled());
  EXPECT_TRUE(bouncer.myAnimator->enabled());
  EXPECT_TRUE(bouncer.myCharacterController->enabled());
  EXPECT_TRUE(bouncer.CanBeDamaged());
  EXPECT_EQ(bouncer.CurrentHealth, bouncer.Health);
}

TEST_F(BouncerTest, TouchingThePlayerHurtsItUnlessTheBouncerIsDying) {
  game::HurtRecord& record = world->Service<game::HurtRecord>();
  const engine::GameObject* asked = nullptr;
  // Stands in for the watcher that knows how long an enemy has been on screen. It captures a local
  // variable, so it is taken out of the record before the test goes on to the next world.
  record.onScreenFor = [&asked](const engine::GameObject& enemy) {
    asked = &enemy;
    return 1.25f;
  };
  Arena({0, 0, 0});
  auto& bouncer = Bouncer({0.2f, 0, 0});
  EXPECT_EQ(Player().CurrentHealth, 100 - bouncer.AttackDamage);
  EXPECT_EQ(record.cause, "bouncer");
  EXPECT_EQ(asked, &bouncer.gameObject()) << "the watcher is asked about the enemy that hit";
  EXPECT_EQ(record.lastSeenFor, 1.25f);
  const float firstHit = record.firstHitAt;
  EXPECT_GE(firstHit, 0);
  // The truck overlaps a player still blinking from the first hit, so neither the cause nor the
  // time of that hit may change.
  Make("Truck", {0.5f, 0, 0});
  Step(2);
  EXPECT_EQ(record.cause, "bouncer")
      << "a contact the blinking player does not take is not what hurt it";
  EXPECT_EQ(record.firstHitAt, firstHit);
  record.onScreenFor = nullptr;

  Restart();
  // The player starts far away so that the bouncer is dying before they first touch.
  Arena({-30, 0, 0});
  auto& dead = Bouncer({0.2f, 0, 0});
  dead.ApplyDamage(1);
  PlacePlayer({0, 0, 0});
  Step(3);
  EXPECT_EQ(Player().CurrentHealth, 100);
}

}  // namespace
}  // namespace enemies_test

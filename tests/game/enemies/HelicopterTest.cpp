/*
 * Steps the helicopter frame by frame from its showing pass on the left to its low attack pass
 * from the right, and checks where its body is at each stage. Tests create the arena first, then
 * the helicopter, and read the body's world position, which they turn into viewport units when the
 * camera's edges matter. Time is counted from the moment of creation, before the first step. The
 * remaining tests break into this course with a pause, a kill, a reactivation or contact with the
 * player, and check what carries over.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "engine/core/Time.h"
#include "game/core/HurtRecord.h"
#include "game/enemies/HelicopterColliderController.h"
#include "game/enemies/HelicopterController.h"

namespace enemies_test {
namespace {

using game::HelicopterState;

class HelicopterTest : public EnemyTest {
 protected:
  game::HelicopterController& Helicopter() {
    return MakeWith<game::HelicopterController>("Helicopter", {40, 3, 0});
  }
  // Measures the child body, because that is what flies; the controller's own object is created at
  // (40, 3) and says nothing about the flight.
  static Vector3 Body(const game::HelicopterController& h) {
    return h.helicopterBody->transform().position();
  }
  Vector3 Viewport(Vector3 world) const { return Camera().WorldToViewportPoint(world); }
};

TEST_F(HelicopterTest, ShowsFromAScreenLeftOfTheViewThenAttacksFromTheRightEdgeLow) {
  Arena();
  auto& heli = Helicopter();
  // Wherever its group stands, the body enters a screen width left of the view, 80% up.
  EXPECT_NEAR(Viewport(Body(heli)).x, -1, 1e-4);
  EXPECT_NEAR(Viewport(Body(heli)).y, 0.8f, 1e-4);
  EXPECT_EQ(heli.Scale(), Vector3(1, 1, 1));
  EXPECT_EQ(heli.state, HelicopterState::Showing);
  const float shownAt = Time();
  Step(60);
  // Viewport x -1 is the entry point, so any world x beyond it means the body has moved into the
  // pass.
  EXPECT_GT(Body(heli).x, Camera().ViewportToWorldPoint({-1, 0, 0}).x);  // flies right
  StepUntil([&] { return heli.state == HelicopterState::Attacking; });
  // The switch comes on a frame after the timer has passed timeToAttack, so the lower bound is
  // strict and the upper one leaves two frames of slack.
  EXPECT_GT(Time() - shownAt, heli.timeToAttack);
  EXPECT_LE(Time() - shownAt, heli.timeToAttack + 2 * kDt);
  Step();  // the attack's entry
  // The tolerance in x is far wider than the one in y because the body may already have flown a
  // little in its entry frame, while its height is fixed.
  EXPECT_NEAR(Viewport(Body(heli)).x, 1, 0.05f);
  EXPECT_NEAR(Body(heli).y, -2.37f, 1e-4);
  EXPECT_EQ(heli.Scale(), Vector3(-1, 1, 1));
  const float startX = Body(heli).x;
  Step(90);
  EXPECT_LT(Body(heli).x, startX - 3);  // flies left, and on
  EXPECT_EQ(heli.state, HelicopterState::Attacking);
}

// An addition: the sign at the right edge shows for the last warningTime of the showing pass and
// until the low pass comes into view, at the pass's height.
TEST_F(HelicopterTest, AWarningSignShowsBeforeTheLowPassUntilItIsInView) {
  Arena();
  auto& heli = Helicopter();
  engine::GameObject& sign = world->CreateGameObject("Sign");
  // Starts hidden, so a lit sign in the loop can only come from the controller.
  sign.SetActive(false);
  heli.warningSign = engine::Ref<engine::GameObject>(&sign);
  heli.warningTime = 1;
  heli.warningBlink = 0;  // steady, so each frame tells
  const float shownAt = Time();
  // -1 stands for "not yet". Elapsed times are positive after a step, so the sign of the value is
  // enough to tell.
  float firstLit = -1, lastLit = -1;
  float enteredView = -1;  // the last time the attacking body came into view
  bool inView = false;
  // The 360 frames have to cover the showing pass and the entry into view; if they did not,
  // enteredView would stay -1 and the assertion after the loop would stop the test.
  for (int i = 0; i < 360; ++i) {
    Step();
    if (sign.activeSelf()) {
      if (firstLit < 0) firstLit = Time() - shownAt;
      lastLit = Time() - shownAt;
      EXPECT_NEAR(Viewport(sign.transform().position()).x, heli.warningViewportX, 1e-3);
      EXPECT_NEAR(sign.transform().position().y, heli.attackHeight, 1e-4);
    }
    const bool nowInView = heli.state == HelicopterState::Attacking && Viewport(Body(heli)).x <= 1;
    // Overwritten at each crossing on purpose: the state turns to Attacking a frame before the
    // body is placed at the right edge, so an early crossing may be recorded from the old
    // position. The final one counts.
    if (nowInView && !inView) enteredView = Time() - shownAt;
    inView = nowInView;
  }
  // With a warningTime of 1 the sign should light one second before timeToAttack runs out.
  EXPECT_NEAR(firstLit, heli.timeToAttack - heli.warningTime, 2 * kDt);
  ASSERT_GT(enteredView, 0);
  EXPECT_NEAR(lastLit, enteredView, 2 * kDt) << "it goes once the helicopter is in view";
  EXPECT_FALSE(sign.activeSelf());
}

TEST_F(HelicopterTest, PausingFreezesTheShowingTimerAndTheFlight) {
  Arena();
  auto& heli = Helicopter();
  Step(60);
  engine::Time::SetTimeScale(0);
  const Vector3 at = Body(heli);
  Step(400);
  EXPECT_EQ(heli.state, HelicopterState::Showing);
  // Exact equality, since a time scale of zero must add no movement at all, not just a small one.
  EXPECT_EQ(Body(heli), at);
  // Time has to run again before the wait, or the showing timer would never reach the attack.
  engine::Time::SetTimeScale(1);
  StepUntil([&] { return heli.state == HelicopterState::Attacking; });
  EXPECT_EQ(heli.state, HelicopterState::Attacking);
}

TEST_F(HelicopterTest, KilledWhileShowingItCrashesWhereItWasAndNeverAttacks) {
  Arena();
  auto& heli = Helicopter();
  Step(30);
  auto& zone = *heli.helicopterBody->GetComponent<game::HelicopterColliderController>();
  EXPECT_TRUE(zone.CanBeDamaged());
  // Damage and blink settings go in through the body's collider controller and are read back from
  // the helicopter, which shows that the zone forwards them and keeps no state of its own here.
  zone.SetIntermittentTime(0.5f);
  EXPECT_EQ(heli.IntermittentTime(), 0.5f);
  zone.ApplyDamage(1000);
  // Checked without a step: the killing hit closes the zone at once, so a second hit in the same
  // frame is refused.
  EXPECT_FALSE(zone.CanBeDamaged());
  // The crash position is sampled after one frame of dying, then compared exactly 300 frames
  // later.
  Step();
  const Vector3 at = Body(heli);
  Step(300);
  EXPECT_EQ(heli.state, HelicopterState::Dying);
  EXPECT_TRUE(heli.myAnimator->GetBool("crashed"));
  EXPECT_FALSE(heli.myCharacterController->enabled());
  EXPECT_EQ(Body(heli), at);
  EXPECT_FALSE(heli.mySpriteRenderer->enabled());
}

TEST_F(HelicopterTest, EveryActivationStartsAgainFromTheLeftInShowing) {
  Arena();
  auto& heli = Helicopter();
  StepUntil([&] { return heli.state == HelicopterState::Attacking; });
  // Goes past the attack's entry, where the scale is flipped to -1, so the scale of 1 below proves
  // a reset.
  Step(5);
  heli.gameObject().SetActive(false);
  // Deactivation itself resets the state; no frame runs in between.
  EXPECT_EQ(heli.state, HelicopterState::Showing);
  heli.gameObject().SetActive(true);
  // The body is back at its entry point as soon as the object is active, before any step.
  EXPECT_NEAR(Viewport(Body(heli)).x, -1, 1e-4);
  Step();
  EXPECT_EQ(heli.Scale(), Vector3(1, 1, 1));
  EXPECT_EQ(heli.state, HelicopterState::Showing);
}

TEST_F(HelicopterTest, ItsBodyHurtsThePlayerOnContact) {
  Arena();
  auto& heli = Helicopter();
  PlacePlayer(Body(heli) - Vector3(0, 0.8f, 0));
  Step(2);
  // Equality over two frames also shows that the contact hurts once, not once a frame.
  EXPECT_EQ(Player().CurrentHealth, 100 - heli.AttackDamage);
  EXPECT_EQ(world->Service<game::HurtRecord>().cause, "helicopter");
}

}  // namespace
}  // namespace enemies_test

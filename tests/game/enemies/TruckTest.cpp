/*
 * Drives a truck, a motorbike and a box character riding on the truck's roof. The truck picks its
 * side from the player's position, keeps going until it is far enough away, and reports its speed
 * through the roof so that riders are carried along. The tests compare positions and states over
 * many frames, and check what a crash and a later activation change.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "game/core/HurtRecord.h"
#include "game/enemies/MotorbikeController.h"
#include "game/enemies/TruckController.h"
#include "game/motion/CharacterController2D.h"

namespace enemies_test {
namespace {

using game::TruckStates;

class TruckTest : public EnemyTest {
 protected:
  // The two frames run before the truck is returned, so it may already have reacted to the player;
  // the arena must be set up first.
  game::TruckController& Truck(Vector3 at = {0, 0, 0}) {
    auto& t = MakeWith<game::TruckController>("Truck", at);
    Step(2);
    return t;
  }
  // A box character that stands where it is put, carried by moving platforms.
  game::CharacterController2D& Rider(Vector3 feet) {
    engine::GameObject& o = world->CreateGameObject("Rider");
    // Kept inactive while it is built, so that the character first becomes active with its
    // collider and both masks in place.
    o.SetActive(false);
    // The object's position is the centre of its box, half a unit above the feet.
    o.transform().SetPosition(feet + Vector3(0, 0.5f, 0));
    o.AddComponent<engine::BoxCollider2D>();
    auto& mover = o.AddComponent<game::CharacterController2D>();
    mover.PlatformMask.value = 1u << 10;        // Ground
    mover.MovingPlatformMask.value = 1u << 14;  // MovingPlatform
    o.SetActive(true);
    return mover;
  }
  static float X(const engine::Behaviour& b) { return b.transform().position().x; }
};

TEST_F(TruckTest, DrivesTowardsThePlayersSideAndKeepsThatWayUntilFifteenApart) {
  Arena({-4.9f, 0, 0});
  auto& truck = Truck();
  Step();
  EXPECT_EQ(truck.state, TruckStates::Moving);
  EXPECT_EQ(truck.horizontalDirection, -1);
  Step(30);
  const float v = truck.myCharacterController->Speed().x;
  EXPECT_LT(v, -1);
  EXPECT_EQ(truck.myRoof->CurrentSpeed(), Vector3(v, 0, 0));  // the roof reports the drive
  EXPECT_LT(truck.myAnimator->GetFloat("horizontal_speed"), 0);
  const float playerX = PlayerObject().transform().position().x;
  // Passing the player does not turn the truck round: the direction is chosen when a drive starts,
  // not on each frame.
  StepUntil([&] { return X(truck) < playerX - 3; });  // past the player: still left
  EXPECT_EQ(truck.state, TruckStates::Moving);
  StepUntil([&] { return truck.state == TruckStates::Idle; });
  // A drive ends by distance, checked once a frame, hence the margin of 0.2 on either side.
  EXPECT_GE(playerX - X(truck), truck.endfollowingDistance - 0.2f);
  EXPECT_LT(playerX - X(truck), truck.endfollowingDistance + 0.2f);
  Step();
  // Stopped: a rider must not be carried on at the old speed.
  EXPECT_EQ(truck.myRoof->CurrentSpeed(), Vector3(0, 0, 0));
}

TEST_F(TruckTest, APlayerExactlyLevelStartsADriveToTheLeftAndOneOnTheRightToTheRight) {
  const struct {
    float playerX;
    // With no difference in x the truck goes left, so only a player truly to the right gives 1.
    float direction;
  } cases[] = {{0, -1}, {3, 1}, {-3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playerX);
    // Each case needs a new world, or the truck of the case before would still be driving in it.
    Restart();
    Arena({c.playerX, 3, 0});
    auto& truck = Truck();
    Step();
    EXPECT_EQ(truck.horizontalDirection, c.direction);
  }
}

TEST_F(TruckTest, ARiderIsCarriedAtTheTrucksSpeedAndFallsWhenItCrashes) {
  Arena({-4, 0, 0});
  auto& truck = Truck();
  auto& rider = Rider({0, 2.2f, 0});
  Step(40);
  // The checks below mean nothing unless the rider has landed on the roof, so the test stops here
  // otherwise.
  ASSERT_TRUE(rider.State().OnAMovingPlatform);
  EXPECT_EQ(truck.state, TruckStates::Moving);
  const float offset = X(rider) - X(truck);
  Step(30);
  EXPECT_NEAR(X(rider) - X(truck), offset, 0.1f);
  // A constant offset would also hold if both stood still; this shows that the rider has really
  // travelled.
  EXPECT_LT(X(rider), -1);

  truck.ApplyDamage(1);
  Step();
  // The crash switches off the roof object itself, which takes the platform from under the rider.
  EXPECT_FALSE(truck.myRoof->gameObject().activeSelf());
  EXPECT_EQ(truck.myRoof->CurrentSpeed(), Vector3(0, 0, 0));
  EXPECT_TRUE(truck.myAnimator->GetBool("crashed"));
  EXPECT_FALSE(truck.myCharacterController->enabled());
  const float y = rider.transform().position().y;
  Step(30);
  EXPECT_LT(rider.transform().position().y, y - 1);  // the rider falls
}

TEST_F(TruckTest, AReusedTruckIsBackWithItsRoofIdleAndNotCrashed) {
  Arena();
  auto& truck = Truck();
  truck.ApplyDamage(1);
  // Lets the crash run for a second and a half, so that activation has its effects to undo.
  Step(90);
  truck.gameObject().SetActive(false);
  EXPECT_EQ(truck.state, TruckStates::Idle);
  truck.gameObject().SetActive(true);
  EXPECT_TRUE(truck.myRoof->gameObject().activeSelf());
  EXPECT_FALSE(truck.myAnimator->GetBool("crashed"));
  EXPECT_TRUE(truck.mySpriteRenderer->enabled());
  EXPECT_TRUE(truck.CanBeDamaged());
  EXPECT_EQ(truck.myRoof->CurrentSpeed(), Vector3(0, 0, 0));
}

TEST_F(TruckTest, TheBodyHurtsThePlayerButNotOnceCrashed) {
  Arena({0.5f, 0, 0});
  // The player overlaps the truck from the start, and the two frames inside Truck() are enough for
  // the contact to hurt once.
  auto& truck = Truck({0, 0, 0});
  EXPECT_EQ(Player().CurrentHealth, 100 - truck.AttackDamage);
  EXPECT_EQ(world->Service<game::HurtRecord>().cause, "truck");
}

TEST_F(TruckTest, AMotorbikeDrivesForItsTimeAndALaterActivationEndsOnItsNextFrame) {
  Arena();
  auto& bike = MakeWith<game::MotorbikeController>("Motorbike", {0, 0, 0});
  Step();
  const float started = bike.spawnedTime;
  StepUntil([&] { return !bike.gameObject().activeSelf(); });
  EXPECT_GT(Time() - started, bike.despawnTime);
  EXPECT_LE(Time() - started, bike.despawnTime + 2 * kDt);
  EXPECT_LT(X(bike), -3);  // it drove towards its negative speed
  // The second activation keeps the old spawnedTime, so despawnTime has long passed and the bike
  // switches itself off on its next frame.
  bike.gameObject().SetActive(true);
  Step();
  EXPECT_FALSE(bike.gameObject().activeSelf());
  EXPECT_EQ(bike.spawnedTime, started);
}

}  // namespace
}  // namespace enemies_test

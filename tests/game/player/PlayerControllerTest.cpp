/*
 * Tests the player's rules in a stepped run: when it may jump or attack, how high a jump goes, how
 * the cooldown runs, what hits do and how a dead player stops. The tests load a run, override
 * template values where a case needs its own, press keys or apply damage, and step until something
 * happens; the last one builds a bare player instead. Jumps and attacks are recognised by a new
 * lastJumpTime or lastAttackTime. Rows that need a fresh player restart first, while the cooldown
 * rows share one attack.
 */
#include <cmath>
#include <cstdio>
#include <vector>

#include "PlayerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/pooling/PoolManager.h"

namespace player_test {
namespace {

using game::PlayerState;

class PlayerControllerTest : public PlayerTest {
 protected:
  // Highest feet reached by one jump whose control is held for `holdFrames` frames.
  float JumpApex(int holdFrames) {
    const float ground = Feet();
    Key(SDLK_SPACE, true);
    float apex = ground;
    // Limited to 3 s of frames in case no landing comes. With holdFrames 1 the key is down for
    // frame 0 and released before frame 1.
    for (int i = 0; i < 3 * kFps; ++i) {
      if (i == holdFrames) Key(SDLK_SPACE, false);
      Step();
      apex = std::max(apex, Feet());
      // The first three frames are not taken for a landing, so a grounded flag around take-off
      // cannot end the loop early.
      if (i > 2 && mover->State().JustGotGrounded) break;
    }
    return apex - ground;
  }
  int Deaths() const { return deaths_; }
  // Call it once per case: it zeroes the count and replaces the subscription. The lambda captures
  // this, so the subscription is kept in the fixture rather than in a test's local.
  void CountDeaths() {
    deaths_ = 0;
    death_ = game::PlayerController::OnPlayerDeath.Subscribe([this] { deaths_++; });
  }

 private:
  int deaths_ = 0;
  engine::Subscription death_;
};

// Both keys are held and the input reports the jump, so it is the player's own rules that refuse.
// lastAttackTime stays at -20, its value before a first attack.
TEST_F(PlayerControllerTest, WhileWaitingThePlayerStandsAndNeitherJumpsNorAttacks) {
  LoadRun();
  Step(10);
  const engine::Vector3 start = player->transform().position();
  Key(SDLK_SPACE, true);
  Key(SDLK_s, true);
  Step(30);
  EXPECT_EQ(Manager().gameState, game::GameState::Waiting);
  EXPECT_EQ(player->state, PlayerState::Idle);
  EXPECT_TRUE(input->JumpButtonPressed());
  EXPECT_FALSE(player->CanJump());
  EXPECT_FALSE(player->CanAttack());
  EXPECT_FLOAT_EQ(player->lastAttackTime, -20);
  EXPECT_NEAR(player->transform().position().x, start.x, 1e-4);
  EXPECT_NEAR(Feet(), start.y, 1e-4);
}

TEST_F(PlayerControllerTest, OncePlayingItRunsRightAtItsSpeedFacingRight) {
  LoadPlaying();
  Step(kFps);
  EXPECT_NEAR(mover->Speed().x, player->HorizontalSpeed, 0.05f);
  EXPECT_EQ(player->Scale().x, player->facingRightScale.x);
  EXPECT_NEAR(Feet(), kFloorY, 1e-3);
  EXPECT_TRUE(mover->State().IsGrounded());
}

TEST_F(PlayerControllerTest, ATapJumpsClearlyLowerThanAHold) {
  LoadPlaying();
  const float tap = JumpApex(1);
  // Leaves a gap on the ground between the jumps, since JumpApex() measures from where the feet
  // are when it starts.
  Step(10);
  const float hold = JumpApex(2 * kFps);
  std::printf("jump apex: tap %.3f units, hold %.3f units\n", tap, hold);
  EXPECT_GT(tap, 0.5f);
  EXPECT_LT(tap, 0.6f * hold);
  // The held jump reaches JumpSpeed / 2, the height of a launch at sqrt(JumpSpeed * |g|).
  EXPECT_NEAR(hold, player->JumpSpeed / 2, 0.15f);
}

TEST_F(PlayerControllerTest, AJumpIsCutOnlyAfterItsMinimumTimeAndOnlyAboveTheStopSpeed) {
  struct Case {
    float releaseAfter;  // seconds after take-off; < 0: never
    float cutAt;         // first time after take-off with an upward speed <= StopJumpSpeed
  };
  // Default gravity and minimum time; a launch at sqrt(20 * 15) = 17.3 units/s would slow to 1.25
  // by itself at 1.07 s.
  const Case cases[] = {{0.3f, 1.0f}, {0.5f, 1.0f}, {1.03f, 1.03f}, {-1, 1.07f}};
  for (const Case& c : cases) {
    Restart();
    LoadPlaying();
    mover->DefaultParameters.Gravity = -15;
    player->jumpMinTime = 1;
    player->JumpSpeed = 20;
    EXPECT_FLOAT_EQ(player->StopJumpSpeed(), 1.25f);
    Key(SDLK_SPACE, true);
    Step();
    const float takeOff = player->lastJumpTime;
    // The press must jump in this one step; otherwise takeOff would hold an older time and the
    // times below would be wrong.
    ASSERT_GT(takeOff, 0);
    bool released = false;
    float cutAt = -1;
    for (int i = 0; i < 2 * kFps && cutAt < 0; ++i) {
      // Released before the step, so that step already sees the key up.
      if (!released && c.releaseAfter >= 0 && Now() - takeOff >= c.releaseAfter) {
        Key(SDLK_SPACE, false);
        released = true;
      }
      Step();
      // Takes the first frame at or below the stop speed, whether a cut or gravity brought it
      // there.
      if (mover->Speed().y <= player->StopJumpSpeed()) cutAt = Now() - takeOff;
    }
    EXPECT_NEAR(cutAt, c.cutAt, 1.5f / kFps) << "released after " << c.releaseAfter << " s";
    if (c.releaseAfter >= 0 && c.releaseAfter < 1) {
      EXPECT_GT(cutAt, 1.0f) << "a release before the minimum time cannot cut the jump";
    }
  }
}

TEST_F(PlayerControllerTest, HoldingJumpOnLandingJumpsAgainAtOnce) {
  LoadPlaying();
  player->jumpAgainWhileHeld = true;  // the class's own rule; the game's runner turns it off
  Key(SDLK_SPACE, true);
  std::vector<float> takeOffs;
  float landedAt = -1;
  for (int i = 0; i < 3 * kFps; ++i) {
    const float before = player->lastJumpTime;
    Step();
    if (player->lastJumpTime != before) takeOffs.push_back(Now());
    if (mover->State().JustGotGrounded) landedAt = Now();
    if (takeOffs.size() == 2) break;
  }
  ASSERT_EQ(takeOffs.size(), 2u);
  // Shows that a landing lies between the two take-offs, so the second is a new jump from the
  // floor.
  ASSERT_GT(landedAt, takeOffs[0]);
  // Landing makes it Idle, the next frame Running again, and the same frame jumps.
  EXPECT_LE(takeOffs[1] - landedAt, 2.5f / kFps);
}

// With jumpAgainWhileHeld off a held control jumps once at full height; a press that has not
// jumped yet (made in the air, then held) still jumps on landing, once.
TEST_F(PlayerControllerTest, WithoutJumpingAgainWhileHeldAHeldPressJumpsOnce) {
  struct Case {
    const char* name;
    bool again;
    bool pressInTheAir;  // a tap first, then a press while falling, held from then on
    std::size_t takeOffs;
  };
  const Case cases[] = {
      {"held from the ground, jumping again", true, false, 3},
      {"held from the ground", false, false, 1},
      {"pressed in the air and held", false, true, 2},
  };
  float fullApex = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    LoadPlaying();
    player->jumpAgainWhileHeld = c.again;
    const float ground = Feet();
    float apex = ground;
    std::vector<float> takeOffs;
    Key(SDLK_SPACE, true);
    // Down and up before the first step make a tap: it starts the first jump and leaves the key
    // free for the press in the air.
    if (c.pressInTheAir) Key(SDLK_SPACE, false);
    bool pressed = !c.pressInTheAir;
    for (int i = 0; i < 3 * kFps && takeOffs.size() < 3; ++i) {
      const float before = player->lastJumpTime;
      Step();
      if (player->lastJumpTime != before) takeOffs.push_back(Now());
      if (takeOffs.size() == 1) apex = std::max(apex, Feet());
      // Once falling, the key goes down again and stays down. This press has not jumped yet, so it
      // is owed one jump on landing, which makes two take-offs and no third.
      if (!pressed && mover->Speed().y < 0) {
        Key(SDLK_SPACE, true);
        pressed = true;
      }
    }
    EXPECT_EQ(takeOffs.size(), c.takeOffs);
    if (!c.pressInTheAir) {
      // The first held row sets the height and so passes its own check; the real comparison is
      // made by the held row after it.
      if (fullApex < 0) fullApex = apex - ground;
      EXPECT_NEAR(apex - ground, fullApex, 1e-3f) << "held, the rise is never cut";
    }
  }
}

// A press let go just before landing jumps on landing only within jumpBufferTime; a press just
// after running off the floor's end jumps only within coyoteTime. Both are 0 in the class.
TEST_F(PlayerControllerTest, TheJumpBufferAndTheGraceAfterAnEdgeAreOffUnlessSet) {
  struct Case {
    float buffer, coyote;
    bool offAnEdge;  // else a press released in the air before landing
    // Three frames must fall inside the 0.1 s of coyoteTime and twelve outside it, which ties
    // these counts to a kFps between about 30 and 120.
    int pressAfter;  // frames after leaving the floor's end
    bool jumps;
  };
  const Case cases[] = {
      {0, 0, false, 0, false},  {0.15f, 0, false, 0, true}, {0, 0, true, 3, false},
      {0, 0.1f, true, 3, true}, {0, 0.1f, true, 12, false},
  };
  for (const Case& c : cases) {
    Restart();
    LoadPlaying();
    // Set after loading, because the template's own times would otherwise apply, even in the rows
    // that want 0.
    player->jumpBufferTime = c.buffer;
    player->coyoteTime = c.coyote;
    const std::string what = "buffer " + std::to_string(c.buffer) + " coyote " +
                             std::to_string(c.coyote) + " after " + std::to_string(c.pressAfter);
    float pressedAt = 0;
    if (c.offAnEdge) {
      // The floor now ends just ahead of the runner.
      engine::GameObject& floor = *world->FindByPath("Floor");
      // The floor reaches 120 units to the right of its position: with the runner at x = 10 its
      // end is wanted at 11.5, so the position becomes -108.5.
      const float edge = player->transform().position().x + 1.5f;
      floor.transform().SetPosition({edge - 120, -3.5f, 0});
      ASSERT_TRUE(StepUntil([&] { return !mover->State().IsGrounded(); }, kFps)) << what;
      Step(c.pressAfter);
      // The state would still allow a jump here, so it is the time since leaving the ground that
      // has to refuse a late press.
      ASSERT_EQ(player->state, PlayerState::Running) << what << ": falling keeps Running";
      // Taken before the tap, so a jump in the very frame of the press also passes the >= below.
      pressedAt = Now();
      Tap(SDLK_SPACE);
      Step(3);
    } else {
      Tap(SDLK_SPACE);
      const float first = player->lastJumpTime;
      ASSERT_TRUE(
          StepUntil([&] { return mover->Speed().y < 0 && Feet() < kFloorY + 1.0f; }, 2 * kFps))
          << what;
      pressedAt = Now();
      Tap(SDLK_SPACE);
      ASSERT_FALSE(mover->State().IsGrounded()) << what << ": let go before landing";
      ASSERT_EQ(player->lastJumpTime, first) << what;
      ASSERT_TRUE(StepUntil([&] { return mover->State().IsGrounded(); }, kFps)) << what;
      // A few frames for a remembered press to act after landing; with a buffer of 0 no jump may
      // follow.
      Step(4);
    }
    EXPECT_EQ(player->lastJumpTime >= pressedAt, c.jumps) << what;
  }
}

// Cooldown() is the time since the attack divided by 5 s and capped at 1: 1.25 s gives 0.25, 4.5 s
// gives 0.9 and 5.5 s stays at 1. The rows share one attack and must stay in order of time. The
// refused tap at 2.5 s must leave lastAttackTime alone, or the later rows would be measured from
// the wrong moment.
TEST_F(PlayerControllerTest, TheCooldownGrowsLinearlyAndASecondAttackWaitsForIt) {
  LoadPlaying();
  Tap(SDLK_s);
  const float attackedAt = player->lastAttackTime;
  ASSERT_GT(attackedAt, 0);
  struct Case {
    float at;  // seconds after the attack
    float cooldown;
  };
  for (const Case c :
       {Case{0, 0}, Case{1.25f, 0.25f}, Case{2.5f, 0.5f}, Case{4.5f, 0.9f}, Case{5.5f, 1}}) {
    StepUntil([&] { return Now() - attackedAt >= c.at - 0.5f / kFps; }, 10 * kFps);
    EXPECT_NEAR(player->Cooldown(), c.cooldown, 0.01f) << c.at << " s after the attack";
    if (c.at == 2.5f) {
      Tap(SDLK_s);
      EXPECT_FLOAT_EQ(player->lastAttackTime, attackedAt) << "a second attack within 5 s";
      EXPECT_FALSE(player->CanAttack());
    }
  }
  EXPECT_EQ(player->state, PlayerState::Running);
  EXPECT_TRUE(player->CanAttack());
  Tap(SDLK_s);
  EXPECT_GT(player->lastAttackTime, attackedAt + 5);
}

// An attack has two stages, each with its own pooled object: the charge appears at
// kameChargePosition and is given back when the shot appears at kameAttackPosition. The player
// stands still meanwhile and then runs on.
TEST_F(PlayerControllerTest, AnAttackStandsStillChargesFromOnePoolAndShootsFromTheOther) {
  LoadPlaying();
  Step(kFps);
  Key(SDLK_s, true);
  Step();
  EXPECT_EQ(player->state, PlayerState::Attacking);
  StepUntil([&] { return player->spawnedChargeParticle != nullptr; }, kFps);
  ASSERT_TRUE(player->spawnedChargeParticle);
  // Kept as a reference, since spawnedChargeParticle is cleared when the shot starts. The object
  // goes back to its pool switched off, so it can still be asked.
  engine::GameObject& charge = *player->spawnedChargeParticle;
  EXPECT_TRUE(charge.activeSelf());
  const engine::Vector3 chargeAt = player->kameChargePosition->transform().position();
  EXPECT_NEAR(charge.transform().position().x, chargeAt.x, 1e-4);
  EXPECT_NEAR(charge.transform().position().y, chargeAt.y, 1e-4);
  // The base for both distance checks: within 0.02 while attacking, more than 0.5 ahead half a
  // second after running resumes.
  const float standX = player->transform().position().x;
  Step(10);
  EXPECT_NEAR(player->transform().position().x, standX, 0.02f) << "it stands while attacking";

  ASSERT_TRUE(StepUntil([&] { return player->spawnedAttackParticle != nullptr; }, kFps));
  EXPECT_FALSE(charge.activeSelf()) << "the charge goes back to its pool when the shot starts";
  EXPECT_FALSE(player->spawnedChargeParticle);
  const engine::GameObject& shot = *player->spawnedAttackParticle;
  EXPECT_EQ(shot.name(), "ShotMarker_0");
  EXPECT_NEAR(shot.transform().position().x, player->kameAttackPosition->transform().position().x,
              1e-4);
  ASSERT_TRUE(StepUntil([&] { return player->state == PlayerState::Running; }, kFps));
  Step(kFps / 2);
  EXPECT_GT(player->transform().position().x, standX + 0.5f) << "running again after the shot";
}

TEST_F(PlayerControllerTest, AnAttackNeedsTheRunningState) {
  LoadPlaying();
  Key(SDLK_SPACE, true);
  // Waits for the state itself, because S pressed before it would find the player still Running
  // and be accepted.
  StepUntil([&] { return player->state == PlayerState::Jumping; }, kFps);
  ASSERT_EQ(player->state, PlayerState::Jumping);
  Tap(SDLK_s);
  EXPECT_FLOAT_EQ(player->lastAttackTime, -20) << "no attack in the air";
}

TEST_F(PlayerControllerTest, HitsCountOnceWithinTheBlinkAndDeathIsRaisedOnce) {
  struct Hit {
    float at;  // seconds from the first hit
    float damage;
  };
  struct Case {
    const char* name;
    std::vector<Hit> hits;
    float health;
    int deaths;
  };
  // The template blinks for 1 s (_intermittentTime); a blink of 0.1 s steps ends on the first
  // check past it, at 1.2 s.
  const Case cases[] = {
      {"one hit", {{0, 30}}, 70, 0},
      {"a second hit during the blink", {{0, 30}, {0.5f, 30}}, 70, 0},
      {"a second hit after the blink", {{0, 30}, {1.5f, 30}}, 40, 0},
      {"exactly all the health", {{0, 100}}, 0, 1},
      {"more than all", {{0, 150}}, -50, 1},
      {"hits after death", {{0, 60}, {1.5f, 60}, {3, 60}, {4.5f, 60}}, -20, 1},
  };
  for (const Case& c : cases) {
    Restart();
    LoadPlaying();
    CountDeaths();
    const float start = Now();
    for (const Hit& h : c.hits) {
      StepUntil([&] { return Now() - start >= h.at; }, 10 * kFps);
      player->ApplyDamage(h.damage);
    }
    // Two seconds outlast the blink, so a player that still cannot be damaged is dead and not just
    // blinking.
    Step(2 * kFps);
    EXPECT_FLOAT_EQ(player->CurrentHealth, c.health) << c.name;
    EXPECT_EQ(Deaths(), c.deaths) << c.name;
    const bool dead = c.deaths > 0;
    EXPECT_EQ(player->state == PlayerState::Dying, dead) << c.name;
    EXPECT_EQ(player->CanBeDamaged(), !dead) << c.name;
    EXPECT_EQ(player->myAnimator->GetBool("died"), dead) << c.name;
  }
}

TEST_F(PlayerControllerTest, AHitBlinksTheSpriteAndEndsOnItsNormalLook) {
  LoadPlaying();
  player->ApplyDamage(10);
  const float start = Now();
  EXPECT_FALSE(player->CanBeDamaged());
  std::vector<bool> flashed;  // sampled in the middle of each 0.1 s step
  // Fourteen samples, at 0.05 s, 0.15 s and so on up to 1.35 s. Away from the switching moments a
  // frame of rounding does not change the answer. The last flash is seen at 1.05 s; from 1.15 s on
  // the look is normal.
  for (float t = 0.05f; t < 1.4f; t += 0.1f) {
    StepUntil([&] { return Now() - start >= t; }, kFps);
    flashed.push_back(player->mySpriteRenderer->material == player->damagedMaterial);
  }
  const std::vector<bool> expected = {true,  false, true,  false, true,  false, true,
                                      false, true,  false, true,  false, false, false};
  EXPECT_EQ(flashed, expected);
  EXPECT_TRUE(player->CanBeDamaged());
  EXPECT_EQ(player->mySpriteRenderer->material, player->normalMaterial);
}

TEST_F(PlayerControllerTest, AfterDeathTheRunSlowsToAStopOverDieSpeedOffTime) {
  LoadPlaying();
  Step(kFps);
  player->ApplyDamage(1000);
  const float diedAt = player->dieTime;
  float previous = mover->Speed().x;
  // Stops 1.5 frames short of the end, where the speed reaches 0 and both strict checks would
  // fail; the two steps after the loop cross that end.
  while (Now() - diedAt < player->dieSpeedOffTime - 1.5f / kFps) {
    Step();
    EXPECT_LT(mover->Speed().x, previous) << Now() - diedAt << " s after death";
    EXPECT_GT(mover->Speed().x, 0) << Now() - diedAt << " s after death";
    previous = mover->Speed().x;
  }
  Step(2);
  EXPECT_EQ(mover->Speed().x, 0);
  EXPECT_EQ(Manager().gameState, game::GameState::GameOver) << "the input still says run";
  // The message may come later than the stop, so it gets up to a second.
  StepUntil([&] { return Logged(engine::LogLevel::Info, "Player finished dying"); }, kFps);
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Player finished dying"));
}

// Which parts are missing decides the outcome. Without input state, mover and animator the player
// is disabled; with those set and only the sprite, positions and materials missing, it reports
// them and stays enabled.
TEST_F(PlayerControllerTest, MissingReferencesAreReportedOnceByName) {
  struct Case {
    bool withFrameParts;  // input state, mover and animator set
    const char* message;
    bool enabled;
  };
  const Case cases[] = {
      {false,
       "missing inputState, myCharacterController, myAnimator, mySpriteRenderer, "
       "kameChargePosition, kameAttackPosition, normalMaterial, damagedMaterial; the player stays "
       "still",
       false},
      {true,
       "missing mySpriteRenderer, kameChargePosition, kameAttackPosition, normalMaterial, "
       "damagedMaterial",
       true},
  };
  for (const Case& c : cases) {
    Restart();
    // Drops what the restart logged, so only messages from here on are counted.
    log.Clear();
    engine::GameObject& o = world->CreateGameObject("Bare");
    // Inactive while it is put together, so the references are in place before SetActive(true)
    // brings the player to life.
    o.SetActive(false);
    o.AddComponent<engine::BoxCollider2D>();
    auto& bare = o.AddComponent<game::PlayerController>();
    if (c.withFrameParts) {
      bare.inputState = &o.AddComponent<game::PlayerInputState>();
      bare.myCharacterController = &o.AddComponent<game::CharacterController2D>();
      bare.myAnimator = &o.AddComponent<engine::Animator>();
    }
    o.SetActive(true);
    // Thirty frames, so a report repeated in each frame would be counted more than once.
    Step(30);
    int reports = 0;
    // Counts by the object's name and not by the expected text, so a second report with other
    // words fails too.
    for (const auto& e : log.entries())
      reports += e.text.find("PlayerController on 'Bare'") != std::string::npos;
    EXPECT_EQ(reports, 1) << c.message;
    EXPECT_FALSE(Logged(engine::LogLevel::Error, "Exception in")) << c.message;
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, std::string("PlayerController on 'Bare': ") + c.message));
    EXPECT_EQ(bare.enabled(), c.enabled);
  }
}

}  // namespace
}  // namespace player_test

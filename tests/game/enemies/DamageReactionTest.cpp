/*
 * Checks how enemies react to a hit: the flash, the flicker or fade, the effect, the camera shake
 * and the return to normal. A table gives each kind of enemy its own way to find the controller,
 * the part that takes hits and the dying state, so that one test body serves the bouncer, the
 * truck and the helicopter. Those tests restart the world for each kind, make the enemy, hit its
 * target and then watch the sprite frame by frame. The finer points of a hit that does not kill
 * are tested on the bouncer alone, with its health raised first.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "game/core/Assists.h"
#include "game/enemies/BouncerController.h"
#include "game/enemies/HelicopterColliderController.h"
#include "game/enemies/HelicopterController.h"
#include "game/enemies/TruckController.h"

namespace enemies_test {
namespace {

using game::EnemyBase;

// Where each enemy takes its hits and what its dying state is.
struct Kind {
  const char* name;
  const char* templateName;
  // Takes the object that Make returns and finds the controller, whose health and sprite are
  // checked.
  std::function<EnemyBase&(engine::GameObject&)> enemy;
  // What ApplyDamage is called on. It can be a different component from the controller, even on a
  // child object.
  std::function<game::IInteractuableCharacter&(engine::GameObject&)> target;
  std::function<bool(EnemyBase&)> dying;
};

const Kind kKinds[] = {
    {"bouncer", "Bouncer",
     [](engine::GameObject& o) -> EnemyBase& { return *o.GetComponent<game::BouncerController>(); },
     [](engine::GameObject& o) -> game::IInteractuableCharacter& {
       return *o.GetComponent<game::BouncerController>();
     },
     [](EnemyBase& e) {
       // The cast is to a reference, so a table row paired with the wrong enemy throws instead of
       // reading a wrong state.
       return dynamic_cast<game::BouncerController&>(e).state == game::BouncerState::Dying;
     }},
    {"truck", "Truck",
     [](engine::GameObject& o) -> EnemyBase& { return *o.GetComponent<game::TruckController>(); },
     [](engine::GameObject& o) -> game::IInteractuableCharacter& {
       return *o.GetComponent<game::TruckController>();
     },
     [](EnemyBase& e) {
       // The truck has its own name for the dying state: Crashed.
       return dynamic_cast<game::TruckController&>(e).state == game::TruckStates::Crashed;
     }},
    {"helicopter's hit zone", "Helicopter",
     [](engine::GameObject& o) -> EnemyBase& {
       return *o.GetComponent<game::HelicopterController>();
     },
     [](engine::GameObject& o) -> game::IInteractuableCharacter& {
       // The helicopter is hit through the collider on its child "Body", while health and state
       // are read from the controller on the root.
       return *o.transform()
                   .Find("Body")
                   ->gameObject()
                   .GetComponent<game::HelicopterColliderController>();
     },
     [](EnemyBase& e) {
       return dynamic_cast<game::HelicopterController&>(e).state == game::HelicopterState::Dying;
     }},
};

class DamageReactionTest : public EnemyTest {};

TEST_F(DamageReactionTest, AHitThatLeavesNoHealthKillsAndTheEnemyFlickersThenStaysHidden) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Restart();
    Arena({-3, 0, 0});  // the kill inside the view
    engine::GameObject& object = Make(kind.templateName, {0, 0, 0});
    EnemyBase& enemy = kind.enemy(object);
    Step(2);
    // The hit below is 1, so it must meet a health of exactly 1 to test the edge where 0 is left.
    ASSERT_EQ(enemy.CurrentHealth, 1);
    kind.target(object).ApplyDamage(1);  // exactly down to 0: still a kill
    EXPECT_EQ(enemy.CurrentHealth, 0);
    EXPECT_FALSE(enemy.CanBeDamaged());
    EXPECT_TRUE(kind.dying(enemy));
    EXPECT_EQ(enemy.mySpriteRenderer->material->look, engine::MaterialLook::Flash);
    EXPECT_EQ(HandedOut("hit").size(), 1u);

    const float hitAt = Time();
    bool hiddenOnce = false, shownAgain = false;
    // The condition doubles as a probe: it runs each frame for 1.2 s and notes whether the sprite
    // was hidden and then shown again.
    StepUntil([&] {
      const bool shown = enemy.mySpriteRenderer->enabled();
      if (!shown) hiddenOnce = true;
      if (hiddenOnce && shown) shownAgain = true;
      return Time() > hitAt + 1.2f;
    });
    EXPECT_TRUE(hiddenOnce);
    EXPECT_TRUE(shownAgain);  // a flicker, not a single hide
    Step(120);
    EXPECT_FALSE(enemy.mySpriteRenderer->enabled());
    EXPECT_FALSE(enemy.CanBeDamaged());
    kind.target(object).ApplyDamage(1);
    EXPECT_EQ(enemy.CurrentHealth, 0);  // a killed enemy takes no more hits
  }
}

// The fewer-flashes assist: the same kill with no flash and no flicker, a fade out instead.
TEST_F(DamageReactionTest, WithFewerFlashesAKillFadesOutWithoutFlashOrFlicker) {
  // The choice is static and survives Restart, so one call covers all the kinds, and the test has
  // to clear it at the end.
  game::Assists::Set(game::AssistSet{.fewerFlashes = true});
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Restart();
    Arena({-3, 0, 0});  // the kill inside the view
    engine::GameObject& object = Make(kind.templateName, {0, 0, 0});
    EnemyBase& enemy = kind.enemy(object);
    Step(2);
    kind.target(object).ApplyDamage(1);
    EXPECT_TRUE(kind.dying(enemy));
    engine::SpriteRenderer& sprite = *enemy.mySpriteRenderer;
    bool flashed = false, flickered = false, faded = false;
    float lastAlpha = sprite.color.a;
    StepUntil([&] {
      flashed |= sprite.material && sprite.material->look == engine::MaterialLook::Flash;
      if (sprite.enabled()) {
        // A fade may only go down, so a rise in alpha while the sprite is visible counts as a
        // flicker. Comparison ends with the first hidden frame, because the alpha is put back to 1
        // for the next spawn.
        flickered |= sprite.color.a > lastAlpha;
        faded |= sprite.color.a < 0.5f;
        lastAlpha = sprite.color.a;
      }
      return !sprite.enabled();
    });
    EXPECT_FALSE(flashed);
    EXPECT_FALSE(flickered);
    EXPECT_TRUE(faded);
    Step(120);
    EXPECT_FALSE(sprite.enabled()) << "hidden as after the blink";
    EXPECT_EQ(sprite.color.a, 1) << "its colour back for the next spawn";
  }
  game::Assists::Set(game::AssistSet{});
}

// A shot flies on past the view's right edge: what it kills there must not blink in at the edge.
TEST_F(DamageReactionTest, AKillBeyondTheViewsRightEdgeHidesTheEnemyAtOnce) {
  // The two cases 0.05 either side of the edge pin down the rule: an enemy with its left side just
  // past the edge is hidden at once, and one that still reaches into the view flickers as usual.
  const struct {
    const char* name;
    float beyondEdge;  // of the body's left side past the view's right edge
    bool hiddenAtOnce;
  } cases[] = {
      {"well beyond", 3, true}, {"just beyond", 0.05f, true}, {"at the edge", -0.05f, false}};
  for (const Kind& kind : kKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << kind.name << ", " << c.name);
      Restart();
      Arena({-3, 0, 0});
      engine::GameObject& object = Make(kind.templateName, {0, 0, 0});
      EnemyBase& enemy = kind.enemy(object);
      Step(2);
      engine::GameObject& body = enemy.mySpriteRenderer->gameObject();
      const float left = body.GetComponent<engine::Collider2D>()->bounds().min().x;
      const float edge = game::CameraFollow::Instance->RightLimit();
      // Moves the whole enemy so that the body's left side lands beyondEdge past the view. With
      // the edge at 8 and the left side at -0.5, a case of 3 moves it by 11.5, to 11. The hit
      // follows without a step, so the enemy cannot move away from that spot first.
      object.transform().Translate({edge + c.beyondEdge - left, 0, 0});
      kind.target(object).ApplyDamage(1);
      EXPECT_TRUE(kind.dying(enemy));
      EXPECT_EQ(enemy.mySpriteRenderer->enabled(), !c.hiddenAtOnce);
      // Hidden at once is not enough: for an enemy past the edge, a single visible frame in the
      // next 1.2 s fails the test.
      bool shown = false;
      const float hitAt = Time();
      StepUntil([&] {
        shown |= enemy.mySpriteRenderer->enabled();
        return Time() > hitAt + 1.2f;
      });
      EXPECT_EQ(shown, !c.hiddenAtOnce);
      EXPECT_FALSE(enemy.mySpriteRenderer->enabled());
      EXPECT_FALSE(enemy.CanBeDamaged());
    }
  }
}

TEST_F(DamageReactionTest, AHitThatDoesNotKillBlinksAtLeastOnceThenAcceptsDamageAgain) {
  Arena();
  auto& bouncer = MakeWith<game::BouncerController>("Bouncer", {0, 0, 0});
  Step(2);
  // Raised from the usual 1 so that the bouncer survives: 3 becomes 2, the second hit is ignored,
  // and the last one, after the blinking, leaves 1.
  bouncer.CurrentHealth = 3;
  bouncer.ApplyDamage(1);
  const float hitAt = Time();
  bouncer.ApplyDamage(1);  // still blinking: ignored entirely
  EXPECT_EQ(bouncer.CurrentHealth, 2);
  EXPECT_EQ(HandedOut("hit").size(), 1u);
  EXPECT_EQ(bouncer.state, game::BouncerState::Idle);
  const int frames = StepUntil([&] { return bouncer.CanBeDamaged(); });
  // Damage is accepted again only at the end of a whole blink, so the wait may run past
  // IntermittentTime. Two blinks take 0.4 s, and the limit of 0.45 leaves a little room for frame
  // steps.
  EXPECT_GE(Time() - hitAt, bouncer.IntermittentTime());
  EXPECT_LE(Time() - hitAt, 0.45f);  // one or two blinks of 0.2 s
  EXPECT_GT(frames, 0);
  EXPECT_EQ(bouncer.mySpriteRenderer->material->look, engine::MaterialLook::Normal);
  EXPECT_TRUE(bouncer.mySpriteRenderer->enabled());
  bouncer.ApplyDamage(1);
  EXPECT_EQ(bouncer.CurrentHealth, 1);
}

// An inactive enemy's reaction does not run on, so after 60 frames it still has the flash look and
// refuses damage. Activation does not resume the blink: it starts afresh, with full health instead
// of the 2 left by the hit.
TEST_F(DamageReactionTest, DeactivationStopsTheReactionWhereItStandsAndActivationRestores) {
  Arena();
  auto& bouncer = MakeWith<game::BouncerController>("Bouncer", {0, 0, 0});
  Step(2);
  bouncer.CurrentHealth = 3;
  bouncer.ApplyDamage(1);
  bouncer.gameObject().SetActive(false);
  Step(60);
  EXPECT_FALSE(bouncer.CanBeDamaged());
  EXPECT_EQ(bouncer.mySpriteRenderer->material->look, engine::MaterialLook::Flash);
  bouncer.gameObject().SetActive(true);
  EXPECT_TRUE(bouncer.CanBeDamaged());
  EXPECT_EQ(bouncer.CurrentHealth, bouncer.Health);
}

TEST_F(DamageReactionTest, AHitShakesTheCameraAndPlacesTheEffectAtTheHitPoint) {
  Arena();
  auto& bouncer = MakeWith<game::BouncerController>("Bouncer", {3, 0, 0});
  Step(2);
  bouncer.ApplyDamage(5);
  ASSERT_EQ(HandedOut("hit").size(), 1u);
  const Vector3 effect = HandedOut("hit").front()->transform().position();
  const Vector3 hitPoint = bouncer.damageParticlePosition->transform().position();
  EXPECT_NEAR(effect.x, hitPoint.x, 1e-4);
  EXPECT_NEAR(effect.y, hitPoint.y, 1e-4);
  // Read after the hit and before a step, so a difference three frames later comes from the shake.
  const Vector3 cameraAt = Camera().transform().localPosition();
  Step(3);
  EXPECT_NE(Camera().transform().localPosition(), cameraAt);
}

}  // namespace
}  // namespace enemies_test

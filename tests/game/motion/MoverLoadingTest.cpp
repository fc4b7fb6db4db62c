/*
 * Builds a character from a JSON template and compares the resulting controller with the data,
 * then lets it fall to the street floor to show that it runs. A second, table-driven test creates
 * characters with shifted colliders and counts the warnings they log. Both use the world, street
 * and log that the fixture sets up for each test.
 */
#include <gtest/gtest.h>

#include "MoverFixture.h"
#include "engine/core/data/Template.h"

namespace motion_test {
namespace {

class MoverLoadingTest : public MoverTest {};

TEST_F(MoverLoadingTest, AMoverComesFromDataWithItsParametersAndMasksByLayerName) {
  auto text = std::make_shared<const std::string>(
      R"({"name": "hero", "layer": "Player", "position": [4, 1.5],
    "components": [
      {"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "CharacterController2D", "PlatformMask": ["Ground"], "OneWayPlatformMask": ["OneWayPlatform"],
       "NumberOfVerticalRays": 6, "RayOffset": 0.04, "verticalForceTime": 0.5,
       "DefaultParameters": {"Gravity": -30, "MaxVelocity": [5, 8], "SlopeAngleSpeedFactor": [[-45, 0.5], [0, 1], [45, 0.5]]}},
      {"type": "CharacterSurfaceModifier", "Friction": 0.25, "AddedForce": [1, 0]}]})");
  engine::Template tmpl("hero.json", text, nlohmann::json::parse(*text), "");
  auto& hero =
      *tmpl.Build(*world, nullptr, nullptr, {}).GetComponent<game::CharacterController2D>();
  // The data lists only Ground under PlatformMask; the one-way layer is expected too because the
  // controller merges OneWayPlatformMask into it.
  EXPECT_EQ(hero.PlatformMask, Layers({kGround, kOneWay}));
  EXPECT_EQ(hero.NumberOfVerticalRays, 6);
  EXPECT_FLOAT_EQ(hero.RayOffset, 0.04f);
  EXPECT_EQ(hero.Parameters().Gravity, -30);
  EXPECT_EQ(hero.Parameters().MaxVelocity, Vector2(5, 8));
  EXPECT_EQ(hero.Parameters().MaximumSlopeAngle, 45);  // not in the data: the default
  EXPECT_FLOAT_EQ(hero.Parameters().SlopeAngleSpeedFactor.Evaluate(-45), 0.5f);
  EXPECT_EQ(hero.gameObject().GetComponent<game::CharacterSurfaceModifier>()->Friction, 0.25f);
  // The box is 1 high and centred at y 1.5, so the feet start at 1; falling that far at gravity
  // -30 takes about 0.26 s of the 1 s stepped.
  Step(60);
  EXPECT_TRUE(hero.State().IsGrounded());
  EXPECT_NEAR(hero.BottomPosition().y, 0, 1e-4f);
}

TEST_F(MoverLoadingTest, AColliderOffsetSidewaysIsWarnedAboutOnce) {
  const struct {
    Vector2 offset;
    bool warned;
  } cases[] = {{{0.2f, 0}, true}, {{-0.2f, 0}, true}, {{0, 0.3f}, false}, {{0, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
    log.Clear();
    auto& hero = Hero({33, 0}, c.offset);
    // Three frames rather than one, so that a warning repeated each frame would push the count
    // above 1.
    Step(3);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Warning), c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_TRUE(
          log.Contains(engine::LogLevel::Warning,
                       "The boxcollider for hero should have an x offset set to zero. Right "
                       "now this may cause issues when you change direction close to a "
                       "wall."));
    }
    world->Destroy(hero.gameObject());
    Step();
  }
}

}  // namespace
}  // namespace motion_test

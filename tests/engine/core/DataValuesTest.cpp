// Field values read from data: vectors, colours, layer masks, enums, curves, records, lists of
// records with template references, and data assets loaded by name.
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/core/data/Resources.h"
#include "engine/core/scene/SceneManager.h"

namespace core_test {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

class DataValuesTest : public CoreTest {
 protected:
  // The scene is loaded at once, without a Step, so the tests read the values before a frame could
  // change them.
  DataValuesTest() { world->scenes().LoadSceneNow("Values"); }
};

TEST_F(DataValuesTest, ObjectKeysAndPlainValues) {
  const engine::GameObject& thing = Object("Thing");
  EXPECT_EQ(thing.tag(), "Enemy");
  EXPECT_EQ(thing.layer(), 9);
  EXPECT_EQ(thing.transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(thing.transform().localRotation(), 45);
  EXPECT_EQ(thing.transform().localScale(), Vector3(2, 3, 0));

  const Stats& s = Get<Stats>("Thing");
  EXPECT_FLOAT_EQ(s.Speed, 2.5f);
  EXPECT_EQ(s.Count, 7);
  EXPECT_TRUE(s.Flag);
  // Accented letters and the inverted exclamation mark must come through unchanged.
  EXPECT_EQ(s.Title, "¡Hola, señor!");
  EXPECT_EQ(s.Offset, Vector2(1, -2));
  EXPECT_EQ(s.Spot, Vector3(1, 2, 0));
  // Byte channels are divided by 255, so 128 becomes about 0.502 and not exactly 0.5.
  EXPECT_EQ(s.Tint, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
  // A layer's number is its bit position: layers 8 and 10 give 256 + 1024 = 1280.
  EXPECT_EQ(s.Mask.value, (1u << 8) | (1u << 10));  // Player, Ground
  EXPECT_TRUE(s.Mask.Contains(engine::LayerMask::NameToLayer("Ground")));
  EXPECT_EQ(s.Temper, Mood::Angry);
  EXPECT_FLOAT_EQ(s.FirstWave.Delay, 1.5f);
  EXPECT_EQ(s.FirstWave.Count, 4);

  const Stats& other = Get<Stats>("Other");
  EXPECT_EQ(other.Spot, Vector3(1, 2, 3));
  EXPECT_EQ(other.Tint, Color(0.5f, 0.25f, 1, 1));
  // An empty mask contains no layer.
  EXPECT_EQ(other.Mask.value, 0u);
}

TEST_F(DataValuesTest, ListOfRecordsHoldsTemplateReferences) {
  const Stats& s = Get<Stats>("Thing");
  // Asserted, not just expected, because the lines below index both entries.
  ASSERT_EQ(s.Spawns.size(), 2u);
  EXPECT_EQ(s.Spawns[0].Key, "coin");
  EXPECT_EQ(s.Spawns[0].Weight, 3);
  ASSERT_TRUE(s.Spawns[0].Prefab);
  EXPECT_EQ(s.Spawns[0].Prefab->assetName(), "Pickup");
  // An entry without a template stays in the list with a null reference, so the other entries keep
  // their positions.
  EXPECT_EQ(s.Spawns[1].Prefab, nullptr);

  // Instantiating through the reference shows that it leads to a usable template and not merely to
  // a matching name.
  engine::GameObject& coin = world->Instantiate(*s.Spawns[0].Prefab);
  EXPECT_EQ(coin.GetComponent<Stats>()->Title, "coin");
}

TEST_F(DataValuesTest, CurveIsLinearBetweenKeysWithLinearTangentsAndHoldsItsEnds) {
  // The curve climbs 2 per unit of time up to 1, then falls 1 per unit. Time 0.25 therefore gives
  // 0.5 and 2.75 gives 0.25, while -1 and 9 lie outside the keys and take the value of the nearest
  // end.
  const engine::AnimationCurve& curve = Get<Stats>("Thing").Curve;  // (0,0) (1,2) (3,0)
  const struct {
    float time, value;
  } points[] = {{-1, 0},      {0, 0}, {0.25f, 0.5f},  {0.5f, 1}, {1, 2},
                {1.5f, 1.5f}, {2, 1}, {2.75f, 0.25f}, {3, 0},    {9, 0}};
  for (const auto& p : points)
    EXPECT_NEAR(curve.Evaluate(p.time), p.value, 1e-5f) << "at " << p.time;
  EXPECT_FLOAT_EQ(Get<Stats>("Other").Curve.Evaluate(1.3f), 10);  // keys written as lists
}

TEST_F(DataValuesTest, DataAssetLoadsByNameAndCallersTestItsType) {
  auto config = engine::Resources::Load<TestConfig>("TestConfig");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Greeting, "Hola");
  EXPECT_EQ(config->Lives, 3);
  EXPECT_EQ(config->assetName(), "TestConfig");
  // Asking for an asset as the wrong type yields null and does not throw, so a caller can test
  // what it got. The Crate check below covers the opposite direction.
  EXPECT_EQ(engine::Resources::Load<engine::Template>("TestConfig"), nullptr);

  auto crate = engine::Resources::Load<engine::Template>("Crate");  // a template kept in resources/
  ASSERT_TRUE(crate);
  EXPECT_EQ(engine::Resources::Load<TestConfig>("Crate"), nullptr);
  EXPECT_EQ(world->Instantiate(*crate).name(), "Crate");
}

}  // namespace
}  // namespace core_test

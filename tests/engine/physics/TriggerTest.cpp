/*
 * Tests the trigger events that a world reports from one step to the next. Each step compares the
 * pairs touching now with those of the step before: a new pair gives Enter, a lasting one Stay and
 * an ended one Exit. The events are turned into short strings, so that a test can compare a whole
 * step, order included, with a list. Since the result depends on the previous step, the order of
 * changes and steps in a test matters.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/detail/CollisionWorld.h"

namespace engine {
namespace {

// Events rendered as "Kind a b" with the shapes' user names.
std::vector<std::string> Describe(const std::vector<TriggerEvent>& events) {
  // Indexed by the numeric value of the event kind, so the order must match the enum.
  static const char* kKinds[] = {"Enter", "Stay", "Exit"};
  std::vector<std::string> out;
  // Both user pointers are read as C strings, so shapes whose events are described here need a
  // name; a null user would be undefined behaviour.
  for (const TriggerEvent& e : events)
    out.push_back(std::string(kKinds[static_cast<int>(e.kind)]) + " " +
                  static_cast<const char*>(e.userA) + " " + static_cast<const char*>(e.userB));
  return out;
}

void* Name(const char* name) { return const_cast<char*>(name); }

class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() {
    // The zone is added first and so has the lower slot, which puts it first in the expected
    // pairs.
    zone = world.AddBox({0, 0}, {1, 1}, {.layer = 2, .trigger = true, .user = Name("zone")});
    player = world.AddBox({10, 0}, {0.5f, 0.5f}, {.layer = 0, .user = Name("player")});
  }

  // Each call advances the remembered contacts, so a second call without a change gives Stay where
  // the first gave Enter.
  std::vector<std::string> Step() { return Describe(world.StepTriggers()); }

  CollisionWorld world;
  ShapeId zone, player;
};

struct TriggerStep {
  const char* name;
  // Receives the player's id, which stays the same through the table, even after the shape is
  // removed.
  std::function<void(CollisionWorld&, ShapeId player)> action;
  std::vector<std::string> expected;
};

TEST_F(TriggerTest, EnterStayExitAcrossMovesDisablingAndRemoval) {
  const auto moveTo = [](Vector2 p) {
    return [p](CollisionWorld& w, ShapeId s) { w.SetBox(s, p, {0.5f, 0.5f}); };
  };
  const auto nothing = [](CollisionWorld&, ShapeId) {};
  // The rows share one world and build on each other, so they can't be reordered. The zone ends at
  // x = 1, and a player of half width 0.5 at x = 1.5 begins there: touching counts as Enter.
  // Switching off and on between two steps gives Stay, because a step sees just the state at that
  // moment.
  const TriggerStep steps[] = {
      {"apart", nothing, {}},
      {"walks in", moveTo({0.5f, 0}), {"Enter zone player"}},
      {"stays", nothing, {"Stay zone player"}},
      {"moves inside", moveTo({-0.5f, 0.2f}), {"Stay zone player"}},
      {"walks out", moveTo({10, 0}), {"Exit zone player"}},
      {"still out", nothing, {}},
      {"touches the edge", moveTo({1.5f, 0}), {"Enter zone player"}},
      {"disabled",
       [](CollisionWorld& w, ShapeId s) { w.SetEnabled(s, false); },
       {"Exit zone player"}},
      {"still disabled", nothing, {}},
      {"enabled again",
       [](CollisionWorld& w, ShapeId s) { w.SetEnabled(s, true); },
       {"Enter zone player"}},
      {"off and on between steps",
       [](CollisionWorld& w, ShapeId s) {
         w.SetEnabled(s, false);
         w.SetEnabled(s, true);
       },
       {"Stay zone player"}},
      {"removed", [](CollisionWorld& w, ShapeId s) { w.Remove(s); }, {"Exit zone player"}},
      {"gone", nothing, {}},
  };
  for (const TriggerStep& s : steps) {
    SCOPED_TRACE(s.name);
    s.action(world, player);
    EXPECT_EQ(Step(), s.expected);
  }
}

TEST_F(TriggerTest, ExitAfterRemovalCarriesTheStaleIdAndTheUser) {
  world.SetBox(player, {0, 0}, {0.5f, 0.5f});
  // This step records the contact; without it there would be nothing to end and no Exit below.
  world.StepTriggers();
  world.Remove(player);
  const auto& events = world.StepTriggers();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TriggerEventKind::Exit);
  EXPECT_EQ(events[0].b, player);
  // The event keeps the id and user from the time of contact, so a handler must check the id
  // before using it on the world.
  EXPECT_FALSE(world.IsValid(events[0].b));
  EXPECT_STREQ(static_cast<const char*>(events[0].userB), "player");
}

TEST_F(TriggerTest, ASlotReusedBetweenStepsEndsTheOldContactAndStartsANewOne) {
  world.SetBox(player, {0, 0}, {0.5f, 0.5f});
  world.StepTriggers();
  world.Remove(player);
  const ShapeId newcomer = world.AddBox({0, 0}, {0.5f, 0.5f}, {.user = Name("newcomer")});
  ASSERT_EQ(newcomer.index, player.index);
  // Both shapes use the same slot, so contacts have to be told apart by the full id with its
  // generation; by index alone this would read as Stay. The Exit comes before the Enter.
  EXPECT_EQ(Step(), (std::vector<std::string>{"Exit zone player", "Enter zone newcomer"}));
}

TEST_F(TriggerTest, DisablingTheTriggerEndsItsContacts) {
  world.SetBox(player, {0, 0}, {0.5f, 0.5f});
  world.StepTriggers();
  world.SetEnabled(zone, false);
  EXPECT_EQ(Step(), std::vector<std::string>{"Exit zone player"});
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichPairsCount) {
  world.SetBox(player, {0, 0}, {0.5f, 0.5f});
  world.layerMatrix().SetCollides(2, 0, false);
  EXPECT_EQ(Step(), std::vector<std::string>{});
  // The layers are given the other way round than above, yet this undoes that call, as the matrix
  // is symmetric.
  world.layerMatrix().SetCollides(0, 2, true);
  EXPECT_EQ(Step(), std::vector<std::string>{"Enter zone player"});
  // Clearing bit 2 in the player's row ends a contact that already exists, although neither shape
  // has moved.
  world.layerMatrix().SetCollisionMask(0, ~(1u << 2));
  EXPECT_EQ(Step(), std::vector<std::string>{"Exit zone player"});
}

TEST(TriggerPairsTest, OnlyPairsWithATriggerCountAndEachPairOnce) {
  CollisionWorld world;
  world.AddBox({0, 0}, {1, 1}, {.user = Name("solidA")});
  world.AddBox({0.5f, 0}, {1, 1}, {.user = Name("solidB")});
  world.AddBox({0, 0.5f}, {1, 1}, {.trigger = true, .user = Name("zoneA")});
  world.AddBox({0, -0.5f}, {1, 1}, {.trigger = true, .user = Name("zoneB")});
  // Four mutually overlapping boxes make six pairs. The two solids contain no trigger, which
  // leaves five, each named once with the lower slot first and sorted by slots.
  EXPECT_EQ(
      Describe(world.StepTriggers()),
      (std::vector<std::string>{"Enter solidA zoneA", "Enter solidA zoneB", "Enter solidB zoneA",
                                "Enter solidB zoneB", "Enter zoneA zoneB"}));
}

TEST(TriggerPairsTest, ExactShapesDecideNotTheirBounds) {
  CollisionWorld world;
  const Vector2 wedge[] = {{0, 0}, {4, 0}, {4, 4}};
  world.AddPolygon(wedge, {.trigger = true, .user = Name("ramp")});
  const ShapeId box = world.AddBox({0.5f, 3.5f}, {0.5f, 0.5f},
                                   {.user = Name("box")});  // in the bounds, above the slope
  const Vector2 wire[] = {{-1, 2}, {1, 2}};
  const ShapeId cable = world.AddChain(wire, {.user = Name("cable")});  // ends left of the slope
  EXPECT_EQ(Describe(world.StepTriggers()), std::vector<std::string>{});
  // The slope is y = x. Shifted by 2, the box touches it with its lower right corner (3, 3), and
  // the cable, now from x = 1 to 3 at y = 2, crosses it at x = 2.
  world.Translate(box, {2, 0});
  world.Translate(cable, {2, 0});
  EXPECT_EQ(Describe(world.StepTriggers()),
            (std::vector<std::string>{"Enter ramp box", "Enter ramp cable"}));
}

}  // namespace
}  // namespace engine

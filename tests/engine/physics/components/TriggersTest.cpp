/*
 * Checks who hears trigger enter, stay and exit, in which order and in which frame. A zone and a
 * player each carry a journal component that writes lines such as "zone: Enter player" into one
 * shared list, so a comparison covers the order as well as the content. A test changes the scene,
 * steps a frame and compares the list. Contacts are worked out in the physics step, which does not
 * run at time scale zero, while destruction at the end of a frame can end a contact without it.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Time.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/PhysicsSystem.h"

namespace physics_test {
namespace {

class TriggersTest : public testing_support::WorldTest {
 protected:
  TriggersTest() {
    engine::RegisterPhysicsTypes(engine::Registry::Get());
    // The zone covers x -1 to 1. The player is 1 wide, so it is clear of the zone at x 10 and
    // overlaps it at x 1, where it covers 0.5 to 1.5.
    zone = &Box(*world, "zone", {0, 0}, {2, 2}, "Trigger", true);
    zone->AddComponent<TriggerJournal>(&journal);
    player = &Box(*world, "player", {10, 0}, {1, 1}, "Player");
    player->AddComponent<TriggerJournal>(&journal);
  }
  // The journal must outlive the objects: teardown destroys them, and survivors hear Exit.
  ~TriggersTest() override { world.reset(); }
  // Steps one frame and returns what was heard in it.
  std::vector<std::string> Frame() {
    // Drops lines written since the last frame, for example by a world being torn down, so that
    // the result belongs to this step alone.
    journal.clear();
    Step();
    return journal;
  }

  // Members of this class are destroyed before those of the base, which holds the world. That is
  // why the destructor resets the world by hand.
  std::vector<std::string> journal;
  // Both point into the fixture's first world and dangle once it is reset. A test that builds a
  // new world has to work with the objects it creates there.
  engine::GameObject* zone;
  engine::GameObject* player;
};

// One frame of a running story: the action is applied, one step is taken and the journal must
// match exactly.
struct FrameCase {
  const char* name;
  std::function<void(engine::World&, engine::GameObject& player)> action;
  std::vector<std::string> heard;
};

TEST_F(TriggersTest, BothSidesHearEnterStayAndExit) {
  const auto moveTo = [](Vector2 p) {
    // Captures the position by value, because the returned function runs long after moveTo has
    // returned.
    return [p](engine::World&, engine::GameObject& o) { o.transform().SetPosition(p); };
  };
  const auto nothing = [](engine::World&, engine::GameObject&) {};
  // The frames share one world and each starts where the one before it ended, so their order
  // matters. The player walks back in at x 0 and stays there for the remaining frames.
  const FrameCase frames[] = {
      {"apart", nothing, {}},
      {"walks in", moveTo({1, 0}), {"zone: Enter player", "player: Enter zone"}},
      {"stays", nothing, {"zone: Stay player", "player: Stay zone"}},
      {"walks out", moveTo({10, 0}), {"zone: Exit player", "player: Exit zone"}},
      {"back in", moveTo({0, 0}), {"zone: Enter player", "player: Enter zone"}},
      {"deactivated: only the zone hears it, at the next step",
       [](engine::World&, engine::GameObject& o) { o.SetActive(false); },
       {"zone: Exit player"}},
      {"inactive", nothing, {}},
      {"active again",
       [](engine::World&, engine::GameObject& o) { o.SetActive(true); },
       {"zone: Enter player", "player: Enter zone"}},
      {"collider disabled: its object hears nothing more",
       [](engine::World&, engine::GameObject& o) {
         // The player object and its journal stay active here, yet it still gets no Exit: losing
         // the collider is enough to silence that side.
         o.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
       },
       {"zone: Exit player"}},
      {"collider enabled",
       [](engine::World&, engine::GameObject& o) {
         // The player never left the zone, but its collider comes back as a new contact, so both
         // sides hear Enter and not Stay.
         o.GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
       },
       {"zone: Enter player", "player: Enter zone"}},
  };
  for (const FrameCase& f : frames) {
    SCOPED_TRACE(f.name);
    f.action(*world, *player);
    EXPECT_EQ(Frame(), f.heard);
  }
}

TEST_F(TriggersTest, DestroyingOneSideTellsTheSurvivorAtTheDestructionPoint) {
  player->transform().SetPosition({1, 0});
  Step();
  journal.clear();
  world->Destroy(*player);
  EXPECT_TRUE(journal.empty());  // destruction is deferred to the end of the frame
  Step();
  // The player is still alive during this frame's physics step, so both sides hear Stay first. Its
  // destruction at the end of the same frame then gives the zone its Exit, and the destroyed side
  // hears none.
  EXPECT_EQ(journal, (std::vector<std::string>{"zone: Stay player", "player: Stay zone",
                                               "zone: Exit player"}));
  EXPECT_TRUE(Frame().empty());  // and nothing more for that pair later
  EXPECT_TRUE(Frame().empty());
}

TEST_F(TriggersTest, QuittingTellsNobody) {
  player->transform().SetPosition({1, 0});
  Step();
  journal.clear();
  // The pair is touching, so destroying one side would have told the other. Quitting must stay
  // silent.
  world->Quit();
  EXPECT_TRUE(journal.empty());
}

TEST_F(TriggersTest, DestroyingADeactivatedSideBeforeTheNextStepEndsTheContactOnce) {
  player->transform().SetPosition({1, 0});
  Step();
  journal.clear();
  engine::Time::SetTimeScale(0);  // no physics step while paused: the Exit waits
  player->SetActive(false);
  Step();
  EXPECT_TRUE(journal.empty());
  // The Exit from the deactivation is still waiting. Destruction has to deliver it even though no
  // physics step runs while time is stopped.
  world->Destroy(*player);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"zone: Exit player"}));
  engine::Time::SetTimeScale(1);
  // With time running again, the next physics step must not report the same Exit a second time.
  EXPECT_TRUE(Frame().empty());
}

TEST_F(TriggersTest, NoPhysicsStepWhileTheTimeScaleIsZero) {
  engine::Time::SetTimeScale(0);
  player->transform().SetPosition({1, 0});
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(Frame().empty());
  // At half speed a single frame is still enough for a physics step, which now finds the overlap
  // that has been there since the pause.
  engine::Time::SetTimeScale(0.5f);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"zone: Enter player", "player: Enter zone"}));
}

class Throws : public engine::Behaviour {
 public:
  void OnTriggerEnter2D(engine::Collider2D&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggersTest, AnExceptionInAHookIsLoggedAndTheOtherSideStillHears) {
  // Sits on the same object as the zone's journal. The exception must cost neither that journal's
  // line nor the player's.
  zone->AddComponent<Throws>();
  player->transform().SetPosition({1, 0});
  EXPECT_EQ(Frame(), (std::vector<std::string>{"zone: Enter player", "player: Enter zone"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Exception in OnTriggerEnter2D of 'zone' (Throws): boom"))
      << (log.entries().empty() ? "" : log.entries().back().text);
}

TEST_F(TriggersTest, DisabledBehavioursAndPairsOffInTheLayerMatrixHearNothing) {
  // Only the listener is switched off. The zone's collider still takes part, so the player hears
  // the contact as usual.
  zone->GetComponent<TriggerJournal>()->SetEnabled(false);
  player->transform().SetPosition({1, 0});
  EXPECT_EQ(Frame(), (std::vector<std::string>{"player: Enter zone"}));

  world.reset();
  UseTempAssets();
  WriteAsset("settings/project.json",
             R"({"layers": ["Default", "", "", "", "", "", "", "", "Player", "Enemy",
      "Ground", "OneWayPlatform", "Trigger"], "physics": {"ignoreLayerCollisions": [["Trigger", "Player"]]}})");
  engine::ProjectSettings::Reload();
  world = std::make_unique<engine::World>();
  Box(*world, "zone", {0, 0}, {2, 2}, "Trigger", true).AddComponent<TriggerJournal>(&journal);
  // The player covers 0.5 to 1.5 and the enemy -1.5 to -0.5, so both overlap the zone. Only the
  // layer matrix can explain why the enemy alone is reported.
  Box(*world, "player", {1, 0}, {1, 1}, "Player").AddComponent<TriggerJournal>(&journal);
  Box(*world, "enemy", {-1, 0}, {1, 1}, "Enemy").AddComponent<TriggerJournal>(&journal);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"zone: Enter enemy", "enemy: Enter zone"}));
}

TEST_F(TriggersTest, ALayerChangeEndsAContactTheMatrixForbids) {
  // Changes the matrix of the running system, with no settings file involved. The player starts on
  // a layer that may still touch the zone.
  world->Service<engine::PhysicsSystem>().layerMatrix().SetCollides(
      engine::LayerMask::NameToLayer("Trigger"), engine::LayerMask::NameToLayer("Enemy"), false);
  player->transform().SetPosition({1, 0});
  Step();
  player->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
  // Nothing moved, but the new layer pair is forbidden. Both colliders remain in the world, so
  // both sides hear Exit, unlike after a deactivation.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"zone: Exit player", "player: Exit zone"}));
}

}  // namespace
}  // namespace physics_test

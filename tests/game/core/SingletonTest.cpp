/*
 * Exercises the singleton accessor in its different situations: an instance placed in a scene,
 * none at all, two at once, and a read after quitting. Small probe components are registered by
 * name so that JSON scenes can place them, and the log is checked for the errors and warnings each
 * case should leave. The flag set by quitting is kept per type and lasts until the world is
 * restarted.
 */
#include <string>

#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "game/core/Singleton.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using engine::LogLevel;

class Probe : public game::Singleton<Probe> {};
// A second type shows that quitting marks one singleton without affecting another.
class OtherProbe : public game::Singleton<OtherProbe> {};
// Reads Instance() again from its own creation hook.
class EagerProbe : public game::Singleton<EagerProbe> {
 public:
  engine::Ref<EagerProbe> seenInAwake;
  void Awake() override { seenInAwake = Instance(); }
};

// Compared with the logged message as it stands, so the doubled space before the dash matters.
const char* const kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene "
    "might fix it.";

class SingletonTest : public GameTest {
 protected:
  SingletonTest() {
    auto& registry = engine::Registry::Get();
    registry.Component<Probe>("Probe");
    registry.Component<OtherProbe>("OtherProbe");
    registry.Component<EagerProbe>("EagerProbe");
    Scene("Empty", "[]");
  }
  // Checks that an object is alive as well as its name, so a destroyed one still in the world's
  // list is not counted.
  bool ObjectNamed(const std::string& name) const {
    for (const engine::GameObject* o : world->objects())
      if (o->IsAlive() && o->name() == name) return true;
    return false;
  }
};

TEST_F(SingletonTest, AnInstanceInTheSceneIsReturnedAndGoesWithItsScene) {
  Scene("First", R"([{"name": "Keeper", "components": [{"type": "Probe"}]}])");
  Scene("Second", R"([{"name": "Other", "components": [{"type": "Probe"}]}])");
  world->scenes().LoadSceneNow("First");
  engine::Ref<Probe> first = Probe::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Keeper");

  world->scenes().LoadSceneNow("Second");
  // The reference held from the first scene turns false with its object; the accessor then has to
  // find the new scene's instance instead of creating one.
  EXPECT_FALSE(first);
  EXPECT_EQ(Probe::Instance()->name(), "Other");
  EXPECT_FALSE(ObjectNamed("(singleton) Probe"));
  EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
}

TEST_F(SingletonTest, AMissingInstanceIsCreatedUnderItsTypeNameAndSurvivesLoads) {
  world->scenes().LoadSceneNow("Empty");
  engine::Ref<Probe> made = Probe::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name(), "(singleton) Probe");

  // Loading again would remove an object belonging to the scene, so a reference that still holds
  // shows that the created one does not.
  world->scenes().LoadSceneNow("Empty");
  EXPECT_TRUE(made);
  EXPECT_EQ(Probe::Instance(), made);
}

TEST_F(SingletonTest, ACreationHookThatReadsInstanceGetsTheNewComponent) {
  engine::Ref<EagerProbe> made = EagerProbe::Instance();
  ASSERT_TRUE(made);
  // The hook runs while the accessor is still creating the component, and that nested read must
  // yield the same component, not start a second creation.
  EXPECT_EQ(made->seenInAwake, made);
}

TEST_F(SingletonTest, TwoInstancesAreReportedOnceAndNoneIsCreated) {
  Scene(
      "Twice",
      R"([{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "components": [{"type": "Probe"}]}])");
  world->scenes().LoadSceneNow("Twice");
  engine::Ref<Probe> first = Probe::Instance();
  // Reading twice is deliberate: the second read must return the same instance without logging the
  // error again.
  EXPECT_EQ(Probe::Instance(), first);
  ASSERT_TRUE(first);
  // Which of the two is chosen is left open.
  EXPECT_TRUE(first->name() == "A" || first->name() == "B");
  EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, kTooMany));
  EXPECT_FALSE(ObjectNamed("(singleton) Probe"));
}

TEST_F(SingletonTest, AfterQuitOnlyTheTypeThatGotTheNotificationReturnsNull) {
  // This read creates the instance, so a Probe is alive to be notified of the quit.
  ASSERT_TRUE(Probe::Instance());
  world->Quit();
  const std::string warning =
      "[Singleton] Instance 'Probe' already destroyed on application quit. Won't create again - "
      "returning null.";
  EXPECT_FALSE(Probe::Instance());
  EXPECT_FALSE(Probe::Instance());
  // Unlike the error for duplicates, this warning is repeated at each read.
  EXPECT_EQ(log.CountOf(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, warning));

  EXPECT_TRUE(OtherProbe::Instance()) << "no OtherProbe was alive at quit";
  EXPECT_EQ(log.CountOf(LogLevel::Warning), 2);

  Restart();
  EXPECT_TRUE(Probe::Instance()) << "the next run of the game starts without the flag";
}

}  // namespace
}  // namespace game_test

/*
 * Implements the recording components and the helpers that the core tests share. Each Recorder
 * hook appends "<object>.<Hook>" to one process-wide list, which the fixture clears before a test
 * and `TakeCalls` empties between steps, so a test compares just the calls since its last take.
 * The component, record and asset types are registered once, before the first test runs, because
 * scene files name them by their registered strings.
 */
#include "CoreFixture.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"

namespace core_test {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Recorder::Note(const std::string& hook) { Calls().push_back(name() + "." + hook); }

void Recorder::Awake() {
  awakePosition = transform().position();
  Note("Awake");
}

// The call is noted before the action runs. Whatever the action triggers is therefore listed after
// it, and an action that throws still leaves its "Update" in the list.
void Recorder::Update() {
  Note("Update");
  if (onUpdate) onUpdate();
}

void Recorder::LateUpdate() {
  Note("LateUpdate");
  if (onLateUpdate) onLateUpdate();
}

void Recorder::OnDestroy() {
  Note("OnDestroy");
  if (onDestroy) onDestroy();
}

// Replaces "unset" with the name seen or "null", so a test can tell an empty reference from an
// Awake that never ran. The speed stays -1 when the object has no Stats.
void Linker::Awake() {
  seenTarget = Target ? Target->name() : "null";
  seenPeer = Peer ? Peer->name() : "null";
  if (auto sibling = gameObject().GetComponent<Stats>()) seenSiblingSpeed = sibling->Speed;
}

namespace {

// Registered once for the whole run, like a game registers its types at start-up.
class CoreTypes : public ::testing::Environment {
 public:
  void SetUp() override {
    auto& r = engine::Registry::Get();
    r.Enum("Mood", kMoodNames);
    r.Record<Wave>("Wave").Field("Delay", &Wave::Delay).Field("Count", &Wave::Count).AtLeast(0);
    r.Record<SpawnEntry>("SpawnEntry")
        .Field("Key", &SpawnEntry::Key)
        .Field("Prefab", &SpawnEntry::Prefab)
        .Field("Weight", &SpawnEntry::Weight);
    r.Component<Recorder>("Recorder").Operation("Ping", &Recorder::Ping);
    // These strings are the keys of the scene files, as in {"type": "Stats", "Speed": 1}; renaming
    // one breaks the scenes that use it.
    r.Component<Stats>("Stats")
        .Field("Speed", &Stats::Speed)
        .Field("Count", &Stats::Count)
        .Field("Flag", &Stats::Flag)
        .Field("Title", &Stats::Title)
        .Field("Offset", &Stats::Offset)
        .Field("Spot", &Stats::Spot)
        .Field("Tint", &Stats::Tint)
        .Field("Mask", &Stats::Mask)
        .Field("Temper", &Stats::Temper)
        .Field("Curve", &Stats::Curve)
        .Field("FirstWave", &Stats::FirstWave)
        .Field("Spawns", &Stats::Spawns)
        .Validate([](Stats& stats, engine::LoadContext& ctx) {
          if (stats.Count < 0) ctx.Fail("Count must not be negative");
        });
    r.Component<Linker>("Linker").Field("Target", &Linker::Target).Field("Peer", &Linker::Peer);
    r.DataAsset<TestConfig>("TestConfig")
        .Field("Greeting", &TestConfig::Greeting)
        .Field("Lives", &TestConfig::Lives);
  }
};

// The variable exists for its initialiser, which runs before `main` and so before the tests start.
// GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kCoreTypes =
    ::testing::AddGlobalTestEnvironment(new CoreTypes);

}  // namespace

// The list outlives each test, so it may still hold calls from the one before, including those
// made while its world was destroyed.
CoreTest::CoreTest() { Calls().clear(); }

// The world goes first, while what its destroy hooks may touch still exists.
CoreTest::~CoreTest() { world.reset(); }

// On an active object Awake and OnEnable have already run when this returns; under an inactive
// parent they wait. Actions set on the result are in time for the first Update.
Recorder& CoreTest::Make(const std::string& name, engine::Transform* parent) {
  return world->CreateGameObject(name, parent).AddComponent<Recorder>();
}

std::vector<std::string> CoreTest::TakeCalls() {
  std::vector<std::string> out;
  out.swap(Calls());
  return out;
}

// Leaves the shared fixture folder before writing, so its files stay untouched. Once the assets
// are elsewhere, further scenes go into that same folder.
void CoreTest::WriteScene(const std::string& name, const std::string& json) {
  if (assets == testing_support::FixtureDir()) UseTempAssets();
  WriteAsset("scenes/" + name + ".json", json);
}

bool CoreTest::Logged(engine::LogLevel level, const std::string& part) const {
  for (const engine::LogEntry& e : log.entries())
    if (e.level == level && e.text.find(part) != std::string::npos) return true;
  return false;
}

// Compares whole paths, so a child needs its parents: "A/B", not "B". With equal paths the first
// in the world's order is returned.
engine::GameObject& CoreTest::Object(const std::string& path) const {
  for (engine::GameObject* o : world->objects())
    if (o->path() == path) return *o;
  throw std::out_of_range("no object '" + path + "'");
}

}  // namespace core_test

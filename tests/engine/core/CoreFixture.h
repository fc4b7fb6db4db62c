// Test-only component types of the engine core's tests, and their fixture: a fresh world (from the
// harness) and one shared list of hook calls that every Recorder writes to.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/data/AnimationCurve.h"
#include "engine/core/data/Asset.h"
#include "engine/core/data/LayerMask.h"
#include "engine/core/data/Template.h"
#include "support/Harness.h"

namespace core_test {

// Every hook call so far, as "<object name>.<Hook>".
std::vector<std::string>& Calls();

// Writes each hook it gets to Calls(); tests add actions to Update, LateUpdate and OnDestroy.
class Recorder : public engine::Behaviour {
 public:
  std::function<void()> onUpdate, onLateUpdate, onDestroy;
  engine::Vector3 awakePosition;

  void Awake() override;
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }
  void Ping() { Note("Ping"); }  // registered as the operation "Ping"

 private:
  void Note(const std::string& hook);
};

enum class Mood { Calm, Angry };
inline constexpr std::array<std::pair<Mood, std::string_view>, 2> kMoodNames{
    {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};

struct Wave {
  float Delay = 0;
  int Count = 0;
};

struct SpawnEntry {
  std::string Key;
  engine::AssetRef<engine::Template> Prefab;
  int Weight = 0;
};

// A component that only holds designer-set values of every kind the loader reads.
class Stats : public engine::Behaviour {
 public:
  float Speed = 0;
  int Count = 0;
  bool Flag = false;
  std::string Title;
  engine::Vector2 Offset;
  engine::Vector3 Spot;
  engine::Color Tint;
  engine::LayerMask Mask;
  Mood Temper = Mood::Calm;
  engine::AnimationCurve Curve;
  Wave FirstWave;
  std::vector<SpawnEntry> Spawns;
};

// References to other objects; Awake notes what it could already see.
class Linker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Target;
  engine::Ref<Stats> Peer;

  std::string seenTarget = "unset", seenPeer = "unset";
  float seenSiblingSpeed = -1;
  void Awake() override;
};

// A data asset loaded from resources/.
class TestConfig : public engine::DataAsset {
 public:
  std::string Greeting;
  int Lives = 0;
};

class CoreTest : public testing_support::WorldTest {
 protected:
  CoreTest();
  ~CoreTest() override;
  // A new active root (or child) object with a Recorder.
  Recorder& Make(const std::string& name, engine::Transform* parent = nullptr);
  // The calls since the last take, and clears them.
  std::vector<std::string> TakeCalls();
  // Writes a scene file into a fresh temporary asset folder.
  void WriteScene(const std::string& name, const std::string& json);
  // Whether a line at `level` containing `part` was logged.
  bool Logged(engine::LogLevel level, const std::string& part) const;
  // The object at `path` ("Root/Child"), active or not; throws std::out_of_range when there is
  // none.
  engine::GameObject& Object(const std::string& path) const;
  template <class T>
  T& Get(const std::string& path) const {
    return *Object(path).GetComponent<T>();
  }
};

}  // namespace core_test

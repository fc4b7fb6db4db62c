/*
 * Follows animation events from a clip to the operations they are meant to call. The fixture
 * registers a recording component and writes an animator whose clip raises events; Load then
 * builds a scene where the handler on one object relays them to the recorder on another. Each test
 * calls Load with its own list of names, steps through the clip and compares the recorded calls,
 * or the logged errors, with what that list should give.
 */
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/core/data/Registry.h"
#include "game/player/AnimationEventHandler.h"

namespace player_test {
namespace {

// Writes the name of every operation called on it.
class CallLog : public engine::Behaviour {
 public:
  void Charge() { calls.push_back("Charge"); }
  void Shot() { calls.push_back("Shot"); }
  void Begin() { calls.push_back("Begin"); }
  void End() { calls.push_back("End"); }
  std::vector<std::string> calls;
};

// An animator whose one clip (1 s, looping) raises the handler's three kinds of events on an
// object "Body", relayed to the CallLog on "Target".
class AnimationEventHandlerTest : public PlayerTest {
 protected:
  AnimationEventHandlerTest() {
    // The scene names the component and its operations as strings, so they have to be registered
    // before Load runs.
    engine::Registry::Get()
        .Component<CallLog>("CallLog")
        .Operation("Charge", &CallLog::Charge)
        .Operation("Shot", &CallLog::Shot)
        .Operation("Begin", &CallLog::Begin)
        .Operation("End", &CallLog::End);
    WriteAsset("animators/relay.json", R"({"states": [{"name": "Loop", "clip": {"length": 1,
      "events": [{"time": 0, "function": "OnStartAnimation"},
                 {"time": 0.2, "function": "OnAnimationEventByName", "string": "charge"},
                 {"time": 0.4, "function": "OnAnimationEventByName", "string": "shot"},
                 {"time": 0.6, "function": "OnAnimationEventByName", "string": "missing"},
                 {"time": 0.9, "function": "OnFinishAnimation"}]}}]})");
  }
  // Loads the relay with `names` as its eventNames list.
  void Load(const std::string& names) {
    // The text of `names` is pasted in as it is, so it must be a complete JSON array.
    Scene("Relay", R"([{"name": "Target", "components": [{"type": "CallLog"}]},
      {"name": "Body", "components": [{"type": "Animator", "controller": "relay"},
        {"type": "AnimationEventHandler",
         "onStartAnimationEvent": [{"target": "Target", "operation": "Begin"}],
         "onFinishAnimationEvent": [{"target": "Target", "operation": "End"}],
         "eventNames": )" +
                       names + "}]}]");
    world->scenes().LoadSceneNow("Relay");
  }
  // Needs Load first, as Target is looked up in the loaded scene. The reference is to the live
  // list, which grows with further steps.
  std::vector<std::string>& Calls() {
    return world->FindByPath("Target")->GetComponent<CallLog>()->calls;
  }
  int Count(engine::LogLevel level, const std::string& part) const {
    int n = 0;
    for (const auto& e : log.entries())
      if (e.level == level && e.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(AnimationEventHandlerTest, AnimationEventsReachTheirListsByName) {
  Load(R"([{"eventName": "charge", "eventCall": [{"target": "Target", "operation": "Charge"}]},
           {"eventName": "shot", "eventCall": [{"target": "Target", "operation": "Shot"},
                                               {"target": "Target", "operation": "Charge"}]}])");
  // Two loops of the 1 s clip, less one frame: the last event at 0.9 s is included, the start
  // event of a third loop is not.
  Step(2 * kFps - 1);
  // "shot" has two calls in its entry, so one loop writes five names; "missing" adds none.
  const std::vector<std::string> loop = {"Begin", "Charge", "Shot", "Charge", "End"};
  std::vector<std::string> twice = loop;
  twice.insert(twice.end(), loop.begin(), loop.end());
  EXPECT_EQ(Calls(), twice);
  EXPECT_EQ(Count(engine::LogLevel::Error, "no entry of eventNames is named 'missing'"), 1)
      << "an unknown name is reported once, not every loop";
}

TEST_F(AnimationEventHandlerTest, ANameListedTwiceKeepsItsFirstEntryAndIsReported) {
  Load(R"([{"eventName": "charge", "eventCall": [{"target": "Target", "operation": "Charge"}]},
           {"eventName": "charge", "eventCall": [{"target": "Target", "operation": "Shot"}]}])");
  Step(kFps - 1);
  // Charge without Shot shows that the second entry is dropped, not merged into the first. The
  // clip's "shot" event has no entry here and writes nothing.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Begin", "Charge", "End"}));
  EXPECT_EQ(Count(engine::LogLevel::Error, "the event name 'charge' is listed twice"), 1);
}

TEST_F(AnimationEventHandlerTest, TheDictionaryIsBuiltOnceInListOrder) {
  Load(R"([{"eventName": "a", "eventCall": []}, {"eventName": "b", "eventCall": []}])");
  auto& handler = *world->FindByPath("Body")->GetComponent<game::AnimationEventHandler>();
  const auto& first = handler.DictionaryEventNames();
  EXPECT_EQ(first.size(), 2u);
  // The dictionary points into eventNames instead of copying, so its values hold only while the
  // entries stay where they are.
  EXPECT_EQ(first.at("a"), &handler.eventNames[0].eventCall);
  EXPECT_EQ(&handler.DictionaryEventNames(), &first);
}

}  // namespace
}  // namespace player_test

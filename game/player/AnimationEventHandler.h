// Relays animation events to calls set in the scene: the start and the end of an animation, and
// events by name (an animation event calling OnAnimationEventByName with its string).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/data/EventList.h"

namespace game {

struct AnimationEventName {
  std::string eventName;
  engine::EventList<> eventCall;
};

class AnimationEventHandler : public engine::Behaviour {
 public:
  engine::EventList<> onStartAnimationEvent;
  engine::EventList<> onFinishAnimationEvent;
  std::vector<AnimationEventName> eventNames;

  void OnStartAnimation() { onStartAnimationEvent.Invoke(); }
  void OnFinishAnimation() { onFinishAnimationEvent.Invoke(); }
  // A name no entry has is reported once per name.
  void OnAnimationEventByName(const std::string& eventName);

  // Built from eventNames on first use, in list order; a name listed twice keeps its first entry
  // and is reported.
  const std::unordered_map<std::string, const engine::EventList<>*>& DictionaryEventNames();

 private:
  bool built_ = false;
  std::unordered_map<std::string, const engine::EventList<>*> dictionaryEventNames;
  std::vector<std::string> reported_;
};

}  // namespace game

/*
 * Looks up an event name in a map built lazily from the scene's list and invokes the calls stored
 * under it. Unknown names go to a second list, so an animation that repeats one logs a single
 * error.
 */
#include "game/player/AnimationEventHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

const std::unordered_map<std::string, const engine::EventList<>*>&
AnimationEventHandler::DictionaryEventNames() {
  if (built_) return dictionaryEventNames;
  built_ = true;
  // The map keeps pointers into eventNames, so that vector must not grow, shrink or be reassigned
  // after the first lookup; built_ also means later entries would not be found.
  for (const AnimationEventName& entry : eventNames) {
    if (!dictionaryEventNames.emplace(entry.eventName, &entry.eventCall).second)
      engine::Log::Error(
          "AnimationEventHandler on '{}': the event name '{}' is listed twice; the "
          "first entry is used",
          gameObject().path(), entry.eventName);
  }
  return dictionaryEventNames;
}

void AnimationEventHandler::OnAnimationEventByName(const std::string& eventName) {
  const auto& names = DictionaryEventNames();
  if (auto it = names.find(eventName); it != names.end()) {
    it->second->Invoke();
    return;
  }
  if (std::find(reported_.begin(), reported_.end(), eventName) != reported_.end()) return;
  reported_.push_back(eventName);
  engine::Log::Error("AnimationEventHandler on '{}': no entry of eventNames is named '{}'",
                     gameObject().path(), eventName);
}

}  // namespace game

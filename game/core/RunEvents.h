// The signals of a run between the game flow (core) and the folders above it, where a reader of
// either side finds them: the player raises PlayerDeath, which every game manager hears from its
// creation; the game manager raises ShowGameOverPopup, which the scene's menu controller answers.
// Both are engine::Events, so a subscription ends with its subscriber.
#pragma once

#include "engine/core/Event.h"

namespace game::RunEvents {

// Raised once when the player dies (PlayerController::OnPlayerDeath is this event).
inline engine::Event<> PlayerDeath;
// Raised when the game-over window is due (3 s of game time after the death).
inline engine::Event<> ShowGameOverPopup;

}  // namespace game::RunEvents

/*
 * Derives both edges from the current position, so they move with the piece: length 10 at x 3
 * spans -2 to 8.
 */
#include "game/world/ScenaryObject.h"

#include "engine/core/Transform.h"

namespace game {

float ScenaryObject::LeftLimit() const { return transform().position().x - 0.5f * _lenght; }
float ScenaryObject::RightLimit() const { return transform().position().x + 0.5f * _lenght; }

}  // namespace game

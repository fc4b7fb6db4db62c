#include "game/motion/CharacterSurfaceModifier.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/motion/CharacterController2D.h"

namespace game {

void CharacterSurfaceModifier::OnTriggerStay2D(engine::Collider2D& other) {
  engine::Ref<CharacterController2D> mover =
      other.gameObject().GetComponent<CharacterController2D>();
  if (!mover) return;
  mover->AddHorizontalForce(AddedForce.x);
  const float lift = AddedForce.y * -2 * mover->DefaultParameters.Gravity;
  // A height the character's gravity cannot lift it to has no upward speed; adding NaN would
  // leave the mover unable to move ever after.
  if (!(lift >= 0)) {
    if (!warnedNoLift_)
      engine::Log::Warning(
          "CharacterSurfaceModifier on '{}' cannot lift '{}' by {} units against gravity {}",
          gameObject().path(), mover->gameObject().path(), AddedForce.y,
          mover->DefaultParameters.Gravity);
    warnedNoLift_ = true;
    return;
  }
  mover->AddVerticalForce(std::sqrt(lift));
}

}  // namespace game

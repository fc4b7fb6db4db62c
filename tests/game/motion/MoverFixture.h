// A world with the test street and helpers to step a character.
#pragma once

#include "Street.h"
#include "engine/core/data/Registry.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/motion/MotionTypes.h"
#include "support/Harness.h"

namespace motion_test {

inline constexpr float kDt = 1.0f / 60.0f;

class MoverTest : public testing_support::WorldTest {
 protected:
  MoverTest() {
    engine::RegisterPhysicsTypes(engine::Registry::Get());
    game::RegisterMotionTypes(engine::Registry::Get());
    street = BuildStreet(*world);
  }
  game::CharacterController2D& Hero(Vector2 feet, Vector2 colliderOffset = {}) {
    return AddCharacter(*world, "hero", feet, colliderOffset);
  }
  // Steps with the horizontal force set before each frame, as a steering behaviour does.
  void Walk(game::CharacterController2D& mover, float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      mover.SetHorizontalForce(speed);
      Step();
    }
  }
  static Vector3 Where(const game::CharacterController2D& mover) {
    return mover.transform().position();
  }

  Street street;
};

}  // namespace motion_test

/*
 * Binds string names to member pointers of the mover, its parameter record and the surface zone,
 * so the engine's registry can reach them by name. A field's text and its pointer are separate, so
 * renaming the C++ member leaves the registered name as it was.
 */
#include "game/motion/MotionTypes.h"

#include "engine/core/data/Registry.h"
#include "game/motion/CharacterController2D.h"
#include "game/motion/CharacterSurfaceModifier.h"

namespace game {

void RegisterMotionTypes(engine::Registry& r) {
  using P = CharacterControllerParameters;
  // Comes ahead of the mover, whose DefaultParameters field has this record as its type.
  r.Record<P>("CharacterControllerParameters")
      .Field("MaxVelocity", &P::MaxVelocity)
      .Field("MaximumSlopeAngle", &P::MaximumSlopeAngle)
      .Field("Gravity", &P::Gravity)
      .Field("SpeedAccelerationOnGround", &P::SpeedAccelerationOnGround)
      .Field("SpeedAccelerationInAir", &P::SpeedAccelerationInAir)
      .Field("Physics2DInteraction", &P::Physics2DInteraction)
      .Field("Physics2DPushForce", &P::Physics2DPushForce)
      .Field("DrawRaycastsGizmos", &P::DrawRaycastsGizmos)
      .Field("SlopeAngleSpeedFactor", &P::SlopeAngleSpeedFactor);
  using C = CharacterController2D;
  // Private run-time state such as the speed and the saved mask is not listed. AtLeast(0) bounds
  // the field just before it: the ray counts are signed, so 0 passes and -1 does not. The
  // operations are methods without arguments, and as they are virtual, a pointer to one calls the
  // override of a derived mover.
  r.Component<C>("CharacterController2D")
      .Field("DefaultParameters", &C::DefaultParameters)
      .Field("disableOneSideCollisionTime", &C::disableOneSideCollisionTime)
      .Field("verticalForceTime", &C::verticalForceTime)
      .Field("PlatformMask", &C::PlatformMask)
      .Field("MovingPlatformMask", &C::MovingPlatformMask)
      .Field("OneWayPlatformMask", &C::OneWayPlatformMask)
      .Field("MovingOneWayPlatformMask", &C::MovingOneWayPlatformMask)
      .Field("NumberOfHorizontalRays", &C::NumberOfHorizontalRays)
      .AtLeast(0)
      .Field("NumberOfVerticalRays", &C::NumberOfVerticalRays)
      .AtLeast(0)
      .Field("RayOffset", &C::RayOffset)
      .Field("epsilon_fix_position", &C::epsilon_fix_position)
      .Operation("CollisionsOn", &C::CollisionsOn)
      .Operation("CollisionsOff", &C::CollisionsOff)
      .Operation("CollisionsOffWithOneWayPlatforms", &C::CollisionsOffWithOneWayPlatforms)
      .Operation("CollisionsOffWithMovingPlatforms", &C::CollisionsOffWithMovingPlatforms)
      .Operation("DetachFromMovingPlatform", &C::DetachFromMovingPlatform)
      .Operation("ResetParameters", &C::ResetParameters)
      .Operation("ResetColliderSize", &C::ResetColliderSize);
  // The private warnedNoLift_ flag stays out, being run-time state.
  r.Component<CharacterSurfaceModifier>("CharacterSurfaceModifier")
      .Field("Friction", &CharacterSurfaceModifier::Friction)
      .Field("AddedForce", &CharacterSurfaceModifier::AddedForce);
}

}  // namespace game

// A ray-casting mover for characters whose body is an axis-aligned BoxCollider2D on the same
// object, without rigid-body dynamics. It keeps its own speed, adds gravity, casts rays to the
// sides, down and up against layer masks, clips the frame's displacement so the box stops at
// walls, lands on floors (one-way platforms only from above) and stops under ceilings, carries the
// box along a moving platform, then translates the object. Steering behaviours only set or add
// forces and read State(), Speed(), Friction() and Parameters().
//
// Runs EveryFrame() in its Update. The parallel rays of each side, down and up are cast in one
// batch (the grid is asked once for what lies in their reach). Ray results live in storages sized
// when the mover is created (resized only if the ray counts change), so a frame allocates nothing.
// Depends on engine/physics (Physics2D queries, BoxCollider2D, Rigidbody2D).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/data/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RayBatch2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "game/motion/CharacterControllerParameters.h"
#include "game/motion/CharacterControllerState.h"
#include "game/motion/IMovingSystem.h"

namespace engine {
class DebugDraw;
}  // namespace engine

namespace game {

class CharacterController2D : public engine::Behaviour {
 public:
  // --- designer-set ---
  CharacterControllerParameters DefaultParameters;
  float disableOneSideCollisionTime = 0.3f;  // seconds
  float verticalForceTime = 0.3f;            // seconds for a vertical external force to fade out
  engine::LayerMask PlatformMask;            // widened by the three masks below when created
  engine::LayerMask MovingPlatformMask;
  engine::LayerMask OneWayPlatformMask;
  engine::LayerMask MovingOneWayPlatformMask;
  std::int32_t NumberOfHorizontalRays = 8;
  std::int32_t NumberOfVerticalRays = 8;
  float RayOffset = 0.05f;            // units: margin in every ray length and snap
  float epsilon_fix_position = 0.1f;  // units/s: slowest push into a wall that counts as touching

  static constexpr float _largeValue = 500000;
  static constexpr float _smallValue = 0.0001f;
  static constexpr float _obstacleHeightTolerance = 0.05f;  // units
  static constexpr float no_movingPlatform_delay = 0.2f;    // seconds

  // --- properties ---
  engine::Vector2 Speed() const { return _speed; }
  float Friction() const { return _friction; }
  CharacterControllerParameters& Parameters() { return DefaultParameters; }
  const CharacterControllerParameters& Parameters() const { return DefaultParameters; }
  engine::Ref<IMovingSystem> MovingSystem() const { return _movingPlatform; }
  bool isGravityActive() const { return _gravityActive; }
  engine::Vector3 ColliderCenter() const;    // local scale × collider offset
  engine::Vector3 ColliderPosition() const;  // world position + ColliderCenter
  engine::Vector2 ColliderSize() const;      // local scale × collider size
  engine::Vector3 BottomPosition()
      const;  // bottom middle of ColliderPosition / ColliderSize, z = 0
  CharacterControllerState& State() { return _state; }
  const CharacterControllerState& State() const { return _state; }
  void SetState(const CharacterControllerState& state) { _state = state; }
  engine::Ref<engine::GameObject> StandingOn() const { return _standingOn; }
  void SetStandingOn(engine::Ref<engine::GameObject> object) { _standingOn = std::move(object); }
  engine::Vector2 ForcesApplied() const { return _forcesApplied; }
  void SetForcesApplied(engine::Vector2 forces) { _forcesApplied = forces; }
  engine::Ref<engine::BoxCollider2D> BoxCollider() const { return _boxCollider; }
  void SetBoxCollider(engine::Ref<engine::BoxCollider2D> box) { _boxCollider = std::move(box); }

  // --- operations, in this order ---
  void ReserveStorage() override;
  void Awake() override;
  // Each changes the speed and the external force alike; a positive vertical one leaves a
  // moving platform (a jump).
  virtual void AddForce(engine::Vector2 force);
  virtual void AddHorizontalForce(float x);
  virtual void AddVerticalForce(float y);
  virtual void SetForce(engine::Vector2 force);
  virtual void SetHorizontalForce(float x);
  virtual void SetVerticalForce(float y);
  void Update() override;
  virtual void EveryFrame();
  virtual void HandleMovingPlatforms();
  virtual void DetachFromMovingPlatform();
  virtual void CastRaysToTheSides();
  virtual void CastRaysBelow();
  virtual void CastRaysAbove();
  virtual void SetRaysParameters();
  // Timed switches: routines for the caller to start; PlatformMask is widened again at the end.
  virtual engine::Routine DisableCollisions(float duration);
  virtual engine::Routine DisableCollisionsWithOneWayPlatforms(
      float duration);  // -1: disableOneSideCollisionTime
  virtual engine::Routine DisableCollisionsWithMovingPlatforms(float duration);
  virtual void CollisionsOn();
  virtual void CollisionsOff();
  virtual void CollisionsOffWithOneWayPlatforms();
  virtual void CollisionsOffWithMovingPlatforms();
  virtual void ResetParameters();
  virtual void SlowFall(float factor);  // multiplies the vertical speed every frame; 0 = off
  virtual void GravityActive(bool state);
  // Keeps the bottom edge in place; the x offset becomes 0.
  virtual void ResizeCollider(engine::Vector2 newSize);
  virtual void ResetColliderSize();
  // Whether the box may grow back: true at the original size, otherwise true when an upward ray of
  // the original height from the bottom-left corner finds nothing in the way.
  virtual bool CanGoBackToOriginalSize();
  virtual void OnCharacterColliderHit();

  // One ray against the mask. With drawGizmo, and while the render module's debug lines are on
  // (F3), the ray is drawn in `color` up to its hit.
  engine::RaycastHit2D RayCast(engine::Vector2 rayOriginPoint, engine::Vector2 rayDirection,
                               float rayDistance, engine::LayerMask mask, engine::Color color,
                               bool drawGizmo);

 private:
  // The same cast within a batch of the side's rays (Physics2D::BeginRayBatch).
  engine::RaycastHit2D RayCast(const engine::RayBatch2D& batch, engine::Vector2 rayOriginPoint,
                               engine::Vector2 rayDirection, float rayDistance,
                               engine::LayerMask mask, engine::Color color, bool drawGizmo);
  engine::RaycastHit2D Drawn(const engine::RaycastHit2D& hit, engine::Vector2 origin,
                             engine::Vector2 direction, float distance, engine::Color color,
                             bool drawGizmo);
  // A batch for the rays that lie in the rectangle spanned by the corners a and b.
  static engine::RayBatch2D BeginBatch(engine::Vector2 a, engine::Vector2 b,
                                       engine::LayerMask mask);
  void EnsureStorages();
  // One side pass: +1 right, -1 left; the rays run from `bottom` to `top`.
  void CastSide(float direction, float length, engine::Vector2 bottom, engine::Vector2 top);
  engine::LayerMask WithoutOneWay() const;
  float DeltaTime() const;
  float GameTime() const;

  CharacterControllerState _state;
  engine::Ref<engine::GameObject> _standingOn;
  engine::Vector2 _forcesApplied;  // units/s
  engine::Vector2 _speed;          // units/s
  float _friction = 0;             // a factor
  float _fallSlowFactor = 0;       // a factor; 0: none
  engine::Vector2 _externalForce;  // units/s
  engine::Vector2 _newPosition;    // units, this step's move
  engine::Ref<engine::BoxCollider2D> _boxCollider;
  engine::LayerMask _platformMaskSave;
  engine::Ref<IMovingSystem> _movingPlatform;
  float no_movingPlatform_Time = 0;  // seconds of game time
  bool _gravityActive = true;
  engine::Vector2 _originalColliderSize;    // units
  engine::Vector2 _originalColliderOffset;  // units
  engine::Rect _rayBoundsRectangle;
  static constexpr std::size_t kMaxContacts = 2;  // at most one wall per side and frame
  std::vector<engine::RaycastHit2D> _contactList;
  float externalForceReduceTime = 0;  // 0..1 of the vertical force's fade
  std::vector<engine::RaycastHit2D> rightHitStorage;
  std::vector<engine::RaycastHit2D> leftHitStorage;
  std::vector<engine::RaycastHit2D> verticalHitStorage;
  engine::Vector2 fixPositionSpeed{1.25f, 4.375f};  // units/s per axis while pressing into a wall
  engine::DebugDraw* debugDraw_ = nullptr;          // the world's, when it draws
};

}  // namespace game

/*
 * Moves a box character by casting rays: speed becomes this frame's step in _newPosition, the rays
 * correct that step, and the transform moves by what remains. Update runs EveryFrame, which
 * carries the character with its platform, casts to the sides, below and above, then derives
 * _speed again from the step. The order matters, since later casts read the step and the _state
 * flags that earlier ones leave. The force methods write _speed directly, and the Collisions
 * methods change PlatformMask, which decides what the rays can hit.
 */
#include "game/motion/CharacterController2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "game/motion/CharacterSurfaceModifier.h"
#include "game/motion/LayerMaskUtils.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// Unsigned angle between two vectors, degrees (0 when either has no length).
float Angle(Vector2 a, Vector2 b) {
  const float lengths = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (lengths < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos would give NaN; the clamp prevents that.
  return std::acos(std::clamp(Vector2::Dot(a, b) / lengths, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

// Ray i of n spread evenly from `first` to `last`; a single ray starts at `first`.
Vector2 Spread(Vector2 first, Vector2 last, int i, int n) {
  const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
  return {engine::Mathf::Lerp(first.x, last.x, t), engine::Mathf::Lerp(first.y, last.y, t)};
}

// The angle of a side hit against the direction facing the wall, folded into (-90, 90).
float FoldedSlope(float a) { return a < 90 ? a : a - 180; }

constexpr engine::Color kSideRays{1, 0.3f, 0.3f, 1};
constexpr engine::Color kDownRays{0.3f, 0.6f, 1, 1};
constexpr engine::Color kUpRays{0.3f, 1, 0.3f, 1};

}  // namespace

// ---------------------------------------------------------------- properties

Vector3 CharacterController2D::ColliderCenter() const {
  // Scales the offset by the object's own local scale, as ColliderSize does the size. At y 3 with
  // scale 2, an offset of 0.5 and a size of 1 give a centre at 4 and a bottom at 3.
  if (!_boxCollider) return {};
  return Vector3::Scale(transform().localScale(), Vector3(_boxCollider->offset()));
}

Vector3 CharacterController2D::ColliderPosition() const {
  return transform().position() + ColliderCenter();
}

Vector2 CharacterController2D::ColliderSize() const {
  if (!_boxCollider) return {};
  return Vector3::Scale(transform().localScale(), Vector3(_boxCollider->size())).xy();
}

Vector3 CharacterController2D::BottomPosition() const {
  const Vector3 position = ColliderPosition();
  return {position.x, position.y - ColliderSize().y / 2, 0};
}

float CharacterController2D::DeltaTime() const { return world().time().deltaTime; }
float CharacterController2D::GameTime() const { return static_cast<float>(world().time().time); }

// Awake merges the one-way layers into PlatformMask, so rays that should pass through them need
// them taken out. With platform bits 1110, one-way 0010 and moving one-way 1000, 0100 is left.
engine::LayerMask CharacterController2D::WithoutOneWay() const {
  return {PlatformMask.value & ~OneWayPlatformMask.value & ~MovingOneWayPlatformMask.value};
}

// ---------------------------------------------------------------- creation

void CharacterController2D::EnsureStorages() {
  // The casts index these storages by ray number, so the sizes must match the ray counts.
  // Comparing first means that a frame with unchanged counts allocates nothing.
  const auto sized = [](std::vector<engine::RaycastHit2D>& storage, std::int32_t count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    if (storage.size() != n) storage.assign(n, {});
  };
  sized(verticalHitStorage, NumberOfVerticalRays);
  sized(rightHitStorage, NumberOfHorizontalRays);
  sized(leftHitStorage, NumberOfHorizontalRays);
}

// An addition: a pooled mover gets its ray storages when the pool builds it, not at its first
// spawn in play.
void CharacterController2D::ReserveStorage() {
  EnsureStorages();
  _contactList.reserve(kMaxContacts);
}

void CharacterController2D::Awake() {
  if (auto* render = world().FindService<engine::RenderSystem>()) debugDraw_ = &render->Debug();
  EnsureStorages();
  if (!_boxCollider) _boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
  if (!_boxCollider) {
    engine::Log::Error(
        "CharacterController2D on '{}' needs a BoxCollider2D on its object; it will not move",
        gameObject().path());
    return;
  }
  _originalColliderSize = _boxCollider->size();
  _originalColliderOffset = _boxCollider->offset();
  if (_boxCollider->offset().x != 0)
    engine::Log::Warning(
        "The boxcollider for " + gameObject().name() +
        " should have an x offset set to zero. Right now this may cause issues when you change "
        "direction close to a wall.");
  _contactList.clear();
  _contactList.reserve(kMaxContacts);
  _state = CharacterControllerState{};
  // Saved before the platform layers are merged in, because CollisionsOn rebuilds the mask from
  // this copy.
  _platformMaskSave = PlatformMask;
  PlatformMask.value |=
      OneWayPlatformMask.value | MovingPlatformMask.value | MovingOneWayPlatformMask.value;
  ResetParameters();
  _state.Reset();
  SetRaysParameters();
}

// ---------------------------------------------------------------- forces

void CharacterController2D::AddForce(Vector2 force) {
  _speed += force;
  _externalForce += force;
}

void CharacterController2D::AddHorizontalForce(float x) {
  _speed.x += x;
  _externalForce.x += x;
}

void CharacterController2D::AddVerticalForce(float y) {
  _speed.y += y;
  _externalForce.y += y;
  // While a platform carries the character, HandleMovingPlatforms overwrites _speed and the
  // vertical step, so an upward force would be lost without detaching.
  if (y > 0) DetachFromMovingPlatform();
}

void CharacterController2D::SetForce(Vector2 force) {
  _speed = force;
  _externalForce = force;
}

void CharacterController2D::SetHorizontalForce(float x) {
  _speed.x = x;
  _externalForce.x = x;
}

void CharacterController2D::SetVerticalForce(float y) {
  _speed.y = y;
  _externalForce.y = y;
  if (y > 0) DetachFromMovingPlatform();
}

// ---------------------------------------------------------------- the frame

void CharacterController2D::Update() { EveryFrame(); }

void CharacterController2D::EveryFrame() {
  if (!_boxCollider) return;
  EnsureStorages();
  const float dt = DeltaTime();
  _contactList.clear();
  if (_gravityActive) _speed.y += Parameters().Gravity * dt;
  // Applied once a frame whatever its length, to rising speed as well as falling. A factor of 0
  // means slow fall is off, not a full stop.
  if (_fallSlowFactor != 0) _speed.y *= _fallSlowFactor;
  _newPosition = _speed * dt;
  // Last frame's contacts are copied ahead of Reset. CastSide and the landing test read the copies
  // later in the frame, so Reset must leave them alone.
  _state.WasGroundedLastFrame = _state.IsCollidingBelow;
  _state.WasTouchingTheCeilingLastFrame = _state.IsCollidingAbove;
  _state.Reset();
  SetRaysParameters();
  HandleMovingPlatforms();
  _forcesApplied = _speed;
  CastRaysToTheSides();
  CastRaysBelow();
  CastRaysAbove();
  transform().Translate({_newPosition.x, _newPosition.y, 0});
  SetRaysParameters();
  // Speed follows from the step the rays allowed. Falling at -5 for 0.02 s asks for -0.1; with
  // ground 0.04 below, the step is -0.04 and the speed becomes -2. A paused frame skips this, as
  // it would divide by zero.
  if (dt > 0) _speed = _newPosition / dt;
  if (_state.IsCollidingBelow) {
    _speed.x *= Parameters().SlopeAngleSpeedFactor.Evaluate(_state.BelowSlopeAngle *
                                                            engine::Mathf::Sign(_speed.y));
    // Going right with a slope on the left is going downhill, so a large downward speed keeps the
    // character on the surface: 3 units/s adds -300, which the clamp below limits unless a
    // platform carries it. Next frame CastRaysBelow reaches further by that fall and replaces it
    // with the real gap.
    if (_speed.x > 0 && _state.LateralLeftSlopeAngle > 0) {
      _speed.y += _speed.x * -100;
    } else if (_speed.x < 0 && _state.LateralRightSlopeAngle > 0) {
      _speed.y += _speed.x * 100;
    }
  }
  if (!_state.OnAMovingPlatform) {
    _speed.x = std::clamp(_speed.x, -Parameters().MaxVelocity.x, Parameters().MaxVelocity.x);
    _speed.y = std::clamp(_speed.y, -Parameters().MaxVelocity.y, Parameters().MaxVelocity.y);
  }
  if (_state.IsCollidingBelow && !_state.WasGroundedLastFrame) _state.JustGotGrounded = true;
  if (_state.IsCollidingLeft || _state.IsCollidingRight || _state.IsCollidingBelow)
    OnCharacterColliderHit();
  // Cleared only after OnCharacterColliderHit, which takes the direction of its push from it.
  _externalForce.x = 0;
  if (verticalForceTime > 0) {
    // Fades the force by a growing share. With verticalForceTime 0.2 and frames of 0.02 s the
    // shares are 0.1, then 0.2, so 10 becomes 9 and then 7.2.
    externalForceReduceTime += dt / verticalForceTime;
    _externalForce.y = engine::Mathf::Lerp(_externalForce.y, 0, externalForceReduceTime);
  } else {
    _externalForce.y = 0;
  }
  if (std::abs(_externalForce.y) < 0.01f) {
    _externalForce.y = 0;
    externalForceReduceTime = 0;
  }
}

void CharacterController2D::HandleMovingPlatforms() {
  IMovingSystem* platform = _movingPlatform.get();
  if (!platform) return;
  const float dt = DeltaTime();
  const Vector3 velocity = platform->CurrentSpeed();
  _state.OnAMovingPlatform = true;
  transform().Translate(velocity * dt);
  _newPosition.y = velocity.y * dt;
  if (dt > 0) _speed = -_newPosition / dt;
  // The carry has already moved the transform, so the rectangle is taken again for the casts to
  // start from the new place.
  SetRaysParameters();
}

void CharacterController2D::DetachFromMovingPlatform() {
  _state.OnAMovingPlatform = false;
  _movingPlatform = nullptr;
  // CastRaysBelow waits no_movingPlatform_delay from this time, so a platform just left does not
  // catch the character again at once.
  no_movingPlatform_Time = GameTime();
}

void CharacterController2D::SetRaysParameters() {
  if (!_boxCollider) return;
  const engine::Bounds b = _boxCollider->bounds();
  _rayBoundsRectangle = {b.min().x, b.min().y, b.size().x, b.size().y};
}

// ---------------------------------------------------------------- rays

engine::RaycastHit2D CharacterController2D::RayCast(Vector2 rayOriginPoint, Vector2 rayDirection,
                                                    float rayDistance, engine::LayerMask mask,
                                                    engine::Color color, bool drawGizmo) {
  return Drawn(engine::Physics2D::Raycast(rayOriginPoint, rayDirection, rayDistance, mask),
               rayOriginPoint, rayDirection, rayDistance, color, drawGizmo);
}

engine::RaycastHit2D CharacterController2D::RayCast(const engine::RayBatch2D& batch,
                                                    Vector2 rayOriginPoint, Vector2 rayDirection,
                                                    float rayDistance, engine::LayerMask mask,
                                                    engine::Color color, bool drawGizmo) {
  return Drawn(engine::Physics2D::Raycast(batch, rayOriginPoint, rayDirection, rayDistance, mask),
               rayOriginPoint, rayDirection, rayDistance, color, drawGizmo);
}

engine::RaycastHit2D CharacterController2D::Drawn(const engine::RaycastHit2D& hit, Vector2 origin,
                                                  Vector2 direction, float distance,
                                                  engine::Color color, bool drawGizmo) {
  // debugDraw_ stays null if Awake finds no render system. Drawing has no effect on the hit, which
  // is returned as it came.
  if (drawGizmo && debugDraw_ && debugDraw_->Enabled())
    debugDraw_->AddLine(origin, hit ? hit.point : origin + direction.Normalized() * distance,
                        color);
  return hit;
}

engine::RayBatch2D CharacterController2D::BeginBatch(Vector2 a, Vector2 b, engine::LayerMask mask) {
  // A little room, so that rounding in the spread of the origins never leaves a ray outside.
  constexpr float kMargin = 0.001f;  // units
  return engine::Physics2D::BeginRayBatch(
      {std::min(a.x, b.x) - kMargin, std::min(a.y, b.y) - kMargin},
      {std::max(a.x, b.x) + kMargin, std::max(a.y, b.y) + kMargin}, mask);
}

void CharacterController2D::CastRaysToTheSides() {
  const engine::Rect& r = _rayBoundsRectangle;
  // Rays start at the centre line, so half the width is added to the travel. Worked out before
  // either side is cast, because a wall on the right sets _speed.x to zero.
  const float length = std::abs(_speed.x * DeltaTime()) + r.width / 2 + 2 * RayOffset;
  const float centreX = r.x + r.width / 2;
  const Vector2 bottom{centreX, r.y + _obstacleHeightTolerance};
  const Vector2 top{centreX, r.yMax() - _obstacleHeightTolerance};
  if (NumberOfHorizontalRays < 1) return;
  CastSide(1, length, bottom, top);
  CastSide(-1, length, bottom, top);
}

void CharacterController2D::CastSide(float direction, float length, Vector2 bottom, Vector2 top) {
  const engine::Rect& r = _rayBoundsRectangle;
  const float dt = DeltaTime();
  const bool right = direction > 0;
  std::vector<engine::RaycastHit2D>& storage = right ? rightHitStorage : leftHitStorage;
  float& lateral = right ? _state.LateralRightSlopeAngle : _state.LateralLeftSlopeAngle;
  float& slope = right ? _state.RightSlopeAngle : _state.LeftSlopeAngle;
  const int n = NumberOfHorizontalRays;
  // The side's rays in one batch: the grid is asked once for what lies in their reach.
  const engine::RayBatch2D batch =
      BeginBatch(bottom, {top.x + direction * length, top.y}, PlatformMask);
  for (int i = 0; i < n; ++i) {
    const Vector2 origin = Spread(bottom, top, i, n);
    // Only the lowest ray sees one-way platforms, and only if the character was on the ground last
    // frame; the others let it pass through them from the side.
    const engine::LayerMask mask =
        i == 0 && _state.WasGroundedLastFrame ? PlatformMask : WithoutOneWay();
    engine::RaycastHit2D& hit = storage[i];
    hit = RayCast(batch, origin, {direction, 0}, length, mask, kSideRays,
                  Parameters().DrawRaycastsGizmos);
    if (!(hit.distance > 0)) continue;  // no hit, or starting inside a collider
    // The first angle is against up, the second against the ray's opposite. A right ray gets 90
    // and 0 on an upright wall, and 30 and 60 on a 30 degree ramp rising to the right.
    lateral = Angle(hit.normal, Vector2::up());
    slope = FoldedSlope(Angle(hit.normal, {-direction, 0}));
    // Paused (Δt = 0) nothing moves, so 0 ≥ 0 would make a wall of every side: the speed tells
    // which way the character presses then.
    const bool presses = dt > 0 ? direction * _newPosition.x >= epsilon_fix_position * dt
                                : direction * _speed.x >= epsilon_fix_position;
    // A surface gentle enough to walk on, or one the character is not pressing against, leaves its
    // angles in the state but does not stop it, and the next ray is tried.
    if (!(lateral > Parameters().MaximumSlopeAngle && presses)) continue;
    (right ? _state.IsCollidingRight : _state.IsCollidingLeft) = true;
    _state.SlopeAngleOK = false;
    const float d = std::abs(hit.point.x - bottom.x);
    // Leaves two offsets between box and wall. With width 1 and offset 0.05, a wall 0.7 right of
    // the centre gives a step of 0.1, and one at 0.55 gives -0.05, which pushes the character out.
    // The clamps limit that speed and give 0 while paused.
    _newPosition.x = direction * (d - r.width / 2 - 2 * RayOffset);
    _newPosition.x = std::clamp(_newPosition.x, -fixPositionSpeed.x * dt, fixPositionSpeed.x * dt);
    _newPosition.y = std::clamp(_newPosition.y, -fixPositionSpeed.y * dt, fixPositionSpeed.y * dt);
    _contactList.push_back(hit);
    if (dt > 0) _speed.x = 0;  // paused, the speed stays as it was
    return;
  }
}

void CharacterController2D::CastRaysBelow() {
  const engine::Rect& r = _rayBoundsRectangle;
  const float dt = DeltaTime();
  _friction = 0;
  _state.IsFalling = _newPosition.y < -_smallValue;
  if (Parameters().Gravity > 0 && !_state.IsFalling) return;
  // Origins lie one offset above the centre, so this length ends at the bottom edge; a fall adds
  // its own distance. Doubling it on a moving platform keeps one that sinks away within reach.
  float length = r.height / 2 + RayOffset;
  if (_state.OnAMovingPlatform) length *= 2;
  if (_newPosition.y < 0) length += std::abs(_newPosition.y);
  const float originY = r.y + r.height / 2 + RayOffset;
  // Shifted by the horizontal step, already corrected by the side casts, so the ground is probed
  // where the character will be.
  const Vector2 first{r.x + _newPosition.x, originY};
  const Vector2 last{r.xMax() + _newPosition.x, originY};
  float smallestDistance = _largeValue;
  int best = 0;
  int hits = 0;
  bool connected = false;
  const int n = NumberOfVerticalRays;
  const engine::RayBatch2D batch = BeginBatch(first, {last.x, last.y - length}, PlatformMask);
  for (int i = 0; i < n; ++i) {
    const Vector2 origin = Spread(first, last, i, n);
    engine::RaycastHit2D& hit = verticalHitStorage[i];
    hit = RayCast(batch, origin, Vector2::down(), length, WithoutOneWay(), kDownRays,
                  Parameters().DrawRaycastsGizmos);
    if (!hit) {
      // One-way platforms: only while not rising (or when carried), and only well below the
      // origins.
      if (_speed.y > 0 && !_state.OnAMovingPlatform) continue;
      hit = RayCast(batch, origin, Vector2::down(), length, PlatformMask, kDownRays,
                    Parameters().DrawRaycastsGizmos);
      // Drops a miss, whose distance is 0, and a one-way surface more than one offset above the
      // bottom edge. With height 2 and offset 0.05, a surface 0.1 above the bottom is 0.95 from
      // the origin and is ignored.
      if (hit.distance < r.height / 2) continue;
    }
    // The best ray so far starts on the ground's surface: nothing lies closer.
    const engine::RaycastHit2D& bestHit = verticalHitStorage[best];
    if (bestHit && std::abs(bestHit.point.y - first.y) < _smallValue) break;
    if (hit) {
      _state.BelowSlopeAngle = Angle(hit.normal, Vector2::up());
      ++hits;
      if (hit.distance < smallestDistance) {
        smallestDistance = hit.distance;
        best = i;
      }
      connected = true;
    }
  }
  // With 5 rays this is true when 2 or fewer counted a hit.
  _state.IsOnBorder = hits <= n / 2;
  if (!connected) {
    _state.IsCollidingBelow = false;
    if (_state.OnAMovingPlatform) DetachFromMovingPlatform();
    return;
  }
  const engine::RaycastHit2D& ground = verticalHitStorage[best];
  engine::GameObject& groundObject = ground.collider->gameObject();
  _standingOn = &groundObject;
  _state.IsFalling = false;
  _state.IsCollidingBelow = true;
  // As a jump starts, the ground is still within reach of the rays; without this branch the snap
  // below would pull the character back onto it.
  if (_externalForce.y > 0 && _speed.y >= 0) {
    _newPosition.y = _speed.y * dt;  // a jump has just been given
    _state.IsCollidingBelow = false;
  } else {
    // The step that brings the bottom edge to the ground. With height 2, offset 0.05 and the
    // centre 1.1 above the ground, it is 1.05 - 1.15 = -0.1; a box sunk in by 0.1 gets +0.1.
    _newPosition.y = r.height / 2 + RayOffset - std::abs(ground.point.y - first.y);
  }
  if (std::abs(_newPosition.y) < _smallValue) _newPosition.y = 0;
  if (auto modifier = groundObject.GetComponent<CharacterSurfaceModifier>())
    _friction = modifier->Friction;
  if (GameTime() > no_movingPlatform_Time + no_movingPlatform_delay && _state.IsCollidingBelow) {
    // The platform may sit on a parent of the object that was hit. HandleMovingPlatforms starts
    // carrying the character in the next frame.
    _movingPlatform = groundObject.GetComponentInParent<IMovingSystem>();
    // Stepped off onto ground that does not move: no longer carried, limited, or reaching far.
    if (!_movingPlatform) _state.OnAMovingPlatform = false;
  }
  _state.OnAOneSidePlatform =
      LayerMaskUtils::CompareToInt(OneWayPlatformMask, groundObject.layer()) ||
      LayerMaskUtils::CompareToInt(MovingOneWayPlatformMask, groundObject.layer());
}

void CharacterController2D::CastRaysAbove() {
  const engine::Rect& r = _rayBoundsRectangle;
  if (_newPosition.y < 0) return;
  const float extra = _state.IsCollidingBelow ? RayOffset : _newPosition.y * DeltaTime();
  const float length = extra + r.height / 2;
  const float centreY = r.y + r.height / 2;
  const Vector2 first{r.x + _newPosition.x, centreY};
  const Vector2 last{r.xMax() + _newPosition.x, centreY};
  const int n = NumberOfVerticalRays;
  if (n < 1) return;
  bool connected = false;
  const engine::RayBatch2D batch = BeginBatch(first, {last.x, last.y + length}, WithoutOneWay());
  for (int i = 0; i < n; ++i) {
    // Reuses the storage of the downward rays, so their hits are overwritten here. The mask leaves
    // out one-way platforms, which lets the character jump up through them.
    verticalHitStorage[i] = RayCast(batch, Spread(first, last, i, n), Vector2::up(), length,
                                    WithoutOneWay(), kUpRays, Parameters().DrawRaycastsGizmos);
    connected = connected || static_cast<bool>(verticalHitStorage[i]);
  }
  if (!connected) return;
  if (_newPosition.y > 0) {
    _newPosition.y = 0;
    _speed.y = 0;
  }
  _state.IsCollidingAbove = true;
}

// ---------------------------------------------------------------- collision switches

engine::Routine CharacterController2D::DisableCollisions(float duration) {
  // The character can be destroyed during the wait, so the Ref is tested before the object is
  // touched again.
  engine::Ref<CharacterController2D> self(this);
  CollisionsOff();
  co_await engine::WaitForSeconds(duration);
  if (self) self->CollisionsOn();
}

engine::Routine CharacterController2D::DisableCollisionsWithOneWayPlatforms(float duration) {
  engine::Ref<CharacterController2D> self(this);
  if (duration == -1) duration = disableOneSideCollisionTime;
  CollisionsOffWithOneWayPlatforms();
  co_await engine::WaitForSeconds(duration);
  if (self) self->CollisionsOn();
}

engine::Routine CharacterController2D::DisableCollisionsWithMovingPlatforms(float duration) {
  engine::Ref<CharacterController2D> self(this);
  CollisionsOffWithMovingPlatforms();
  co_await engine::WaitForSeconds(duration);
  if (self) self->CollisionsOn();
}

void CharacterController2D::CollisionsOn() {
  // Built from the saved mask, not the current one, so it undoes whichever Collisions method ran
  // before. Of several waits, the first to end restores all layers.
  PlatformMask.value = _platformMaskSave.value | OneWayPlatformMask.value |
                       MovingPlatformMask.value | MovingOneWayPlatformMask.value;
}

void CharacterController2D::CollisionsOff() { PlatformMask.value = 0; }

void CharacterController2D::CollisionsOffWithOneWayPlatforms() {
  PlatformMask.value &= ~(OneWayPlatformMask.value | MovingOneWayPlatformMask.value);
}

void CharacterController2D::CollisionsOffWithMovingPlatforms() {
  PlatformMask.value &= ~(MovingPlatformMask.value | MovingOneWayPlatformMask.value);
}

// ---------------------------------------------------------------- parameters, gravity, size

// Parameters() always answers DefaultParameters, so there is nothing else to switch back to.
void CharacterController2D::ResetParameters() {}

void CharacterController2D::SlowFall(float factor) { _fallSlowFactor = factor; }

void CharacterController2D::GravityActive(bool state) { _gravityActive = state; }

void CharacterController2D::ResizeCollider(Vector2 newSize) {
  if (!_boxCollider) return;
  _boxCollider->SetSize(newSize);
  // Keeps the bottom edge in place: shrinking from 2 to 1 with an original offset of 0 gives -0.5,
  // so the bottom stays at -1.
  _boxCollider->SetOffset(
      {0, _originalColliderOffset.y - (_originalColliderSize.y - newSize.y) / 2});
  SetRaysParameters();
}

// Does not look for room; CanGoBackToOriginalSize answers that beforehand.
void CharacterController2D::ResetColliderSize() {
  if (!_boxCollider) return;
  _boxCollider->SetSize(_originalColliderSize);
  _boxCollider->SetOffset(_originalColliderOffset);
  SetRaysParameters();
}

// Casts one ray up from just above the box's lower left corner, as long as the scaled original
// height; a hit means no room. At the original size the answer is true without a cast.
bool CharacterController2D::CanGoBackToOriginalSize() {
  if (!_boxCollider || _boxCollider->size() == _originalColliderSize) return true;
  const engine::Bounds b = _boxCollider->bounds();
  const Vector2 origin{b.min().x, b.min().y + _smallValue};
  const float length = _originalColliderSize.y * transform().localScale().y;
  return !RayCast(origin, Vector2::up(), length, PlatformMask, kUpRays, true);
}

// ---------------------------------------------------------------- loose bodies

void CharacterController2D::OnCharacterColliderHit() {
  for (const engine::RaycastHit2D& hit : _contactList) {
    engine::Ref<engine::Rigidbody2D> body =
        hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    if (!body || body->bodyType() == engine::RigidbodyType2D::Kinematic) return;
    // The force gives only the direction: -4 with a Physics2DPushForce of 2 gives (-2, 0). This
    // replaces the body's velocity, its vertical part included.
    body->SetVelocity(Vector2(_externalForce.x, 0).Normalized() * Parameters().Physics2DPushForce);
  }
}

}  // namespace game

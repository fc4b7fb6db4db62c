/*
 * Moves the camera object towards its target once per frame and tells subscribers afterwards.
 * Awake publishes the instance and measures how far the view's side edges lie from the object.
 * LateUpdate then finds the target, clamps the goal to the limits, smooths the step with
 * SmoothDamp and raises OnCameraUpdate. Other behaviours reach the follower through For, which may
 * return null.
 */
#include "game/world/CameraFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"
#include "engine/tween/Tweener.h"
#include "game/core/Assists.h"

namespace game {

engine::Ref<CameraFollow> CameraFollow::Instance;

namespace {
// Whether this world has already said that its scene has no camera follower.
struct MissingFollowerNamed {
  explicit MissingFollowerNamed(engine::World&) {}
  bool named = false;
};
}  // namespace

CameraFollow* CameraFollow::For(const engine::Behaviour& user) {
  if (CameraFollow* follower = Instance.get()) return follower;
  // A reference into the world's service, so setting it below is remembered for the next caller.
  bool& named = user.world().Service<MissingFollowerNamed>().named;
  if (!named) {
    named = true;
    engine::Log::Error(
        "The scene has no camera follower (CameraFollow): '{}' ({}) and everything else that "
        "follows the camera stays still",
        user.gameObject().path(), engine::Registry::Get().NameOf(typeid(user)));
  }
  return nullptr;
}

// Approximates a critically damped spring, with e standing in for exp(-k). From 0 to 1 at rest,
// smoothTime 0.2 and deltaTime 0.02 give omega 10, k 0.2, e about 0.819, a result near 0.017 and a
// velocity near 1.64. A deltaTime of 0 changes neither position nor velocity.
engine::Vector3 SmoothDamp(engine::Vector3 current, engine::Vector3 goal, engine::Vector3& velocity,
                           float smoothTime, float deltaTime) {
  // The floor keeps the division finite for a smoothTime of 0, which then lands almost on the goal
  // in one ordinary frame.
  const float T = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / T;
  const float k = omega * deltaTime;
  const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  const engine::Vector3 change = current - goal;
  const engine::Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  engine::Vector3 result = goal + (change + temp) * e;
  // A positive dot product means the step went beyond the goal as seen from the start. The
  // velocity is cleared too, or the next call would carry on past it.
  const engine::Vector3 toGoal = goal - current, past = result - goal;
  if (toGoal.x * past.x + toGoal.y * past.y + toGoal.z * past.z > 0) {
    result = goal;
    velocity = engine::Vector3::zero();
  }
  return result;
}

engine::Vector3 CameraFollow::CurrentPosition() const { return transform().position(); }

engine::Transform* CameraFollow::MyFollowTarget() {
  if (!_followTarget) _followTarget = world().FindWithTag("Player");
  return _followTarget ? &_followTarget->transform() : nullptr;
}

// Passing null does not stop the following: the next MyFollowTarget call searches for the "Player"
// tag again.
void CameraFollow::SetMyFollowTarget(engine::Transform* target) {
  _followTarget = target ? &target->gameObject() : nullptr;
}

engine::Camera& CameraFollow::MyCamera() {
  if (!myCamera) myCamera = gameObject().GetComponentInChildren<engine::Camera>(true);
  return *myCamera;
}

void CameraFollow::ShakeCamera() {
  // An addition: the fewer-flashes assist keeps the camera still.
  if (Assists::Current().fewerFlashes) return;
  world().Service<engine::Tweener>().Shake(MyCamera().transform(), shakeTime, shakeStrength,
                                           shakeVibrato, 30, false);
}

// Publishing the instance here lets behaviours that call For in their Start find it.
void CameraFollow::Awake() {
  Instance = this;
  OriginalPosition = transform().position();
  engine::Camera& camera = MyCamera();
  // Stored relative to this object so that LeftLimit and RightLimit move with it: a centred view
  // 10 units wide gives 5 and -5.
  rightLimitOffset = camera.ViewportToWorldPoint({1, 0.5f, 0}).x - OriginalPosition.x;
  leftLimitOffset = camera.ViewportToWorldPoint({0, 0.5f, 0}).x - OriginalPosition.x;
}

void CameraFollow::LateUpdate() {
  engine::Transform* target = MyFollowTarget();
  if (!target) return;  // searched again next frame
  const engine::Vector3 t = target->position();
  auto clamp = [](float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
  };  // lower bound first
  // A limit that is off is infinite and lets the value through; with a right limit of 10, a wanted
  // x of 12 becomes 10.
  const float x =
      clamp(t.x + followOffset.x, cameraParameters.LeftLimig(), cameraParameters.RightLimit());
  const float y =
      clamp(t.y + followOffset.y, cameraParameters.BottonLimit(), cameraParameters.TopLimit());
  const engine::Vector3 current = transform().position();
  // Keeping the current z means the follow never changes the camera's depth.
  const engine::Vector3 goal{x, y, current.z};
  transform().SetPosition(
      SmoothDamp(current, goal, currentFollowSpeed, followSmooth, engine::Time::deltaTime()));
  // Raised after the move so that handlers read this frame's position; a frame without a target
  // raises nothing.
  if (OnCameraUpdate.HasHandlers()) OnCameraUpdate.Raise();
}

}  // namespace game

// Moves the game camera after the player every frame (after every other object's frame step),
// smoothly and within optional limits, and raises OnCameraUpdate once it has moved: the scenery,
// parallax and enemy spawners do their work there, measuring from LeftLimit and RightLimit.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/world/CameraParameters.h"

namespace game {

// Critically damped smoothing of `current` towards `goal` over `smoothTime` seconds, carrying
// `velocity` between calls; no speed limit. It never passes the goal.
engine::Vector3 SmoothDamp(engine::Vector3 current, engine::Vector3 goal, engine::Vector3& velocity,
                           float smoothTime, float deltaTime);

class CameraFollow : public engine::Behaviour {
 public:
  // The follower created last. A handle, so it reads as null once that follower is destroyed.
  static engine::Ref<CameraFollow> Instance;
  // The follower for `user`, a behaviour that cannot work without one; null when the scene has
  // none, which is logged once per world (naming the first user) instead of once per user.
  static CameraFollow* For(const engine::Behaviour& user);

  engine::Event<> OnCameraUpdate;
  engine::Vector3 OriginalPosition;               // world units
  engine::Ref<engine::GameObject> _followTarget;  // its transform is what is followed
  engine::Vector2 followOffset;                   // units from the target
  CameraParameters cameraParameters;
  float followSmooth = 0;              // seconds to close most of the gap
  engine::Vector3 currentFollowSpeed;  // units/s
  engine::Ref<engine::Camera> myCamera;
  float rightLimitOffset = 0;  // units
  float leftLimitOffset = 0;   // units
  float shakeTime = 0.2f;      // seconds
  float shakeStrength = 2;     // units
  int shakeVibrato = 10;

  engine::Vector3 CurrentPosition() const;
  engine::Vector3 MovedDirection() const { return CurrentPosition() - OriginalPosition; }
  float LeftLimit() const { return CurrentPosition().x + leftLimitOffset; }
  float RightLimit() const { return CurrentPosition().x + rightLimitOffset; }
  // The followed transform; finds the object tagged "Player" when there is none. Null if none.
  engine::Transform* MyFollowTarget();
  void SetMyFollowTarget(engine::Transform* target);
  // The first camera on this object or below it (throws the missing-reference error if none).
  engine::Camera& MyCamera();
  void ShakeCamera();

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace game

#include "game/world/WorldTypes.h"

#include "engine/core/data/Registry.h"
#include "game/world/CameraFollow.h"
#include "game/world/MainCameraRef.h"

namespace game {

void RegisterWorldTypes(engine::Registry& r) {
  r.Record<CameraParameters>("CameraParameters")
      .Field("HasLeftLimit", &CameraParameters::HasLeftLimit)
      .Field("HasRightLimit", &CameraParameters::HasRightLimit)
      .Field("HastUpLimit", &CameraParameters::HastUpLimit)
      .Field("HastDownLimit", &CameraParameters::HastDownLimit)
      .Field("_leftLimit", &CameraParameters::_leftLimit)
      .Field("_upLimit", &CameraParameters::_upLimit)
      .Field("_rightLimit", &CameraParameters::_rightLimit)
      .Field("_downLimit", &CameraParameters::_downLimit);
  r.Component<CameraFollow>("CameraFollow")
      .Field("_followTarget", &CameraFollow::_followTarget)
      .Field("followOffset", &CameraFollow::followOffset)
      .Field("cameraParameters", &CameraFollow::cameraParameters)
      .Field("followSmooth", &CameraFollow::followSmooth)
      .Field("shakeTime", &CameraFollow::shakeTime)
      .Field("shakeStrength", &CameraFollow::shakeStrength)
      .Field("shakeVibrato", &CameraFollow::shakeVibrato)
      .Operation("ShakeCamera", &CameraFollow::ShakeCamera);
  r.Component<MainCameraRef>("MainCameraRef")
      .Field("canvasCamera", &MainCameraRef::canvasCamera)
      .Field("defaultGameplayLayermask", &MainCameraRef::defaultGameplayLayermask)
      .Field("buildingLayermask", &MainCameraRef::buildingLayermask);
}

}  // namespace game

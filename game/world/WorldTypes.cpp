#include "game/world/WorldTypes.h"

#include "engine/core/data/Registry.h"
#include "game/world/AnchorTransform.h"
#include "game/world/CameraFollow.h"
#include "game/world/CanvasScalerController.h"
#include "game/world/LayerParallaxController.h"
#include "game/world/MainCameraRef.h"
#include "game/world/MainCameraScaler.h"
#include "game/world/ScaleType.h"
#include "game/world/ScenaryObject.h"
#include "game/world/ScenaryObjectSpawner.h"
#include "game/world/TranslateCameraPosition.h"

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
  r.Component<ScenaryObject>("ScenaryObject")
      .Field("_lenght", &ScenaryObject::_lenght)
      .Field("_spawnHeight", &ScenaryObject::_spawnHeight);
  ScenaryObjectSpawner::Register(r);
  LayerParallaxController::Register(r);
  TranslateCameraPosition::Register(r);
  r.Enum("ScaleType", kScaleTypeNames);
  MainCameraScaler::Register(r);
  CanvasScalerController::Register(r);
  AnchorTransform::Register(r);
}

}  // namespace game

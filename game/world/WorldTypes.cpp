/*
 * Binds string names to the types, fields and methods of the world and camera behaviours, so the
 * engine's registry can reach them by name. Everything happens in one call that works on the
 * registry it is handed and keeps no state. Each type opens its own chain, and the calls after it
 * add to that type: fields by member pointer, limits, named operations and, for two components, a
 * check of the whole object. A limit follows the field it belongs to, so the order inside a chain
 * matters. The strings are separate from the C++ identifiers, so renaming a member does not rename
 * its entry.
 */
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

// The spawner names this function as a friend because its Validate is private; taking that address
// from another function would not compile.
void RegisterWorldTypes(engine::Registry& r) {
  // A record, not a component: CameraFollow holds one by value in its cameraParameters field. The
  // spellings are part of the names, "HastUpLimit" included, and the type listing prints them as
  // they stand here.
  r.Record<CameraParameters>("CameraParameters")
      .Field("HasLeftLimit", &CameraParameters::HasLeftLimit)
      .Field("HasRightLimit", &CameraParameters::HasRightLimit)
      .Field("HastUpLimit", &CameraParameters::HastUpLimit)
      .Field("HastDownLimit", &CameraParameters::HastDownLimit)
      .Field("_leftLimit", &CameraParameters::_leftLimit)
      .Field("_upLimit", &CameraParameters::_upLimit)
      .Field("_rightLimit", &CameraParameters::_rightLimit)
      .Field("_downLimit", &CameraParameters::_downLimit);
  // The lower bound of 0 comes right after shakeVibrato and is meant for that field alone;
  // shakeTime and shakeStrength carry no limit here.
  r.Component<CameraFollow>("CameraFollow")
      .Field("_followTarget", &CameraFollow::_followTarget)
      .Field("followOffset", &CameraFollow::followOffset)
      .Field("cameraParameters", &CameraFollow::cameraParameters)
      .Field("followSmooth", &CameraFollow::followSmooth)
      .Field("shakeTime", &CameraFollow::shakeTime)
      .Field("shakeStrength", &CameraFollow::shakeStrength)
      .Field("shakeVibrato", &CameraFollow::shakeVibrato)
      .AtLeast(0)
      .Operation("ShakeCamera", &CameraFollow::ShakeCamera);
  r.Component<MainCameraRef>("MainCameraRef")
      .Field("canvasCamera", &MainCameraRef::canvasCamera)
      .Field("defaultGameplayLayermask", &MainCameraRef::defaultGameplayLayermask)
      .Field("buildingLayermask", &MainCameraRef::buildingLayermask);
  // The spawner's ReadPrefabs reads these two values from the root of each template, and refuses a
  // template whose root has no such component.
  r.Component<ScenaryObject>("ScenaryObject")
      .Field("_lenght", &ScenaryObject::_lenght)
      .Field("_spawnHeight", &ScenaryObject::_spawnHeight);
  // _initialHorizontalPosition is public but left out, since Start overwrites it with the camera's
  // x. spawnSpace has no lower bound because a negative one is legal while spawnSpace plus a
  // piece's _lenght stays above 0: -2 with a piece of 10 still moves the row on by 8. Validate
  // checks that sum, which no limit on a single field could express.
  r.Component<ScenaryObjectSpawner>("ScenaryObjectSpawner")
      .Field("spawnSpace", &ScenaryObjectSpawner::spawnSpace)
      .Field("scenaryObjects", &ScenaryObjectSpawner::scenaryObjects)
      .Field("defaultScenary", &ScenaryObjectSpawner::defaultScenary)
      .Field("spawnDistance", &ScenaryObjectSpawner::spawnDistance)
      .AtLeast(0)
      .Field("despawnDistance", &ScenaryObjectSpawner::despawnDistance)
      .Validate(&ScenaryObjectSpawner::Validate);
  r.Component<LayerParallaxController>("LayerParallaxController")
      .Field("parallaxValue", &LayerParallaxController::parallaxValue);
  // Start already runs TranslatePosition once; the operation lets the same placement be asked for
  // again by name.
  r.Component<TranslateCameraPosition>("TranslateCameraPosition")
      .Field("fromTransformReference", &TranslateCameraPosition::fromTransformReference)
      .Field("fromCamera", &TranslateCameraPosition::fromCamera)
      .Field("toCamera", &TranslateCameraPosition::toCamera)
      .Operation("TranslatePosition", &TranslateCameraPosition::TranslatePosition);
  r.Enum("ScaleType", kScaleTypeNames);
  r.Component<MainCameraScaler>("MainCameraScaler")
      .Field("IsEnabled", &MainCameraScaler::IsEnabled)
      .Field("myCamera", &MainCameraScaler::myCamera)
      .Field("targetWidth", &MainCameraScaler::targetWidth)
      .Field("targetHeight", &MainCameraScaler::targetHeight)
      .Field("orthographicSize", &MainCameraScaler::orthographicSize)
      .Field("scaleType", &MainCameraScaler::type)  // "type" names the component
      .Operation("UpdateScale", &MainCameraScaler::UpdateScale)
      .Operation("ScaleWidth", &MainCameraScaler::ScaleWidth)
      .Operation("ScaleHeight", &MainCameraScaler::ScaleHeight)
      .Operation("ScaleMiddle", &MainCameraScaler::ScaleMiddle)
      .Operation("UpdateCameraSize", &MainCameraScaler::UpdateCameraSize)
      .Validate(&MainCameraScaler::Validate);
  r.Component<CanvasScalerController>("CanvasScalerController")
      .Field("scaleType", &CanvasScalerController::type)  // "type" names the component
      .Field("canvasScaler", &CanvasScalerController::canvasScaler)
      .Operation("ScaleWidth", &CanvasScalerController::ScaleWidth)
      .Operation("ScaleHeight", &CanvasScalerController::ScaleHeight)
      .Operation("ScaleMiddle", &CanvasScalerController::ScaleMiddle)
      .Operation("UpdateCanvasScale", &CanvasScalerController::UpdateCanvasScale);
  r.Component<AnchorTransform>("AnchorTransform")
      .Field("targetViewportPoint", &AnchorTransform::targetViewportPoint)
      .Field("offset", &AnchorTransform::offset)
      .Field("setHorizontalPosition", &AnchorTransform::setHorizontalPosition)
      .Field("setVerticalPosition", &AnchorTransform::setVerticalPosition)
      .Operation("SetAnchor", &AnchorTransform::SetAnchor);
}

}  // namespace game

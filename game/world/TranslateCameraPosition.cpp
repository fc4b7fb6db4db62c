#include "game/world/TranslateCameraPosition.h"

#include "engine/core/data/Registry.h"

namespace game {

void TranslateCameraPosition::TranslatePosition() {
  if (!fromTransformReference || !fromCamera || !toCamera) return;
  const engine::Vector3 s =
      fromCamera->WorldToScreenPoint(fromTransformReference->transform().position());
  transform().SetPosition(toCamera->ScreenToWorldPoint({s.x, s.y, 10}));
}

void TranslateCameraPosition::Register(engine::Registry& registry) {
  registry.Component<TranslateCameraPosition>("TranslateCameraPosition")
      .Field("fromTransformReference", &TranslateCameraPosition::fromTransformReference)
      .Field("fromCamera", &TranslateCameraPosition::fromCamera)
      .Field("toCamera", &TranslateCameraPosition::toCamera)
      .Operation("TranslatePosition", &TranslateCameraPosition::TranslatePosition);
}

}  // namespace game

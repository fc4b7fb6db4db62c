/*
 * Goes through screen pixels: the reference's world position becomes a pixel of one camera, which
 * the other turns back into a world position, with depth 10 replacing the original depth.
 */
#include "game/world/TranslateCameraPosition.h"

namespace game {

void TranslateCameraPosition::TranslatePosition() {
  if (!fromTransformReference || !fromCamera || !toCamera) return;
  const engine::Vector3 s =
      fromCamera->WorldToScreenPoint(fromTransformReference->transform().position());
  transform().SetPosition(toCamera->ScreenToWorldPoint({s.x, s.y, 10}));
}

}  // namespace game

/*
 * Makes overlayImage a data field of the overlay component, so its template can name the image to
 * fade.
 */
#include "game/services/overlay/OverlayTypes.h"

#include "engine/core/data/Registry.h"
#include "game/services/overlay/ScreenEffectsManager.h"

namespace game {

void RegisterOverlayTypes(engine::Registry& r) {
  r.Component<ScreenEffectsManager>("ScreenEffectsManager")
      .Field("overlayImage", &ScreenEffectsManager::overlayImage);
}

}  // namespace game

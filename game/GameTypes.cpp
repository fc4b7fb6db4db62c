#include "game/GameTypes.h"

#include "game/core/CoreTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/motion/MotionTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/pooling/PoolingTypes.h"
#include "game/services/audio/AudioTypes.h"
#include "game/services/overlay/OverlayTypes.h"
#include "game/services/save/SaveTypes.h"
#include "game/services/text/TextTypes.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

// Qualified calls: engine has functions of the same names (RegisterAudioTypes), found through the
// argument's namespace otherwise.
void RegisterGameTypes(engine::Registry& r) {
  // Lower folders.
  game::RegisterCoreTypes(r);
  game::RegisterMotionTypes(r);
  game::RegisterPoolingTypes(r);
  game::RegisterSaveTypes(r);
  game::RegisterAudioTypes(r);
  game::RegisterOverlayTypes(r);
  game::RegisterTextTypes(r);
  game::RegisterWorldTypes(r);
  // Upper folders, after every lower one.
  game::RegisterPlayerTypes(r);
  game::RegisterEnemyTypes(r);
  game::RegisterUiTypes(r);
  game::RegisterFrontendTypes(r);
}

}  // namespace game

/*
 * Gives the registry the names of the save types and of their fields. Both classes declare this
 * function a friend, which is what allows it to take pointers to their private members.
 */
#include "game/services/save/SaveTypes.h"

#include "engine/core/data/Registry.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManager.h"
#include "game/services/save/SaveManagerConfig.h"

namespace game {

void RegisterSaveTypes(engine::Registry& r) {
  r.Enum("SaveKeys", kSaveKeyNames);
  r.DataAsset<SaveManagerConfig>("SaveManagerConfig")
      .Field("password", &SaveManagerConfig::password)
      .Field("filename", &SaveManagerConfig::filename)
      .Field("iterations", &SaveManagerConfig::iterations);
  // Only the settings reference is registered; Initialized and the open file are set at run time.
  r.Component<SaveManager>("SaveManager").Field("saveConfig", &SaveManager::saveConfig);
}

}  // namespace game

#include "game/ui/ConfigUI.h"

#include "engine/core/data/Registry.h"

namespace game {

void ConfigUI::Register(engine::Registry& registry) {
  registry.Component<ConfigUI>("ConfigUI").Inherit("MenuWindow");
}

}  // namespace game

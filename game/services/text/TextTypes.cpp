/*
 * Registers Colors from kColorNames, the same table SetColor takes its tag names from.
 */
#include "game/services/text/TextTypes.h"

#include "engine/core/data/Registry.h"
#include "game/services/text/Colors.h"

namespace game {

void RegisterTextTypes(engine::Registry& r) { r.Enum("Colors", kColorNames); }

}  // namespace game

#include "game/ui/ConfigUI.h"

namespace game {}  // namespace game

// An addition: the main menu's line under "Calle del día": today's date and the day's best
// ("03/01/2027 · mejor: 21 MTS"), read as the menu starts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

class DailyStreetLabel : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> dayText;

  void Start() override;
};

}  // namespace game

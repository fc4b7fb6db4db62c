// Keeps a label showing the running score, in digits without a unit.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class ScoreUIController : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> scoreText;

  void Update() override;
};

}  // namespace game

// Demo: counts the clicks of a button whose data binding names its Count operation and shows the
// count in a label.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace demo {

class ClickCounter : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Label;

  void Start() override;
  void Count();

 private:
  void Show();
  int clicks_ = 0;
};

}  // namespace demo

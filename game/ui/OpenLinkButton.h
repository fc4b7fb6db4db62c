// Opens its link in the system's browser from an on-screen button (bind its click to
// OnClickButton). Only http and https links open; any other is refused with a warning naming it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class OpenLinkButton : public engine::Behaviour {
 public:
  std::string url;

  void OnClickButton();
};

}  // namespace game

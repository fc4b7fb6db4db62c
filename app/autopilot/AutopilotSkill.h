// How well the autopilot plays: `novice` only jumps at random, `skilled` watches the street.
#pragma once

#include <stdexcept>
#include <string>

namespace app {

enum class AutopilotSkill { Novice, Skilled };

// "novice" or "skilled"; the empty text (the flag given alone) is skilled. std::invalid_argument
// naming the text otherwise.
inline AutopilotSkill ParseAutopilotSkill(const std::string& text) {
  if (text == "novice") return AutopilotSkill::Novice;
  if (text.empty() || text == "skilled") return AutopilotSkill::Skilled;
  throw std::invalid_argument("unknown autopilot skill '" + text + "' (novice or skilled)");
}

}  // namespace app

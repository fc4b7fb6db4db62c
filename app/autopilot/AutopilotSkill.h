// How well the autopilot plays: `novice` only jumps at random, `skilled` watches the street; and
// two fixed ways of playing that set a floor for the others: `idle` never presses anything in a
// run, `hold` holds jump the whole run.
#pragma once

#include <stdexcept>
#include <string>

namespace app {

enum class AutopilotSkill { Novice, Skilled, Idle, Hold };

// "novice", "skilled", "idle" or "hold"; the empty text (the flag given alone) is skilled.
// std::invalid_argument naming the text otherwise.
inline AutopilotSkill ParseAutopilotSkill(const std::string& text) {
  if (text == "novice") return AutopilotSkill::Novice;
  if (text.empty() || text == "skilled") return AutopilotSkill::Skilled;
  if (text == "idle") return AutopilotSkill::Idle;
  if (text == "hold") return AutopilotSkill::Hold;
  throw std::invalid_argument("unknown autopilot skill '" + text +
                              "' (novice, skilled, idle or hold)");
}

}  // namespace app

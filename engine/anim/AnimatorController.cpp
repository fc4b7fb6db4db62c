/*
 * Decides whether one condition accepts a parameter's value, held as a float whatever its type,
 * and turns parameter and state names into indices by a linear, case-sensitive search.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

// Bools and triggers count as set for anything but 0; the threshold plays no part in their modes.
bool AnimatorCondition::Holds(float value) const {
  switch (mode) {
    case AnimatorConditionMode::Greater:
      return value > threshold;
    case AnimatorConditionMode::Less:
      return value < threshold;
    case AnimatorConditionMode::Equals:
      return value == threshold;
    case AnimatorConditionMode::NotEqual:
      return value != threshold;
    case AnimatorConditionMode::True:
    case AnimatorConditionMode::Trigger:
      return value != 0;
    case AnimatorConditionMode::False:
      return value == 0;
  }
  return false;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine

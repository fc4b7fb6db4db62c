#include "app/autopilot/NovicePilot.h"

namespace app {
namespace {

constexpr double kJumpChance = 1.0 / 60;    // per frame on the ground: about one jump a second
constexpr int kMinHold = 6, kMaxHold = 40;  // frames the jump control stays held

}  // namespace

PilotCommand NovicePilot::Decide(const StreetView& view) {
  if (holdFrames_ > 0) {
    --holdFrames_;
    return {true, false};
  }
  if (view.grounded() && random_.Value() < kJumpChance)
    holdFrames_ = random_.Range(kMinHold, kMaxHold + 1);
  return {holdFrames_ > 0, false};
}

}  // namespace app

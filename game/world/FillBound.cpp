/*
 * Counts placements against a per-frame budget and logs the first refusal.
 */
#include "game/world/FillBound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/data/Registry.h"

namespace game {

// Every Fill between two Begin calls draws on the same count; logged_ is not reset by Begin, so
// later frames refuse silently.
bool FillBound::Allows(const engine::Behaviour& owner) {
  if (placed_ < kMaxPlacementsPerFrame) {
    ++placed_;
    return true;
  }
  if (!logged_) {
    logged_ = true;
    engine::Log::Error(
        "{} '{}': {} placements in one frame did not fill the row ahead; the rest waits for the "
        "next frames (logged once)",
        engine::Registry::Get().NameOf(typeid(owner)), owner.gameObject().path(),
        kMaxPlacementsPerFrame);
  }
  return false;
}

}  // namespace game

// Pool keys that the game's code holds as defaults; the game scene's pool list must have an entry
// for each (the other keys are designer-set).
#pragma once

namespace game::PoolKeys {

inline constexpr const char* kameCharge = "kameCharge";            // the player's charging effect
inline constexpr const char* kameAttack = "kameAttack";            // the player's projectile
inline constexpr const char* truck_explosion = "truck_explosion";  // the helicopter's hit effect

}  // namespace game::PoolKeys

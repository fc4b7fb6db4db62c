// How a sprite renderer draws its sprite: the normal look, or the hit-flash look that adds a
// colour over the sprite (its shape stays, its colours brighten towards the flash colour).
// A data asset in assets/resources/ ({"type": "Material", "look": "Flash", ...}).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/data/Asset.h"

namespace engine {

enum class MaterialLook { Normal, Flash };

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<MaterialLook, std::string_view>, 2> kMaterialLookNames{{
    {MaterialLook::Normal, "Normal"},
    {MaterialLook::Flash, "Flash"},
}};

class Material : public DataAsset {
 public:
  MaterialLook look = MaterialLook::Normal;
  Color flashColor = Color::white();
  float flashAmount = 1;  // 0..1, how much of the flash colour is added
};

}  // namespace engine

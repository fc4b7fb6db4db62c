// Registration of the text utilities' Colors enumeration (the rich-text colour names).
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterTextTypes(engine::Registry& r);
}  // namespace game

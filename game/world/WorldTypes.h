// Registration of the world-and-camera behaviours.
#pragma once

namespace game {
void RegisterWorldTypes();
}

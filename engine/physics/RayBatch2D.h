// A batch of ray casts begun by Physics2D::BeginRayBatch: the colliders inside one rectangle,
// collected once for several short rays there. A plain value; it stays usable until the next
// batch begins or any collider changes, and after that its rays are cast one by one (same answers).
#pragma once

#include <cstdint>

namespace engine {

struct RayBatch2D {
  std::uint64_t serial = 0;  // 0: no batch, every ray is cast on its own
};

}  // namespace engine

// Registers the physics components (BoxCollider2D, EdgeCollider2D, Rigidbody2D) and the
// RigidbodyType2D enumeration with the engine's registry. Called once by the app (tests may
// call it again).
#pragma once

namespace engine {
class Registry;
void RegisterPhysicsTypes(Registry& r);
}  // namespace engine

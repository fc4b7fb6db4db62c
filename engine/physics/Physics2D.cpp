/*
 * Forwards the static physics calls to the PhysicsSystem service of a world, unwrapping each layer
 * mask to its plain value. Queries and the trigger setting go to the current world, while the two
 * calls that make room ahead take the world from their argument.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/detail/PhysicsSystem.h"

namespace engine {
namespace {
// Looked up anew on each call, so a change of the current world takes effect with the next query.
PhysicsSystem& Current() { return World::Current().Service<PhysicsSystem>(); }
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                LayerMask layerMask) {
  return Current().Raycast(origin, direction, distance, layerMask.value);
}

RayBatch2D Physics2D::BeginRayBatch(Vector2 min, Vector2 max, LayerMask layerMask) {
  return Current().BeginRayBatch(min, max, layerMask.value);
}

RaycastHit2D Physics2D::Raycast(const RayBatch2D& batch, Vector2 origin, Vector2 direction,
                                float distance, LayerMask layerMask) {
  return Current().Raycast(batch, origin, direction, distance, layerMask.value);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask) {
  return Current().OverlapPoint(point, layerMask.value);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, LayerMask layerMask) {
  return Current().OverlapBox(center, size, layerMask.value);
}

// Uses the world that `root` belongs to, which need not be the current one.
void Physics2D::PrepareColliders(GameObject& root) {
  root.world().Service<PhysicsSystem>().Prepare(root);
}

void Physics2D::ReserveArea(World& world, Vector2 size) {
  world.Service<PhysicsSystem>().ReserveArea(size);
}

bool Physics2D::queriesHitTriggers() { return Current().queriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool on) { Current().SetQueriesHitTriggers(on); }

}  // namespace engine

// Queries on the physics of the current world (World::Current()). Moved colliders are brought up
// to date first, so an object moved earlier in the frame is found where it is now. Queries see
// colliders whose layer is in the mask, triggers too while queriesHitTriggers() is on (the
// project setting "physics.queriesHitTriggers", default true). They never throw for degenerate
// questions (zero direction, distance <= 0, NaN): those find nothing. Without a world they throw
// MissingReferenceError, which the hook boundary logs. The collider of an answer stays valid until
// the end of the frame (destruction is deferred to there).
#pragma once

#include <limits>

#include "engine/core/Math.h"
#include "engine/core/data/LayerMask.h"
#include "engine/physics/RayBatch2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class GameObject;
class World;

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The closest hit within `distance` along `direction` (any length but zero).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              LayerMask layerMask = LayerMask::Everything());
  // Rays in batches: before casting several rays that all lie inside the rectangle [min, max]
  // (the parallel rays of a character's side), collect the colliders of `layerMask` there once;
  // then each Raycast given the batch tests only those. Answers are exactly those of the plain
  // Raycast; a ray reaching outside the rectangle or with layers outside the batch's mask, or any
  // ray once a collider changed or a newer batch began, is cast on its own.
  static RayBatch2D BeginRayBatch(Vector2 min, Vector2 max, LayerMask layerMask);
  static RaycastHit2D Raycast(const RayBatch2D& batch, Vector2 origin, Vector2 direction,
                              float distance, LayerMask layerMask);
  // The first collider (lowest registration slot) containing the point; edges are never found.
  static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = LayerMask::Everything());
  // The first collider overlapping the box of full `size` about `center`.
  static Collider2D* OverlapBox(Vector2 center, Vector2 size,
                                LayerMask layerMask = LayerMask::Everything());

  // An addition: makes room ahead in the physics of `root`'s world for the colliders of its
  // subtree that have no shape yet (a pool's instances built inactive), so that their first
  // activation allocates nothing there. Answers and events are unchanged.
  static void PrepareColliders(GameObject& root);
  // An addition: makes room ahead in the physics of `world` for colliders spread over an area of
  // `size` world units, wherever it lies (a street reaching ahead of and behind the camera), so
  // that colliders coming and going over it, the area sliding along, allocate nothing there.
  // Answers and events are unchanged. Throws std::invalid_argument for a negative or non-finite
  // size.
  static void ReserveArea(World& world, Vector2 size);

  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);  // for the current world, until it ends
};

}  // namespace engine

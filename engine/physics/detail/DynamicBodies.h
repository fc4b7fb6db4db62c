// Rigid-body simulation of loose bodies (crates, debris) on Box2D, kept beside a CollisionWorld.
// A body belongs to a world shape: dynamic bodies are simulated and their shapes moved to follow;
// kinematic bodies follow their shapes, which the caller moves, and push dynamic bodies on the way.
// Every other enabled, non-trigger shape of the world is mirrored as static scenery. Bodies keep
// their rotation fixed, since world shapes are axis-aligned. Pairs of bodies interact only when
// the world's LayerMatrix says their layers do. Triggers get sensor fixtures (they fall through
// everything); trigger contacts come from CollisionWorld::StepTriggers, not from here.
//
// Changes made to the world between steps (moves, reshapes, flags, removals) are picked up at the
// next Step; a removed shape takes its body with it. The world must outlive this object.
// Depends on engine/physics' CollisionWorld and Box2D 2.4 (not exposed here).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ShapeId.h"

namespace engine {

class CollisionWorld;

enum class BodyType { Kinematic, Dynamic };

struct BodyOptions {
  float density = 1.0f;       // mass per square unit
  float friction = 0.4f;      // Coulomb coefficient, mixed with the other side's
  float restitution = 0.0f;   // bounciness, 0..1
  float gravityScale = 1.0f;  // multiplies the world's gravity for this body
};

struct DynamicBodiesSettings {
  Vector2 gravity{0, -9.81f};  // units per second squared
  int velocityIterations = 8;
  int positionIterations = 3;
  float staticFriction = 0.4f;  // friction of the mirrored scenery
};

class DynamicBodies {
 public:
  explicit DynamicBodies(CollisionWorld& world, DynamicBodiesSettings settings = {});
  ~DynamicBodies();
  DynamicBodies(const DynamicBodies&) = delete;
  DynamicBodies& operator=(const DynamicBodies&) = delete;

  // Throws std::invalid_argument for a stale id, a chain (it has no mass), a shape that already
  // has a body, or options that are not finite (density and friction must also be >= 0).
  void AddBody(ShapeId shape, BodyType type, const BodyOptions& options = {});
  // The shape stays in the world, as static scenery again. False when it had no body.
  bool RemoveBody(ShapeId shape);

  bool HasBody(ShapeId shape) const;
  // These throw std::invalid_argument when the shape has no body.
  BodyType Type(ShapeId shape) const;
  Vector2 Velocity(ShapeId shape) const;
  void SetVelocity(ShapeId shape, Vector2 velocity);  // units per second; wakes the body
  float GravityScale(ShapeId shape) const;
  void SetGravityScale(ShapeId shape, float scale);

  // Advances the simulation by dt seconds; dt <= 0 (a paused game) does nothing.
  void Step(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

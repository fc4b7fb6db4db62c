/*
 * Keeps a Box2D simulation beside the collision world and carries changes both ways in each step.
 * Step first syncs: slots the world reports as changed since the recorded revision get their Box2D
 * body created, rebuilt, moved or destroyed. Kinematic bodies then receive the velocity that takes
 * them to their shape, the simulation advances, and the displacement of dynamic bodies is written
 * back to the world. A table indexed by world slot ties shape id, body and role together. The
 * revision is recorded again after the write-back, so the simulation's own moves do not come back
 * as outside changes.
 */
#include "engine/physics/detail/DynamicBodies.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <box2d/box2d.h>
#include <fmt/format.h>

#include "engine/physics/detail/CollisionWorld.h"

namespace engine {
namespace {

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The pointer field holds the layer number itself, as Refit stored it, and is not an address.
int LayerOf(b2Fixture* fixture) { return static_cast<int>(fixture->GetUserData().pointer); }

class LayerFilter : public b2ContactFilter {
 public:
  explicit LayerFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    // This replaces Box2D's own category and mask test, so fixture filter data plays no part.
    return matrix_.Collides(LayerOf(a), LayerOf(b));
  }

 private:
  const LayerMatrix& matrix_;
};

}  // namespace

struct DynamicBodies::Impl {
  enum class Role { None, Static, Kinematic, Dynamic };
  struct Entry {
    ShapeId shape;
    b2Body* body = nullptr;
    Role role = Role::None;
    // The world's form revision at the last Refit; a different value in the world makes SyncSlot
    // rebuild the fixtures.
    std::uint64_t formRevision = 0;
    BodyOptions options;
  };

  Impl(CollisionWorld& w, const DynamicBodiesSettings& s)
      : world(w),
        settings(s),
        matrix(w.layerMatrix()),
        filter(matrix),
        simulation(ToB2(s.gravity)) {
    simulation.SetContactFilter(&filter);
  }

  // Growing the table can move its entries, so a reference obtained earlier must not be used after
  // this call.
  Entry& EntryAt(std::uint32_t slot) {
    if (slot >= entries.size()) entries.resize(slot + 1);
    return entries[slot];
  }

  static bool IsBody(Role role) { return role == Role::Kinematic || role == Role::Dynamic; }

  Entry& BodyEntry(ShapeId shape, const char* operation) {
    // The slot index alone is not enough, because a slot can be reused: the stored id must match
    // too. The size test comes before the indexing.
    if (!world.IsValid(shape) || shape.index >= entries.size() ||
        entries[shape.index].shape != shape || !IsBody(entries[shape.index].role))
      throw std::invalid_argument(
          fmt::format("DynamicBodies::{}: shape id {} (generation {}) has no body", operation,
                      shape.index, shape.generation));
    return entries[shape.index];
  }

  void Destroy(Entry& e) {
    // Create lists exactly these roles in bodySlots, so the search finds its slot. It has to run
    // before the entry is reset, which clears the index it looks for.
    if (IsBody(e.role))
      bodySlots.erase(std::find(bodySlots.begin(), bodySlots.end(), e.shape.index));
    simulation.DestroyBody(e.body);
    e = Entry{};
  }

  void Create(Entry& e, ShapeId shape, Role role, const BodyOptions& options) {
    b2BodyDef def;
    def.type = role == Role::Dynamic     ? b2_dynamicBody
               : role == Role::Kinematic ? b2_kinematicBody
                                         : b2_staticBody;
    def.position = ToB2(world.GetBounds(shape).center);
    def.fixedRotation = true;
    def.gravityScale = options.gravityScale;
    // Refit reads the shape, body, role and options from the entry, so it is filled first. Form
    // revision 0 stands only until Refit stores the real one.
    e = Entry{shape, simulation.CreateBody(&def), role, 0, options};
    if (IsBody(role)) bodySlots.push_back(shape.index);
    Refit(e);
  }

  // Rebuilds the fixtures from the shape's present form, around its centre.
  void Refit(Entry& e) {
    const ShapeGeometry& geometry = world.Geometry(e.shape);
    const Vector2 center = geometry.bounds().center;
    // Fixture coordinates are relative to the body, so the body goes to the centre and the centre
    // is subtracted from each point. With a centre of (5, 2), the point (6, 3) becomes (1, 1).
    e.body->SetTransform(ToB2(center), 0);
    while (b2Fixture* f = e.body->GetFixtureList()) e.body->DestroyFixture(f);

    b2FixtureDef def;
    def.density = e.role == Role::Dynamic ? e.options.density : 0.0f;
    def.friction = e.role == Role::Static ? settings.staticFriction : e.options.friction;
    def.restitution = e.options.restitution;
    def.isSensor = world.IsTrigger(e.shape);
    def.userData.pointer = static_cast<std::uintptr_t>(world.Layer(e.shape));
    switch (geometry.kind()) {
      case ShapeKind::Box: {
        // Box2D wants some thickness; a flat box becomes a sliver of the smallest it handles.
        b2PolygonShape box;
        box.SetAsBox(std::max(geometry.boxHalfSize().x, b2_linearSlop),
                     std::max(geometry.boxHalfSize().y, b2_linearSlop));
        def.shape = &box;
        e.body->CreateFixture(&def);
        break;
      }
      case ShapeKind::Polygon: {
        b2Vec2 vertices[b2_maxPolygonVertices];
        const auto points = geometry.points();
        for (std::size_t i = 0; i < points.size(); ++i) vertices[i] = ToB2(points[i] - center);
        b2PolygonShape polygon;
        polygon.Set(vertices, static_cast<int32>(points.size()));
        def.shape = &polygon;
        e.body->CreateFixture(&def);
        break;
      }
      case ShapeKind::Chain: {
        // Two-sided segments, as the world's rays see them (Box2D's chains are one-sided).
        const auto points = geometry.points();
        // Writing i + 1 < size avoids an unsigned underflow on an empty list. Four points give
        // three segments; one point gives none.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
          b2EdgeShape edge;
          edge.SetTwoSided(ToB2(points[i] - center), ToB2(points[i + 1] - center));
          def.shape = &edge;
          e.body->CreateFixture(&def);
        }
        break;
      }
    }
    // Disabled scenery is destroyed by SyncSlot, but a requested body stays and is only switched
    // off, keeping its options for later.
    e.body->SetEnabled(world.IsEnabled(e.shape));
    e.formRevision = world.FormRevision(e.shape);
  }

  void SyncSlot(std::uint32_t slot) {
    const ShapeId id = world.IdAtSlot(slot);
    Entry& e = EntryAt(slot);
    // The slot was emptied or given to another shape since the last sync, so the old body goes
    // before the new id is considered.
    if (e.role != Role::None && e.shape != id) Destroy(e);
    if (id.IsNull()) return;
    // Only scenery depends on being enabled and not a trigger. Bodies requested through AddBody
    // skip this part and keep their entry in either state.
    if (!IsBody(e.role)) {
      const bool scenery = world.IsEnabled(id) && !world.IsTrigger(id);
      if (!scenery) {
        if (e.role == Role::Static) Destroy(e);
        return;
      }
      if (e.role == Role::None) {
        Create(e, id, Role::Static, {});
        return;
      }
    }
    // Refit also puts the body on the shape's centre, so a kinematic body whose form changed is
    // placed at once, not swept there.
    if (world.FormRevision(id) != e.formRevision) Refit(e);
    // Kinematic bodies chase their shapes by velocity in Step; the others are placed.
    const b2Vec2 center = ToB2(world.GetBounds(id).center);
    // The comparison leaves bodies already in place alone, so resting ones can stay asleep.
    if (e.role != Role::Kinematic && !(e.body->GetPosition() == center)) {
      e.body->SetTransform(center, 0);
      e.body->SetAwake(true);
    }
  }

  void Sync() {
    if (!(world.layerMatrix() == matrix)) {
      matrix = world.layerMatrix();
      // Box2D keeps the contacts it has already made, so each fixture is refiltered to have them
      // judged by the new matrix.
      for (b2Body* b = simulation.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    world.ForEachSlotChangedSince(syncedRevision, [&](std::uint32_t slot) { SyncSlot(slot); });
    syncedRevision = world.Revision();
  }

  CollisionWorld& world;
  DynamicBodiesSettings settings;
  LayerMatrix matrix;  // the copy the filter reads; refreshed when the world's changes
  // Declared after matrix, which it refers to, and before simulation, which holds a pointer to it,
  // so it is built and destroyed in the right order between them.
  LayerFilter filter;
  b2World simulation;
  std::vector<Entry> entries;            // by world slot
  std::vector<std::uint32_t> bodySlots;  // slots holding kinematic or dynamic bodies
  std::uint64_t syncedRevision = 0;
};

DynamicBodies::DynamicBodies(CollisionWorld& world, DynamicBodiesSettings settings)
    : impl_(std::make_unique<Impl>(world, settings)) {}

DynamicBodies::~DynamicBodies() = default;

void DynamicBodies::AddBody(ShapeId shape, BodyType type, const BodyOptions& options) {
  Impl& m = *impl_;
  const auto fail = [&](const std::string& why) {
    throw std::invalid_argument(
        fmt::format("DynamicBodies::AddBody: shape id {} (generation {}) {}", shape.index,
                    shape.generation, why));
  };
  // All checks come before the table or the simulation is touched, so a refused call changes
  // nothing.
  if (!m.world.IsValid(shape)) fail("is stale or null");
  if (m.world.Kind(shape) == ShapeKind::Chain) fail("is a chain, which has no mass");
  if (!std::isfinite(options.density) || options.density < 0 || !std::isfinite(options.friction) ||
      options.friction < 0 || !std::isfinite(options.restitution) ||
      !std::isfinite(options.gravityScale))
    fail(fmt::format("has bad options (density {}, friction {}, restitution {}, gravity scale {})",
                     options.density, options.friction, options.restitution, options.gravityScale));
  Impl::Entry& e = m.EntryAt(shape.index);
  if (e.role != Impl::Role::None && e.shape == shape && Impl::IsBody(e.role))
    fail("already has a body");
  // What is left here is the shape's own scenery body or one from an earlier holder of the slot;
  // either makes room for the new body.
  if (e.role != Impl::Role::None) m.Destroy(e);
  m.Create(e, shape, type == BodyType::Dynamic ? Impl::Role::Dynamic : Impl::Role::Kinematic,
           options);
}

bool DynamicBodies::RemoveBody(ShapeId shape) {
  if (!HasBody(shape)) return false;
  impl_->Destroy(impl_->entries[shape.index]);
  // Removing a body changes nothing in the world, so the next Sync would not be told of this slot.
  // A disabled or trigger shape ends up without any body.
  impl_->SyncSlot(shape.index);  // back to scenery
  return true;
}

bool DynamicBodies::HasBody(ShapeId shape) const {
  const Impl& m = *impl_;
  return m.world.IsValid(shape) && shape.index < m.entries.size() &&
         m.entries[shape.index].shape == shape && Impl::IsBody(m.entries[shape.index].role);
}

BodyType DynamicBodies::Type(ShapeId shape) const {
  return impl_->BodyEntry(shape, "Type").role == Impl::Role::Dynamic ? BodyType::Dynamic
                                                                     : BodyType::Kinematic;
}

Vector2 DynamicBodies::Velocity(ShapeId shape) const {
  return FromB2(impl_->BodyEntry(shape, "Velocity").body->GetLinearVelocity());
}

void DynamicBodies::SetVelocity(ShapeId shape, Vector2 velocity) {
  b2Body* body = impl_->BodyEntry(shape, "SetVelocity").body;
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y))
    throw std::invalid_argument(
        fmt::format("DynamicBodies::SetVelocity: velocity ({}, {}) of shape {} is not finite",
                    velocity.x, velocity.y, shape.index));
  body->SetLinearVelocity(ToB2(velocity));
  // Box2D wakes a body by itself only for a non-zero velocity. On a kinematic body the value lasts
  // until the next Step, which overwrites it.
  body->SetAwake(true);
}

float DynamicBodies::GravityScale(ShapeId shape) const {
  return impl_->BodyEntry(shape, "GravityScale").body->GetGravityScale();
}

void DynamicBodies::SetGravityScale(ShapeId shape, float scale) {
  Impl::Entry& e = impl_->BodyEntry(shape, "SetGravityScale");
  if (!std::isfinite(scale))
    throw std::invalid_argument(fmt::format(
        "DynamicBodies::SetGravityScale: scale {} of shape {} is not finite", scale, shape.index));
  e.options.gravityScale = scale;
  e.body->SetGravityScale(scale);
  // A sleeping body is not integrated, so without waking it would ignore the new gravity.
  e.body->SetAwake(true);
}

void DynamicBodies::Step(float dt) {
  // Written as a negation so that NaN is refused as well.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  m.Sync();
  for (const std::uint32_t slot : m.bodySlots) {
    Impl::Entry& e = m.entries[slot];
    if (e.role != Impl::Role::Kinematic) continue;
    const b2Vec2 target = ToB2(m.world.GetBounds(e.shape).center);
    // Going from x = 2.5 to x = 3 with dt = 0.02 gives 25 units per second. It is computed anew
    // each step, so a shape that stopped gives zero and halts its body.
    e.body->SetLinearVelocity((1.0f / dt) * (target - e.body->GetPosition()));
  }
  m.simulation.Step(dt, m.settings.velocityIterations, m.settings.positionIterations);
  for (const std::uint32_t slot : m.bodySlots) {
    Impl::Entry& e = m.entries[slot];
    if (e.role != Impl::Role::Dynamic) continue;
    const Vector2 delta = FromB2(e.body->GetPosition()) - m.world.GetBounds(e.shape).center;
    if (delta.x != 0 || delta.y != 0) m.world.Translate(e.shape, delta);
  }
  // The moves just written are ours; the next Sync looks only at the caller's.
  m.syncedRevision = m.world.Revision();
}

}  // namespace engine

/*
 * Keeps collider components, their collision shapes and their simulated bodies in step for one
 * world. Adding a collider gives it a slot, whose address travels as the shape's user pointer and
 * leads query hits and trigger events back to the component. Object moves only mark colliders
 * dirty; the rebuild waits for the next query or physics step. The step simulates the bodies,
 * moves their objects after them, then compares trigger contacts and calls the hooks. Slots of
 * removed shapes are held back until the trigger pass that reports their last events has run.
 */
#include "engine/physics/detail/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Any exception drops the whole section: one bad key makes every physics setting fall back to its
// default, not just that key.
PhysicsSettings LoadSettings() {
  try {
    const ProjectSettings& project = ProjectSettings::Get();
    return PhysicsSettings::FromJson(*project.raw, project.layers,
                                     Assets::Get().PathOf("settings", "project.json").string());
  } catch (const std::exception& e) {
    Log::Error("Physics settings not applied, using the defaults: {}", e.what());
    return {};
  }
}

}  // namespace

// The members initialise in declaration order, which matters here: the settings feed the collision
// world, and the bodies keep working on that collision world.
PhysicsSystem::PhysicsSystem(World& world)
    : world_(world),
      settings_(LoadSettings()),
      shapes_(CollisionWorldSettings{settings_.cellSize, settings_.queriesHitTriggers}),
      bodies_(shapes_, DynamicBodiesSettings{.gravity = settings_.gravity}) {
  shapes_.layerMatrix() = settings_.layerMatrix;
  stage_ = world.OnStage(FrameStage::Physics, [this] { Step(); });
  // The handler already installed is saved first, so that the replacement below can call it before
  // doing its own marking.
  previousMoved_ = world.onObjectMoved;
  world.onObjectMoved = [this](GameObject& object) {
    if (previousMoved_) previousMoved_(object);
    OnObjectMoved(object);
  };
}

// Services end with their world, after every object: nothing moves any more.
PhysicsSystem::~PhysicsSystem() { world_.onObjectMoved = previousMoved_; }

// ---------------------------------------------------------------- queries

RayBatch2D PhysicsSystem::BeginRayBatch(Vector2 min, Vector2 max, std::uint32_t layerMask) {
  // Moves go in before the batch begins. Applied later, they would change the world's revision and
  // turn each ray of the batch into a plain cast.
  ApplyPendingMoves();
  return {shapes_.BeginBatch(min, max, layerMask)};
}

Collider2D* PhysicsSystem::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  ApplyPendingMoves();
  const ShapeId id = shapes_.OverlapPoint(point, layerMask);
  return id ? ColliderOf(shapes_.User(id)) : nullptr;
}

Collider2D* PhysicsSystem::OverlapBox(Vector2 center, Vector2 size, std::uint32_t layerMask) {
  ApplyPendingMoves();
  const ShapeId id = shapes_.OverlapBox(center, size, layerMask);
  return id ? ColliderOf(shapes_.User(id)) : nullptr;
}

// ---------------------------------------------------------------- the physics stage

void PhysicsSystem::Step() {
  // Mirrored shapes must be current before the bodies step, since the simulation picks up world
  // changes at its start. The second ApplyPendingMoves, after the write-back, lets the trigger
  // pass see where the bodies ended up.
  ApplyPendingMoves();
  PollLayers();
  bodies_.Step(world_.time().deltaTime);
  WriteBackBodies();
  ApplyPendingMoves();
  DispatchTriggers();
  DrawColliders();
}

// With the debug lines on (F3): solid colliders in green, trigger zones in yellow.
void PhysicsSystem::DrawColliders() {
  RenderSystem* render = world_.FindService<RenderSystem>();
  if (!render || !render->Debug().Enabled()) return;
  DebugDraw& debug = render->Debug();
  for (const auto& slot : slots_) {
    // Free slots have no collider, and retired ones may name a collider without a shape. Both are
    // skipped because the accessors below throw for a stale or null id.
    if (!slot->alive() || !slot->collider || !slot->collider->registered()) continue;
    const ShapeId id = slot->collider->shape();
    const Color color = shapes_.IsTrigger(id) ? Color{1, 0.85f, 0.2f, 1} : Color{0.3f, 1, 0.4f, 1};
    const ShapeGeometry& g = shapes_.Geometry(id);
    if (g.kind() == ShapeKind::Box) {
      debug.AddBox(g.bounds(), color);
      continue;
    }
    const auto points = g.points();
    for (std::size_t i = 1; i < points.size(); ++i) debug.AddLine(points[i - 1], points[i], color);
    // Consecutive points give one line fewer than there are points, so a polygon of 4 points gets
    // 3 lines from the loop and its closing side here. A chain stays open.
    if (g.kind() == ShapeKind::Polygon && points.size() > 2)
      debug.AddLine(points.back(), points.front(), color);
  }
}

// The flag is cleared before the update, but the list only after the loop. Nothing called from the
// loop may append to dirty_, as that could invalidate the iteration.
void PhysicsSystem::RebuildDirty() {
  for (Collider2D* c : dirty_) {
    c->dirty_ = false;
    UpdateShape(*c);
  }
  dirty_.clear();
}

// A geometry failure is logged and does not end the update: layer and trigger flag are still
// brought up to date on the old shape.
void PhysicsSystem::UpdateShape(Collider2D& c) {
  try {
    c.UpdateShape(shapes_, c.shape_);
  } catch (const std::exception& e) {
    Log::Error("{} of '{}' keeps its previous shape: {}", c.typeName(), c.gameObject().path(),
               e.what());
  }
  if (c.gameObject().layer() != c.layer_) {
    c.layer_ = c.gameObject().layer();
    shapes_.SetLayer(c.shape_, c.layer_);
  }
  if (shapes_.IsTrigger(c.shape_) != c.isTrigger_) shapes_.SetTrigger(c.shape_, c.isTrigger_);
}

void PhysicsSystem::PollLayers() {
  for (Collider2D* c : active_)
    if (c->gameObject().layer() != c->layer_) {
      c->layer_ = c->gameObject().layer();
      shapes_.SetLayer(c->shape_, c->layer_);
    }
}

void PhysicsSystem::WriteBackBodies() {
  for (std::size_t i = 0; i < simulated_.size(); ++i) {
    Rigidbody2D& body = *simulated_[i];
    // Kinematic bodies follow their shapes, so only dynamic ones have a result to carry back to
    // the object.
    if (body.bodyType_ != RigidbodyType2D::Dynamic) continue;
    Collider2D& c = *body.bodyCollider_;
    // The offset is the gap between the simulated shape and the collider's own bounds: centres at
    // (5, 2) and (5, 2.5) move the object by (0, -0.5).
    const Vector2 delta = shapes_.GetBounds(c.shape_).center - c.bounds().center;
    if (delta != Vector2::zero()) c.transform().Translate({delta.x, delta.y, 0});
  }
}

void PhysicsSystem::DispatchTriggers() {
  // Shapes removed before this pass have their last Exit events in it; their slots go after it.
  const std::size_t settled = retired_.size();
  for (const TriggerEvent& e : shapes_.StepTriggers()) {
    auto* a = static_cast<ColliderSlot*>(e.userA);
    auto* b = static_cast<ColliderSlot*>(e.userB);
    if (e.kind == TriggerEventKind::Enter) {
      contacts_.push_back({a, b});
    } else if (e.kind == TriggerEventKind::Exit) {
      // Comparing in one order is enough, because the collision world reports a pair with the
      // lower shape index first each time.
      auto it = std::find_if(contacts_.begin(), contacts_.end(),
                             [&](const Contact& k) { return k.a == a && k.b == b; });
      if (it == contacts_.end()) continue;  // already ended by a destruction
      contacts_.erase(it);
    }
    Deliver(*a, *b, e.kind);
    Deliver(*b, *a, e.kind);
  }
  // Only slots retired before the pass are freed. If 2 were waiting and a handler disables a third
  // collider, the third stays, as its Exit comes with the next pass and still needs the slot.
  for (std::size_t i = 0; i < settled; ++i) FreeSlot(retired_[i]);
  retired_.erase(retired_.begin(), retired_.begin() + static_cast<std::ptrdiff_t>(settled));
}

void PhysicsSystem::Deliver(ColliderSlot& to, ColliderSlot& other, TriggerEventKind kind) {
  if (!to.alive() || !other.alive()) return;
  Collider2D& self = *to.collider;
  Collider2D& partner = *other.collider;
  // Only an active, enabled collider hears anything; Exit still names a partner that has gone
  // inactive, Enter and Stay need both sides present.
  if (!self.registered()) return;
  if (kind != TriggerEventKind::Exit && !partner.registered()) return;
  static constexpr const char* kHooks[] = {"OnTriggerEnter2D", "OnTriggerStay2D",
                                           "OnTriggerExit2D"};
  // The enum value indexes the table, so the names must stay in the order of TriggerEventKind.
  const char* hook = kHooks[static_cast<int>(kind)];
  const auto& components = self.gameObject().components();
  // Index and size are read afresh on each turn, because a handler that adds a component may move
  // the array's storage. Each behaviour is also checked just before its call, since an earlier
  // handler may have disabled it.
  for (std::size_t i = 0; i < components.size(); ++i) {  // a handler may add components
    Behaviour* b = components[i].get();
    if (!b->IsAlive() || !b->isActiveAndEnabled()) continue;
    world_.Guard(*b, hook, [b, &partner, kind] {
      switch (kind) {
        case TriggerEventKind::Enter:
          b->OnTriggerEnter2D(partner);
          break;
        case TriggerEventKind::Stay:
          b->OnTriggerStay2D(partner);
          break;
        case TriggerEventKind::Exit:
          b->OnTriggerExit2D(partner);
          break;
      }
    });
  }
}

// ---------------------------------------------------------------- colliders

ColliderSlot* PhysicsSystem::NewSlot(Collider2D& collider) {
  ColliderSlot* slot;
  if (freeSlots_.empty()) {
    slots_.push_back(std::make_unique<ColliderSlot>());
    slot = slots_.back().get();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slot->collider = &collider;
  slot->life = collider.lifeToken();
  return slot;
}

void PhysicsSystem::FreeSlot(ColliderSlot* slot) {
  // A collider disabled and enabled again before the trigger pass already has a newer slot.
  // Freeing the old one must leave that link alone, hence the comparison.
  if (slot->alive() && slot->collider->slot_ == slot) slot->collider->slot_ = nullptr;
  slot->collider = nullptr;
  slot->life.reset();
  freeSlots_.push_back(slot);
}

void PhysicsSystem::Prepare(GameObject& root) {
  preparing_.clear();
  root.GetComponentsInChildren(preparing_, true);
  std::size_t waiting = 0;
  // The colliders of one object come one after another.
  for (std::size_t i = 0; i < preparing_.size();) {
    const GameObject* object = &preparing_[i]->gameObject();
    std::size_t unregistered = 0;
    for (; i < preparing_.size() && &preparing_[i]->gameObject() == object; ++i)
      unregistered += !preparing_[i]->registered();
    if (unregistered == 0) continue;
    // Looking the object up creates its entry even while empty, so the first registration finds
    // both the map node and the vector's room in place.
    std::vector<Collider2D*>& onObject = byObject_[object];
    onObject.reserve(onObject.size() + unregistered);
    waiting += unregistered;
  }
  preparing_.clear();
  if (waiting == 0) return;
  // Every prepared collider may be registered at once, beside all those registered now.
  prepared_ += waiting;
  // With 10 colliders registered, nothing prepared earlier and 5 waiting, room is 15.
  const std::size_t room = active_.size() + prepared_;
  active_.reserve(room);
  dirty_.reserve(room);
  shapes_.Reserve(room);
  // A slot stays taken until the trigger pass after its collider left: room for both.
  retired_.reserve(room);
  slots_.reserve(room);
  freeSlots_.reserve(room);
  while (slots_.size() < room) {
    slots_.push_back(std::make_unique<ColliderSlot>());
    freeSlots_.push_back(slots_.back().get());
  }
  // There may be more slots than room asks for; this lets every one of them be free at once
  // without growing the list.
  freeSlots_.reserve(slots_.size());
}

void PhysicsSystem::Add(Collider2D& c) {
  if (c.registered()) return;
  // The slot comes first because the shape needs its address as user pointer. If the geometry is
  // refused, the slot goes back and no list has been touched.
  ColliderSlot* slot = NewSlot(c);
  ShapeOptions options;
  options.layer = c.gameObject().layer();
  options.trigger = c.isTrigger_;
  options.user = slot;
  try {
    c.shape_ = c.AddShape(shapes_, options);
  } catch (...) {
    FreeSlot(slot);
    throw;
  }
  c.slot_ = slot;
  c.layer_ = options.layer;
  c.dirty_ = false;
  c.activeIndex_ = active_.size();
  active_.push_back(&c);
  byObject_[&c.gameObject()].push_back(&c);
  // Must follow the byObject_ entry, which is where AttachBodies looks for a collider to carry the
  // body.
  AttachBodies(c.gameObject());
}

void PhysicsSystem::Remove(Collider2D& c) {
  if (!c.registered()) return;
  GameObject& object = c.gameObject();
  Ref<Rigidbody2D> body = object.GetComponent<Rigidbody2D>();
  const bool carriedBody = body && body->bodyCollider_ == &c;
  // The body goes before its shape, because its velocity is read through the shape's id.
  if (carriedBody) DetachBody(*body);
  shapes_.Remove(c.shape_);
  c.shape_ = {};
  if (c.dirty_) {
    std::erase(dirty_, &c);
    c.dirty_ = false;
  }
  // Removal in constant time: the last collider takes the vacated place. With 5 registered and
  // index 1 leaving, the one at 4 moves to 1 and its stored index follows.
  Collider2D* last = active_.back();
  active_[c.activeIndex_] = last;
  last->activeIndex_ = c.activeIndex_;
  active_.pop_back();
  // The object's entry stays, storage and all, for its next enable (pooled objects come back
  // every few frames); ColliderDestroyed drops it.
  std::erase(byObject_.find(&object)->second, &c);
  // The slot is not freed yet: the next trigger pass still hands out its address in the Exit
  // events of the removed shape.
  retired_.push_back(c.slot_);
  if (carriedBody) AttachBodies(object);  // another collider of the object may carry it on
}

// The flag keeps a collider in the list at most once, however often it moves between two rebuilds.
void PhysicsSystem::MarkDirty(Collider2D& c) {
  if (c.dirty_ || !c.registered()) return;
  c.dirty_ = true;
  dirty_.push_back(&c);
}

void PhysicsSystem::OnObjectMoved(GameObject& object) {
  if (byObject_.empty()) return;
  if (auto it = byObject_.find(&object); it != byObject_.end())
    for (Collider2D* c : it->second) MarkDirty(*c);
  // Descendants are marked too, as their world position changes with the parent's.
  for (Transform* child : object.transform().children()) OnObjectMoved(child->gameObject());
}

void PhysicsSystem::ColliderDestroyed(Collider2D& c) {
  if (world_.hasQuit()) return;  // the quit path destroys everything: nobody is left to tell
  if (auto it = byObject_.find(&c.gameObject()); it != byObject_.end() && it->second.empty())
    byObject_.erase(it);
  const auto isDying = [&c](const ColliderSlot* s) { return s->alive() && s->collider == &c; };
  for (std::size_t i = 0; i < contacts_.size();) {
    // The pair is copied and erased before the hook runs, so the reference-free copy outlives any
    // change to the list, and the next trigger pass finds no contact and skips its own Exit. The
    // index stays put, since the next pair has moved into its place.
    const Contact k = contacts_[i];
    if (!isDying(k.a) && !isDying(k.b)) {
      ++i;
      continue;
    }
    contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(i));
    ColliderSlot& survivor = isDying(k.a) ? *k.b : *k.a;
    ColliderSlot& dying = isDying(k.a) ? *k.a : *k.b;
    if (survivor.alive() && !survivor.collider->gameObject().destroyPending())
      Deliver(survivor, dying, TriggerEventKind::Exit);
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::AttachBodies(GameObject& object) {
  Ref<Rigidbody2D> body = object.GetComponent<Rigidbody2D>();
  if (!body || !body->isActiveAndEnabled() || body->bodyCollider_ ||
      body->bodyType_ == RigidbodyType2D::Static)
    return;
  auto it = byObject_.find(&object);
  if (it == byObject_.end()) return;
  for (Collider2D* c : it->second) {
    if (shapes_.Kind(c->shape_) == ShapeKind::Chain) continue;
    BodyOptions options;
    options.gravityScale = body->gravityScale_;
    bodies_.AddBody(
        c->shape_,
        body->bodyType_ == RigidbodyType2D::Dynamic ? BodyType::Dynamic : BodyType::Kinematic,
        options);
    body->bodyCollider_ = c;
    simulated_.push_back(body.get());
    // Restores the velocity DetachBody saved, so a body handed to another collider of its object
    // keeps moving.
    if (body->velocity_ != Vector2::zero()) bodies_.SetVelocity(c->shape_, body->velocity_);
    return;
  }
}

void PhysicsSystem::DetachBody(Rigidbody2D& body) {
  if (!body.bodyCollider_) return;
  const ShapeId shape = body.bodyCollider_->shape_;
  // Read before RemoveBody, after which asking for the velocity would throw.
  body.velocity_ = bodies_.Velocity(shape);
  bodies_.RemoveBody(shape);
  body.bodyCollider_ = nullptr;
  std::erase(simulated_, &body);
}

// This and the two setters below need an attached body: bodyCollider_ is dereferenced without a
// check, so callers must test it first.
Vector2 PhysicsSystem::BodyVelocity(const Rigidbody2D& body) const {
  return bodies_.Velocity(body.bodyCollider_->shape_);
}

void PhysicsSystem::SetBodyVelocity(Rigidbody2D& body, Vector2 velocity) {
  bodies_.SetVelocity(body.bodyCollider_->shape_, velocity);
}

void PhysicsSystem::SetBodyGravityScale(Rigidbody2D& body, float scale) {
  bodies_.SetGravityScale(body.bodyCollider_->shape_, scale);
}

}  // namespace engine

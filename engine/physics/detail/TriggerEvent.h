// One change (or continuation) of a trigger contact, as reported by CollisionWorld::StepTriggers.
#pragma once

#include "engine/physics/ShapeId.h"

namespace engine {

enum class TriggerEventKind { Enter, Stay, Exit };

// `a` has the lower slot index of the two; either or both may be the trigger, so a dispatcher
// notifies both sides. The user pointers are the ones the shapes had when the contact was last
// seen, so an Exit caused by a removal still names whom to tell (the ids are stale by then).
struct TriggerEvent {
  ShapeId a;
  ShapeId b;
  void* userA = nullptr;
  void* userB = nullptr;
  TriggerEventKind kind = TriggerEventKind::Enter;
};

}  // namespace engine

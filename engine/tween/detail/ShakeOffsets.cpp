/*
 * Merges the shakes of a transform into one position, remembering the last one written to tell
 * outside movement from its own. After Join(), each pass must run Begin(), Add() and Apply() in
 * that order.
 */
#include "engine/tween/detail/ShakeOffsets.h"

#include "engine/core/Transform.h"

namespace engine {

int ShakeOffsets::Join(Transform& transform, const std::shared_ptr<LifeToken>& life) {
  int free = -1;
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    const Entry& e = entries_[i];
    // Freed entries are reused in place, never erased, so the indices held by other shakes stay
    // valid.
    if (!e.life) {
      if (free < 0) free = i;
    } else if (e.transform == &transform && e.life == life && life->alive) {
      return i;
    }
  }
  if (free < 0) {
    free = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[free];
  e.life = life;
  e.transform = &transform;
  e.base = e.written = transform.localPosition();
  e.sum = Vector3::zero();
  e.shakes = 0;
  ++used_;
  return free;
}

void ShakeOffsets::Begin() {
  for (Entry& e : entries_) {
    e.sum = Vector3::zero();
    e.shakes = 0;
  }
}

void ShakeOffsets::Add(int entry, Vector3 offset) {
  Entry& e = entries_[entry];
  e.sum += offset;
  ++e.shakes;
}

void ShakeOffsets::Apply() {
  for (Entry& e : entries_) {
    if (!e.life) continue;
    if (!e.life->alive) {
      Free(e);
      continue;
    }
    const Vector3 now = e.transform->localPosition();
    // With base 10 and written 12, a move to 15 raises base to 13; a new sum of -1 then writes 12.
    if (now != e.written) e.base += now - e.written;
    e.written = e.shakes > 0 ? e.base + e.sum : e.base;
    if (e.written != now) e.transform->SetLocalPosition(e.written);
    if (e.shakes == 0) Free(e);
  }
}

void ShakeOffsets::Free(Entry& e) {
  e.life.reset();
  e.transform = nullptr;
  --used_;
}

}  // namespace engine

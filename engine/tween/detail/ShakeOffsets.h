// Rest positions of shaken transforms. A shaken transform's local position is its base plus the
// sum of the offsets of the shakes running on it. Before writing, a change of the position since
// the last write (the game moved the object) is added to the base, so game movement during a shake
// is kept. When the last shake on a transform ends, the base itself is written: overlapping shakes
// leave the object exactly where it rests, not at a sum of rounded offsets.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class ShakeOffsets {
 public:
  // The entry of `transform`, made with its current local position as the base if it has none.
  int Join(Transform& transform, const std::shared_ptr<LifeToken>& life);

  // One write of all entries: Begin, Add the current offset of every running shake, Apply.
  // Apply drops entries without a running shake after writing their base, and entries whose
  // object was destroyed without touching them.
  void Begin();
  void Add(int entry, Vector3 offset);
  void Apply();
  bool empty() const { return used_ == 0; }

 private:
  struct Entry {
    std::shared_ptr<LifeToken> life;  // null while the entry is free
    Transform* transform = nullptr;
    Vector3 base;
    Vector3 written;
    Vector3 sum;
    int shakes = 0;
  };
  void Free(Entry& e);

  std::vector<Entry> entries_;
  int used_ = 0;
};

}  // namespace engine

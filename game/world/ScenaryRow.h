// The spawner's live row of pieces, left to right: added to and removed from at both ends in
// constant time, in one ring of storage that only grows (a steady row allocates nothing).
// front(), back() and the pops need a row that is not empty.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "game/world/ScenaryObject.h"

namespace game {

class ScenaryRow {
 public:
  using Piece = engine::Ref<ScenaryObject>;

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  const Piece& front() const { return ring_[head_]; }
  const Piece& back() const { return ring_[Index(count_ - 1)]; }
  const Piece& operator[](std::size_t i) const { return ring_[Index(i)]; }

  void push_front(Piece piece) {
    Grow();
    head_ = (head_ + ring_.size() - 1) % ring_.size();
    ring_[head_] = std::move(piece);
    ++count_;
  }
  void push_back(Piece piece) {
    Grow();
    ring_[Index(count_)] = std::move(piece);
    ++count_;
  }
  void pop_front() {
    ring_[head_] = nullptr;
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  void pop_back() {
    ring_[Index(count_ - 1)] = nullptr;
    --count_;
  }

 private:
  std::size_t Index(std::size_t i) const { return (head_ + i) % ring_.size(); }
  void Grow() {
    if (count_ < ring_.size()) return;
    std::vector<Piece> bigger(ring_.empty() ? 16 : ring_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(ring_[Index(i)]);
    ring_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<Piece> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace game

/*
 * Keeps a tree of transforms whose local values are authoritative and whose world values are a
 * cache. Setters store local values, mark the subtree stale and notify the owner; getters call
 * Refresh, which recomputes from the topmost stale ancestor down. A stale node's descendants are
 * all stale too, and marking relies on that to stop early. World setters convert through the
 * parent and end in the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Turns counterclockwise about z with y up: (1, 0) by 90 degrees gives about (0, 1). z is kept,
// and zero degrees returns the input without rounding.
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// An axis with scale 0 gives 0 instead of infinity or NaN; the original coordinate on that axis
// cannot be recovered.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  auto d = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::MarkStale() {
  if (stale_) return;
  stale_ = true;
  for (Transform* c : children_) c->MarkStale();
}

void Transform::Refresh() const {
  if (!stale_) return;
  if (parent_) {
    // The parent comes first, since the lines below read its cached fields directly.
    parent_->Refresh();
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    // Angles add up without wrapping, so 350 under a parent at 20 gives 370.
    worldRotation_ = parent_->worldRotation_ + localRotation_;
    worldPosition_ = parent_->TransformPoint(localPosition_);
  } else {
    worldScale_ = localScale_;
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
  }
  stale_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  // Marked before the notification, so world values read during it are already the new ones.
  MarkStale();
  owner_->NotifyMoved();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkStale();
  owner_->NotifyMoved();
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkStale();
  owner_->NotifyMoved();
}

// Scales, rotates, then moves. With position (10, 0), rotation 90 and scale 2, local (1, 0)
// becomes (2, 0), then (0, 2), then (10, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Refresh();
  const Vector3 scaled = Vector3::Scale(local, worldScale_);
  return Rotate(scaled, worldRotation_) + worldPosition_;
}

// Undoes TransformPoint in reverse order: (10, 2) in that example goes back through (0, 2) and (2,
// 0) to (1, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return SafeDivide(Rotate(world - position(), -rotation()), lossyScale());
}

Vector3 Transform::position() const {
  Refresh();
  return worldPosition_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

float Transform::rotation() const {
  Refresh();
  return worldRotation_;
}
// World rotation is the parent's plus the local one, so 90 under a parent at 30 stores 60.
void Transform::SetRotation(float degrees) {
  SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vector3 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Walks up from the new parent, which also rejects parenting to itself; a cycle would make the
  // upward walks and Refresh endless. A null parent skips this and makes the transform a root.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this)
      throw std::invalid_argument("cannot parent '" + owner_->name() +
                                  "' under its own descendant");
  // World values must be read before the links change, or they would be computed under the new
  // parent. Reading them also clears the stale flag, so the later MarkStale reaches the children.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Otherwise the local values stay and the transform moves with its new parent.
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent_ ? worldRot - parent_->rotation() : worldRot;
    localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
  }
  MarkStale();
  owner_->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" +
                            owner_->name() + "' (" + std::to_string(childCount()) + " children)");
  return children_[index];
}

// Follows names separated by slashes, one level of children per part. The first child with a
// matching name is taken without backtracking, so with two children called "a", "a/b" searches
// only the first.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// A root reports 0, the same as a first child.
int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace engine

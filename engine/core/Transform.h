// Position, rotation (degrees about z) and scale of a scene object, relative to its parent.
// World values are cached: a change marks the transform and its descendants stale, and a read
// recomputes only the stale part of its parent chain, so deep hierarchies cost linear time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  float rotation() const;
  void SetRotation(float degrees);
  Vector3 lossyScale() const;
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // Keeps the world position by default, like dragging an object in an editor's hierarchy.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;            // throws std::out_of_range naming the object
  Transform* Find(const std::string& path) const;  // "A/B" below this transform, or nullptr
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;

 private:
  friend class World;
  // A stale transform has only stale descendants, so marking stops at one that is already stale.
  void MarkStale();
  void Refresh() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Vector3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  mutable Vector3 worldPosition_;
  mutable Vector3 worldScale_{1, 1, 1};
  mutable float worldRotation_ = 0;
  mutable bool stale_ = true;
};

}  // namespace engine

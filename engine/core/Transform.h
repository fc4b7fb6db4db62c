// Position, rotation (degrees about z) and scale of a scene object, relative to its parent.
// World values are computed through the parent chain on demand (hierarchies are shallow).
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
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Vector3 localScale_{1, 1, 1};
  float localRotation_ = 0;
};

}  // namespace engine
